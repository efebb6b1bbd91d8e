#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/analytics/IAnalytic.h"

namespace Engine::Cloud {
struct Parameter;
}

namespace Halvek::Analytics {

// The sink that hands events to the cloud analytics service, once the cloud gate
// (CloudBootstrap) has found the SDK usable. Until then, events without parameters are dropped
// and events with parameters wait at the gate and are sent when its check ends, whatever the
// outcome. Main thread.
class AnalyticsSink final : public IAnalytic {
public:
    bool InitSuccess() const override { return *initSuccess_; }
    void SetInitSuccess(bool value) override { *initSuccess_ = value; }
    // Asks the gate to switch collection on once its check has ended (`args` are ignored).
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(std::string_view eventName) override;
    void TrackEvent(std::string_view eventName, const TrackingParams& parameters) override;
    void ApplicationOnPause(bool) override {}

    // One parameter as the service takes it: text stays text, whole numbers and floating-point
    // numbers stay numbers, flags and enumeration values become their text.
    static Engine::Cloud::Parameter ParseParameter(const std::string& paramName,
                                                   const TrackingValue& paramValue);

private:
    static void Send(const std::string& eventName, const TrackingParams& parameters);

    // Shared with the gate's callback, which may outlive the sink.
    std::shared_ptr<bool> initSuccess_ = std::make_shared<bool>(false);
};

}  // namespace Halvek::Analytics
