/*
 * Keeps a mutex-guarded list of package ids and answers whether one is in it; ParseList turns a
 * comma-separated string into such a list.
 */
#include "engine/Platform/Packages.h"

#include <algorithm>
#include <mutex>

namespace Engine {
namespace {

struct PackageState {
    std::mutex mutex;
    std::vector<std::string> installed;
};

PackageState& State() {
    static PackageState state;
    return state;
}

// Returns a view into the caller's text without copying, so that text must outlive the result.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

bool Packages::IsInstalled(std::string_view packageId) {
    PackageState& state = State();
    std::lock_guard lock(state.mutex);
    // An empty id is never installed, even if the list holds an empty string.
    return !packageId.empty() && std::find(state.installed.begin(), state.installed.end(),
                                           packageId) != state.installed.end();
}

void Packages::SetInstalledForQa(std::vector<std::string> packageIds) {
    PackageState& state = State();
    std::lock_guard lock(state.mutex);
    // Replaces the whole list rather than adding to it.
    state.installed = std::move(packageIds);
}

std::vector<std::string> Packages::ParseList(std::string_view commaSeparated) {
    std::vector<std::string> ids;
    while (!commaSeparated.empty()) {
        const std::size_t comma = commaSeparated.find(',');
        // With no comma left, substr takes the rest. The text " a, ,b," gives a and b: ids are
        // trimmed and blank parts skipped.
        const std::string_view part = Trim(commaSeparated.substr(0, comma));
        if (!part.empty()) {
            ids.emplace_back(part);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        commaSeparated.remove_prefix(comma + 1);
    }
    return ids;
}

}  // namespace Engine
