#pragma once

#include <chrono>
#include <string>

namespace Engine::Cloud {

using SystemTime = std::chrono::system_clock::time_point;

// "2024-05-01T12:34:56.789Z": UTC with milliseconds, as the service files and logs write times.
std::string FormatIsoTime(SystemTime time);

}  // namespace Engine::Cloud
