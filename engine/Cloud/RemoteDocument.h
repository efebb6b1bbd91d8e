#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Engine::Cloud {

// The texts of the remote configuration: key -> the key's text.
using RemoteValues = std::map<std::string, std::string>;

// Reads a source document: a JSON object whose members are the keys; a string member is the
// key's text, any other member (object, array, number, boolean) stands for its compact JSON
// text, null members are left out, and the last of duplicate names wins. Parsed with the depth
// limit of Json::Parse. Returns the problem, empty with `values` filled. Pure; any thread.
std::string ReadRemoteDocument(std::string_view text, RemoteValues& values);

// Reads the cache of activated values: {"fetchTime": <ms since the epoch>, "values": {key:
// text}}. Returns the problem, empty with both filled. Pure; any thread.
std::string ReadRemoteCache(std::string_view text, std::int64_t& fetchTimeMs, RemoteValues& values);

}  // namespace Engine::Cloud
