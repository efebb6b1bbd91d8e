#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/Core/Delegate.h"
#include "engine/Core/World.h"
#include "engine/Platform/MainThreadQueue.h"

namespace Engine::Cloud {

// A push message as it arrives.
struct Message {
    std::string from;
    std::string messageId;
    std::map<std::string, std::string> data;
    std::string title;  // of the notification part, when there is one
    std::string body;
};

// Push messaging. The token identifies this installation to the sender: generated once on the
// desktop and kept in the data folder. Nothing sends messages to a desktop, so tests and QA
// inject them. Listeners are called on the main thread; InjectMessage is safe from any thread.
class Messaging final : public WorldSystem {
public:
    using TokenListener = Callback<void(const std::string&)>;

    // Keeps the token in `tokenFile`. Main thread (binds the main-thread queue).
    explicit Messaging(std::filesystem::path tokenFile);
    ~Messaging() override;

    // The current world's service, its token in <data folder>/messaging/token. Main thread.
    static Messaging& Instance();

    const std::string& token() const { return token_; }
    // The listener gets the token on the main thread in the next frame.
    void AddTokenReceivedListener(TokenListener listener);
    void RemoveTokenReceivedListener(const TokenListener& listener);
    // Every message, on the main thread.
    Event<const Message&> messageReceived;
    // Delivers `message` to messageReceived in the main thread's next frame.
    void InjectMessage(Message message);

private:
    std::string token_;
    Event<const std::string&> tokenReceived_;
    MainThreadQueue::Poster poster_;
    std::shared_ptr<Messaging*> self_;  // posted actions reach the service through it
};

}  // namespace Engine::Cloud
