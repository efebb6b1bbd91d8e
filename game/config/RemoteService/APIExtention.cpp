/*
 * Filters a copy, so the caller's text stays as it was; text made only of carriage returns gives
 * an empty string, not nullopt.
 */
#include "game/config/RemoteService/APIExtention.h"

#include <algorithm>

namespace Halvek::RemoteService {

std::optional<std::string> APIExtention::CorrectString(std::optional<std::string_view> input) {
    if (!input || input->empty()) {
        return std::nullopt;
    }
    std::string text(*input);
    std::erase(text, '\r');
    return text;
}

}  // namespace Halvek::RemoteService
