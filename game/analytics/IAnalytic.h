#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/analytics/TrackingParams.h"

namespace Halvek::Analytics {

// One analytics back end that TrackingManager fans events out to. Main thread.
class IAnalytic {
public:
    virtual ~IAnalytic() = default;
    virtual bool InitSuccess() const = 0;
    virtual void SetInitSuccess(bool value) = 0;
    virtual void Init(const std::vector<std::string>& args) = 0;
    virtual void TrackEvent(std::string_view eventName) = 0;
    virtual void TrackEvent(std::string_view eventName, const TrackingParams& parameters) = 0;
    virtual void ApplicationOnPause(bool paused) = 0;
};

}  // namespace Halvek::Analytics
