#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "game/analytics/IAnalytic.h"

namespace AnalyticsTest {

// One event a sink received.
struct Received {
    std::string name;
    Halvek::Analytics::TrackingParams parameters;
    bool hasParameters = false;
};

// A sink that keeps what it receives and logs "sink <channel> <name>", so a test can read the
// order of sink calls among the facade's own log lines.
class RecordingSink final : public Halvek::Analytics::IAnalytic {
public:
    explicit RecordingSink(std::string channel) : channel_(std::move(channel)) {}

    bool InitSuccess() const override { return initSuccess_; }
    void SetInitSuccess(bool value) override { initSuccess_ = value; }
    void Init(const std::vector<std::string>&) override { initSuccess_ = true; }
    void TrackEvent(std::string_view eventName) override {
        received.push_back({std::string(eventName), {}, false});
        Engine::Log::Info("sink {} {}", channel_, eventName);
    }
    void TrackEvent(std::string_view eventName,
                    const Halvek::Analytics::TrackingParams& parameters) override {
        received.push_back({std::string(eventName), parameters, true});
        Engine::Log::Info("sink {} {}", channel_, eventName);
    }
    void ApplicationOnPause(bool) override {}

    std::vector<Received> received;

private:
    std::string channel_;
    bool initSuccess_ = false;
};

// The events the analytics service wrote to <data folder>/analytics/events.jsonl, in order:
// each {"name": ..., "params": {...}}.
inline std::vector<nlohmann::json> WrittenEvents(const std::filesystem::path& dataFolder) {
    std::vector<nlohmann::json> events;
    std::ifstream in(dataFolder / "analytics" / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            events.push_back(nlohmann::json::parse(line));
        }
    }
    return events;
}

}  // namespace AnalyticsTest
