/*
 * Splits the text of the upload queue into event lines and joins such lines into the body of a
 * post. Lines are checked on reading, so the body can be joined as plain text.
 */
#include "engine/Cloud/EventQueue.h"

#include "engine/Serialization/Json.h"

namespace Engine::Cloud {
namespace {

bool IsEventLine(std::string_view line) {
    try {
        return Json::Parse(line).Root().kind() == Json::Kind::Object;
    } catch (const Json::Error&) {
        return false;
    }
}

}  // namespace

std::vector<std::string> ReadEventQueue(std::string_view text, std::size_t& skipped) {
    std::vector<std::string> lines;
    skipped = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool whole = end != std::string_view::npos;
        end = whole ? end : text.size();
        const std::string_view line = text.substr(start, end - start);
        // An unfinished last line is rejected even if it parses, since the next append would
        // continue it.
        if (whole && IsEventLine(line)) {
            lines.emplace_back(line);
        } else if (!line.empty()) {
            ++skipped;
        }
        // After an unfinished last line this lies past the end and stops the loop.
        start = end + 1;
    }
    return lines;
}

std::string EventBatch(const std::vector<std::string_view>& lines) {
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) {
            body += ',';
        }
        body += lines[i];
    }
    body += "]}";
    return body;
}

}  // namespace Engine::Cloud
