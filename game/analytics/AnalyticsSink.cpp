/*
 * Passes events to the cloud analytics service, with CloudBootstrap deciding when. Init leaves a
 * callback at the gate that turns collection on and then marks the sink ready. An event with
 * parameters goes through Send, which converts each pair with ParseParameter, either at once or
 * later from the gate's callback.
 */
#include "game/analytics/AnalyticsSink.h"

#include "engine/Cloud/Analytics.h"
#include "engine/Core/Log.h"
#include "game/config/RemoteService/CloudBootstrap.h"

namespace Halvek::Analytics {

using Halvek::RemoteService::CloudBootstrap;

void AnalyticsSink::Init(const std::vector<std::string>& /*args*/) {
    // The callback captures the shared flag and not `this`, so it touches no member of the sink.
    CloudBootstrap::CheckAndTryInit([initSuccess = initSuccess_] {
        Engine::Cloud::Analytics::Instance().SetAnalyticsCollectionEnabled(true);
        *initSuccess = true;
        Engine::Log::Info("Tag Halvek log Analytics ready");
    });
}

void AnalyticsSink::TrackEvent(std::string_view eventName) {
    if (!CloudBootstrap::HasInstance()) {
        return;
    }
    Engine::Cloud::Analytics::Instance().LogEvent(eventName);
    Engine::Log::Info("Tag Halvek log TrackEvent {}", eventName);
}

void AnalyticsSink::TrackEvent(std::string_view eventName, const TrackingParams& parameters) {
    if (CloudBootstrap::HasInstance()) {
        Send(std::string(eventName), parameters);
        return;
    }
    // The name is copied into a string because the view may point to text that is gone when the
    // callback runs. The parameters are copied too, and Send is static, so the waiting event does
    // not depend on the sink.
    CloudBootstrap::CheckAndTryInit(
        [name = std::string(eventName), parameters] { Send(name, parameters); });
}

void AnalyticsSink::Send(const std::string& eventName, const TrackingParams& parameters) {
    std::vector<Engine::Cloud::Parameter> converted;
    converted.reserve(parameters.size());
    for (const auto& [key, value] : parameters) {
        converted.push_back(ParseParameter(key, value));
        Engine::Log::Info("Tag Halvek log TrackEvent {} {} = {}", eventName, key, value.Text());
    }
    Engine::Cloud::Analytics::Instance().LogEvent(eventName, std::move(converted));
}

Engine::Cloud::Parameter AnalyticsSink::ParseParameter(const std::string& paramName,
                                                       const TrackingValue& paramValue) {
    // Each get_if returns null unless the value holds exactly that type, so an integer is never
    // sent as a double.
    const TrackingValue::Storage& value = paramValue.value();
    if (const auto* text = std::get_if<std::string>(&value)) {
        return {paramName, *text};
    }
    if (const auto* number = std::get_if<double>(&value)) {
        return {paramName, *number};
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return {paramName, *number};
    }
    return {paramName, paramValue.Text()};
}

}  // namespace Halvek::Analytics
