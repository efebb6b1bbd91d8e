#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Cloud {

// Reads the analytics upload queue: one event (a JSON object) per line. A line that is not one
// (cut off by a kill and maybe joined with the next event, damaged, nested past the depth limit)
// and a last line without its line end are skipped and counted in `skipped`; empty lines are
// ignored. Every line returned parses as a JSON object, so any batch of them is valid JSON.
// Pure; any thread.
std::vector<std::string> ReadEventQueue(std::string_view text, std::size_t& skipped);

// The body of one upload: {"events":[<line>,...]}.
std::string EventBatch(const std::vector<std::string_view>& lines);

}  // namespace Engine::Cloud
