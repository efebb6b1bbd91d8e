/*
 * Tests the static event dispatcher with listener components that write each call into a shared
 * journal. Callbacks are registered under an event id, and a post runs them in order with an
 * optional sender and payload. A callback that throws is logged and removed while the rest still
 * run. The tests also change the listeners during a post and destroy their objects. The journal
 * shows who ran, and HasEvent, ListenerCount and the log show what the dispatcher kept.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "game/core/EventDispatcher.h"

using Halvek::EventCallback;
using Halvek::EventDispatcher;
using Halvek::EventID;

namespace {

// A scriptable listener: it records the call, then runs an optional action, then optionally
// throws. Because the entry is written first, the journal shows a failing listener as called.
class Listener : public Engine::Component {
public:
    // Must be set before an event arrives, since OnEvent uses it unchecked. Make does this.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    std::function<void()> during;  // runs inside OnEvent
    bool fail = false;

    // Builds an entry from the label, the payload and the sender's name. Listener "a" called with
    // true by sender "b" writes "a:true<b"; without payload and sender it writes just "a".
    void OnEvent(Engine::Component* sender, const std::any& payload) {
        std::string entry = label;
        if (payload.has_value()) {
            // A payload has to hold a bool. Another type makes any_cast throw, which the
            // dispatcher would treat as a failing listener.
            entry += std::any_cast<bool>(payload) ? ":true" : ":false";
        }
        if (sender) {
            entry += "<" + sender->name();
        }
        journal->push_back(entry);
        if (during) {
            during();
        }
        if (fail) {
            throw std::runtime_error(label + " broke");
        }
    }
    // Ties the callback to this component. Calling it twice gives two callbacks that compare as
    // the same, which is what lets a removal find an earlier registration.
    EventCallback Callback() { return EventCallback::Bind(this, &Listener::OnEvent); }
};

class EventDispatcherTest : public ::testing::Test {
protected:
    // Listeners are kept in static storage and would carry over between tests, so they are cleared
    // on both sides. TearDown runs while the world still exists.
    void SetUp() override { EventDispatcher::ClearAllListener(); }
    void TearDown() override { EventDispatcher::ClearAllListener(); }

    // The label is also the object's name, so an entry's sender part can be read as a label.
    Listener* Make(const std::string& label) {
        auto* listener = Engine::GameObject::Create(label)->AddComponent<Listener>();
        listener->journal = &journal;
        listener->label = label;
        return listener;
    }

    Engine::Testing::TestWorld test;
    std::vector<std::string> journal;
};

TEST_F(EventDispatcherTest, PostCallsInOrderWithSenderAndPayloadAndQuietWithoutListeners) {
    EventDispatcher::PostEvent(EventID::UpdateData);
    EXPECT_TRUE(test.log().Lines().empty()) << "a post without listeners logs nothing";

    Listener* a = Make("a");
    Listener* b = Make("b");
    EventDispatcher::RegisterListener(EventID::BannerShowing, a->Callback());
    EventDispatcher::RegisterListener(EventID::BannerShowing, b->Callback());
    // The extension form passes b as the sender, and b, being registered too, receives its own
    // post.
    Halvek::EventDispatcherExtension::PostEvent(b, EventID::BannerShowing, std::any(true));
    EXPECT_EQ(journal, (std::vector<std::string>{"a:true<b", "b:true<b"}));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringAPostWaitsForTheNextPost) {
    Listener* a = Make("a");
    Listener* late = Make("late");
    bool added = false;
    a->during = [&] {
        // Guards against a second registration: the next post runs this action again and would
        // otherwise add "late" once more.
        if (!added) {
            added = true;
            EventDispatcher::RegisterListener(EventID::Spin, late->Callback());
        }
    };
    EventDispatcher::RegisterListener(EventID::Spin, a->Callback());
    EventDispatcher::PostEvent(EventID::Spin);
    // The post covers the listeners present when it began, so "late" is registered but not yet
    // called.
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    EventDispatcher::PostEvent(EventID::Spin);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a", "late"}));
}

TEST_F(EventDispatcherTest, FailingListenerInTheMiddleIsLoggedAndDroppedWithoutSkippingTheNext) {
    Listener* first = Make("first");
    Listener* broken = Make("broken");
    Listener* third = Make("third");
    broken->fail = true;
    // The failing listener sits in the middle because removing an element during a walk can skip
    // the one after it. "third" in the journal proves that it does not.
    for (Listener* l : {first, broken, third}) {
        EventDispatcher::RegisterListener(EventID::DoneWash, l->Callback());
    }
    EventDispatcher::PostEvent(EventID::DoneWash);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "broken", "third"}));
    EXPECT_TRUE(test.log().Contains(Engine::LogLevel::Error,
                                    "Error when PostEvent : DoneWash, message : broken broke"));
    // Of the three, the one that threw is gone for good, so the second post reaches two listeners.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::DoneWash), 2u);

    journal.clear();
    EventDispatcher::PostEvent(EventID::DoneWash);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "third"}));
}

TEST_F(EventDispatcherTest, OnlyListenerFailingRemovesTheEventAndALaterRemoveWarns) {
    Listener* broken = Make("broken");
    broken->fail = true;
    EventDispatcher::RegisterListener(EventID::OpenCabinet, broken->Callback());
    EventDispatcher::PostEvent(EventID::OpenCabinet, nullptr, std::any(false));
    // Dropping the last listener removes the event's entry as well, so no empty list stays behind.
    EXPECT_FALSE(EventDispatcher::HasEvent(EventID::OpenCabinet));

    // The failed post has already taken this listener out. Removing it again is harmless and ends
    // in a warning.
    EventDispatcher::RemoveListener(EventID::OpenCabinet, broken->Callback());
    EXPECT_TRUE(test.log().Contains(Engine::LogLevel::Warning,
                                    "RemoveListener, event : OpenCabinet, no listener found"));
}

TEST_F(EventDispatcherTest, DoubleRegistrationRunsTwiceAndOneRemovalTakesOne) {
    Listener* a = Make("a");
    EventDispatcher::RegisterListener(EventID::UpdateShopSkin, a->Callback());
    // Registration does not look for duplicates, so the same callback is now held twice and runs
    // twice for one post.
    EventDispatcher::RegisterListener(EventID::UpdateShopSkin, a->Callback());
    EventDispatcher::PostEvent(EventID::UpdateShopSkin);
    EXPECT_EQ(journal.size(), 2u);

    // Takes out one of the two equal entries, so one call remains. Code that registers twice has
    // to remove twice.
    EventDispatcher::RemoveListener(EventID::UpdateShopSkin, a->Callback());
    journal.clear();
    EventDispatcher::PostEvent(EventID::UpdateShopSkin);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(EventDispatcherTest, RemovalByIdDropsEveryListenerAndMissingEventsWarn) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    EventDispatcher::RegisterListener(EventID::DoneAuction, a->Callback());
    EventDispatcher::RegisterListener(EventID::DoneAuction, b->Callback());
    // The extension takes a component, but removal by id is not limited to it: b's listener goes
    // too.
    Halvek::EventDispatcherExtension::RemoveListener(a, EventID::DoneAuction);
    EXPECT_FALSE(EventDispatcher::HasEvent(EventID::DoneAuction));
    EventDispatcher::RemoveListener(EventID::DoneAuction);
    EXPECT_TRUE(test.log().Contains(Engine::LogLevel::Warning,
                                    "RemoveListener, event : DoneAuction, no listener found"));
}

TEST_F(EventDispatcherTest, DestroyedListenerFailsWhenPostedAndIsDropped) {
    Listener* gone = Make("gone");
    Listener* kept = Make("kept");
    EventDispatcher::RegisterListener(EventID::CheckLanguage, gone->Callback());
    EventDispatcher::RegisterListener(EventID::CheckLanguage, kept->Callback());
    // The step completes the destruction. The dispatcher is not told, so it still holds a callback
    // whose target is gone.
    Engine::Destroy(gone->gameObject());
    test.Step();

    EventDispatcher::PostEvent(EventID::CheckLanguage);
    // The dead callback fails before it reaches OnEvent, so "gone" writes nothing, and "kept"
    // still runs after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(test.log().Contains(Engine::LogLevel::Error,
                                    "Error when PostEvent : CheckLanguage, message : "));
    // A dead target is dropped in the same way as a listener that throws, so the error is logged
    // for one post and not repeated.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::CheckLanguage), 1u);
}

TEST_F(EventDispatcherTest, RemoveRedundanciesDropsDeadTargetsAndEmptyEvents) {
    Listener* gone = Make("gone");
    Listener* kept = Make("kept");
    EventDispatcher::RegisterListener(EventID::Spin, gone->Callback());
    EventDispatcher::RegisterListener(EventID::OpenGiftBox, gone->Callback());
    EventDispatcher::RegisterListener(EventID::OpenGiftBox, kept->Callback());
    // A plain function has no target object that could die, so the cleanup must leave it alone.
    EventDispatcher::RegisterListener(EventID::OpenGiftBox,
                                      [](Engine::Component*, const std::any&) {});
    Engine::Destroy(gone->gameObject());
    test.Step();

    // Spin had just the dead listener and disappears. OpenGiftBox goes from three to two: "kept"
    // and the plain function.
    EventDispatcher::RemoveRedundancies();
    EXPECT_FALSE(EventDispatcher::HasEvent(EventID::Spin));
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::OpenGiftBox), 2u);
    // Unlike a post that meets a dead target, the cleanup finds it without calling it and logs
    // nothing.
    EXPECT_TRUE(test.log().Lines().empty());
}

TEST_F(EventDispatcherTest, ListenerRemovingTheWholeEventMidPostEndsThePostSafely) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    // Removes the event from inside its own post, the case where walking a list that is being
    // deleted would go wrong.
    a->during = [] { EventDispatcher::RemoveListener(EventID::EndOpenGiftBox); };
    // Makes the post also drop a listener after the event's entry has gone, so that removal has to
    // cope with the missing entry.
    b->fail = true;
    EventDispatcher::RegisterListener(EventID::EndOpenGiftBox, a->Callback());
    EventDispatcher::RegisterListener(EventID::EndOpenGiftBox, b->Callback());
    EventDispatcher::PostEvent(EventID::EndOpenGiftBox);
    // The post walks the list it started with; b still runs once, fails and is dropped from it.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(EventDispatcher::HasEvent(EventID::EndOpenGiftBox));
    EventDispatcher::RegisterListener(EventID::EndOpenGiftBox, a->Callback());
    // The new registration starts a fresh list. Neither the old entries nor the late removal of b
    // affects its count.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::EndOpenGiftBox), 1u);
}

TEST(EventIDNames, NamedValuesAndTheUnusedOne) {
    EXPECT_EQ(Halvek::ToString(EventID::UpdateData), "UpdateData");
    EXPECT_EQ(Halvek::ToString(EventID::BannerShowing), "BannerShowing");
    EXPECT_EQ(Halvek::ToString(EventID::OpenCabinet), "OpenCabinet");
    // Value 4 has no name, so it is written as its number.
    EXPECT_EQ(Halvek::ToString(static_cast<EventID>(4)), "4");
}

}  // namespace
