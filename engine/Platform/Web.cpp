/*
 * Decides which addresses may leave the game and hands accepted ones to an external opener
 * program. OpenURL validates the address, records it and copies the launcher name under one mutex,
 * then starts the program outside the lock. The launcher and the recorded list live in one
 * function-local state that the launcher setter and the list methods lock as well.
 * Application::OpenURL is a plain forward to the same path.
 */
#include "engine/Platform/Web.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"

extern char** environ;

namespace Engine {
namespace {

struct OpenerState {
    std::mutex mutex;
    std::string launcher;
    std::vector<std::string> opened;
};

OpenerState& Opener() {
    static OpenerState state;
    return state;
}

// Returns an empty string when there is no colon; otherwise everything before the first colon,
// lowered but not checked for valid characters.
std::string LowerScheme(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) {
        return {};
    }
    std::string scheme;
    for (char c : address.substr(0, colon)) {
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return scheme;
}

}  // namespace

bool Web::IsOpenableAddress(std::string_view address) {
    const std::string scheme = LowerScheme(address);
    if (scheme != "http" && scheme != "https" && scheme != "market" && scheme != "itms-apps") {
        return false;
    }
    const std::string_view rest = address.substr(scheme.size() + 1);
    if (rest.empty() || ((scheme == "http" || scheme == "https") && !rest.starts_with("//"))) {
        return false;
    }
    // Control characters and blanks never belong in an address handed to another program.
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x21 || u == 0x7f) {
            return false;
        }
    }
    return true;
}

bool Web::OpenURL(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        Log::Error("OpenURL refused '{}': only http, https and store links are opened", address);
        return false;
    }
    std::string launcher;
    {
        OpenerState& state = Opener();
        std::lock_guard lock(state.mutex);
        state.opened.emplace_back(address);
        launcher = state.launcher;
    }
    if (launcher.empty()) {
        Log::Info("OpenURL {} (not launched: no opener on this run)", address);
        return true;
    }
    Log::Info("OpenURL {} with {}", address, launcher);
    // The argument vector needs writable, null-terminated text, which a string_view does not
    // promise.
    std::string argument(address);
    char* argv[] = {launcher.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, launcher.c_str(), nullptr, nullptr, argv, environ);
        error != 0) {
        Log::Error("OpenURL could not start {}: {}", launcher, std::strerror(error));
        // Still true: the result tells whether the address was accepted, not whether the opener
        // started.
        return true;
    }
    // The opener hands the address on and exits; reap it so it leaves no zombie behind.
    std::thread([pid] {
        // Waiting blocks until the opener exits, so it happens on a detached thread and not in the
        // caller.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

void Web::SetUrlLauncher(std::string program) {
    OpenerState& state = Opener();
    std::lock_guard lock(state.mutex);
    state.launcher = std::move(program);
}

std::vector<std::string> Web::openedUrls() {
    OpenerState& state = Opener();
    std::lock_guard lock(state.mutex);
    return state.opened;
}

void Web::ClearOpenedUrls() {
    OpenerState& state = Opener();
    std::lock_guard lock(state.mutex);
    state.opened.clear();
}

}  // namespace Engine

namespace Engine {
bool Application::OpenURL(std::string_view address) {
    return Web::OpenURL(address);
}
}  // namespace Engine
