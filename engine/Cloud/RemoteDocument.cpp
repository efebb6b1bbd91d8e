/*
 * Turns JSON text into a map of key to text, with one reader for a source document and one for the
 * cache. Both fill a local map and hand it over after the last member, so a reported problem
 * leaves the caller's outputs untouched. A Json::Error becomes the returned text; other exceptions
 * pass through.
 */
#include "engine/Cloud/RemoteDocument.h"

#include <limits>
#include <optional>

#include "engine/Serialization/Json.h"

namespace Engine::Cloud {

std::string ReadRemoteDocument(std::string_view text, RemoteValues& values) {
    try {
        const Json::Document document = Json::Parse(text);
        const Json::Node root = document.Root();
        if (root.kind() != Json::Kind::Object) {
            return "the document is not a JSON object";
        }
        RemoteValues read;
        for (std::size_t i = 0; i < root.MemberCount(); ++i) {
            const Json::Node value = root.MemberValue(i);
            if (value.kind() == Json::Kind::Null) {
                // Drops what an earlier duplicate stored: {"a": 1, "a": null} ends without "a",
                // the reverse order with "1".
                read.erase(root.MemberName(i));
                continue;
            }
            // The JSON type is lost here: the string "5" and the number 5 both give the text 5.
            read[root.MemberName(i)] =
                value.kind() == Json::Kind::String ? value.AsString() : value.Dump();
        }
        values = std::move(read);
    } catch (const Json::Error& e) {
        return std::string("the document is not JSON: ") + e.what();
    }
    return {};
}

std::string ReadRemoteCache(std::string_view text, std::int64_t& fetchTimeMs,
                            RemoteValues& values) {
    try {
        const Json::Document document = Json::Parse(text);
        const Json::Node cache = document.Root();
        cache.ExpectObject();
        const std::optional<Json::Node> fetchTime = cache.Member("fetchTime");
        const std::optional<Json::Node> stored = cache.Member("values");
        if (!fetchTime || !stored) {
            return "the fetch time or the values are missing";
        }
        // Milliseconds that a time point of the system clock (nanoseconds) can hold.
        constexpr std::int64_t kBound = std::numeric_limits<std::int64_t>::max() / 1'000'000;
        // The limit is 9223372036854 either way, so scaling to nanoseconds still fits 64 bits.
        const std::int64_t time = fetchTime->AsSigned(-kBound, kBound);
        RemoteValues read;
        for (std::size_t i = 0; i < stored->MemberCount(); ++i) {
            read[stored->MemberName(i)] = stored->MemberValue(i).AsString();
        }
        fetchTimeMs = time;
        values = std::move(read);
    } catch (const Json::Error& e) {
        return e.what();
    }
    return {};
}

}  // namespace Engine::Cloud
