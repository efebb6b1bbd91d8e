/*
 * Loads or creates the installation's token and delivers tokens and messages through actions
 * posted to the main-thread queue. Those actions hold a shared pointer to self_ instead of the
 * service, so one that runs after the service is destroyed finds null and does nothing.
 */
#include "engine/Cloud/Messaging.h"

#include <random>

#include <fmt/core.h>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Storage/AtomicFile.h"

namespace Engine::Cloud {
namespace {

std::string NewToken() {
    std::random_device device;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        // Zero padding keeps each of the four 32-bit values at 8 digits, giving the 32 characters
        // that LooksLikeToken demands.
        token += fmt::format("{:08x}", device());
    }
    return token;
}

bool LooksLikeToken(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

Messaging::Messaging(std::filesystem::path tokenFile)
    : poster_(MainThreadQueue::Current()), self_(std::make_shared<Messaging*>(this)) {
    try {
        if (const auto stored = AtomicFile::Read(tokenFile); stored && LooksLikeToken(*stored)) {
            token_ = *stored;
        }
    } catch (const std::exception& e) {
        Log::Warning("Messaging: cannot read the token in {}: {}", tokenFile.string(), e.what());
    }
    // Covers a missing, malformed or unreadable file alike. If the new token cannot be stored, it
    // still serves this run, and the next start creates another.
    if (token_.empty()) {
        token_ = NewToken();
        try {
            std::filesystem::create_directories(tokenFile.parent_path());
            AtomicFile::Write(tokenFile, token_);
        } catch (const std::exception& e) {
            Log::Error("Messaging: cannot keep the token in {}: {}", tokenFile.string(), e.what());
        }
    }
}

// Clears the shared pointer's target, which turns actions still in the queue into no-ops.
Messaging::~Messaging() {
    *self_ = nullptr;
}

Messaging& Messaging::Instance() {
    World& world = World::Current();
    if (auto* messaging = world.GetSystem<Messaging>()) {
        return *messaging;
    }
    return *world.AddSystem(
        std::make_unique<Messaging>(Application::persistentDataPath() / "messaging" / "token"));
}

void Messaging::AddTokenReceivedListener(TokenListener listener) {
    tokenReceived_.Add(listener);
    // The listener is looked up again when the action runs, so one removed before that frame is
    // not called.
    poster_.Post([self = self_, listener] {
        if (*self && (*self)->tokenReceived_.Contains(listener)) {
            listener((*self)->token_);
        }
    });
}

void Messaging::RemoveTokenReceivedListener(const TokenListener& listener) {
    tokenReceived_.Remove(listener);
}

void Messaging::InjectMessage(Message message) {
    poster_.Post([self = self_, message = std::move(message)] {
        if (*self) {
            Log::Info("Messaging: message {} from {}", message.messageId, message.from);
            (*self)->messageReceived.Invoke(message);
        }
    });
}

}  // namespace Engine::Cloud
