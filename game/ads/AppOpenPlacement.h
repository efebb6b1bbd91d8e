#pragma once

#include <cstdint>

// The placement of an app-open ad; its value names are sent as event names.
enum class AppOpenPlacement : std::int32_t {
    app_open_ads = 0,     // the first app-open ad of the process
    app_open_resume = 1,  // every later one
};
