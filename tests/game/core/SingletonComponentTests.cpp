/*
 * Checks how a component type keeps one shared instance, how such an instance outlives scene
 * loads, and how actions queued on other threads reach the main thread. Each test builds a
 * TestWorld before it creates objects, and calls Step where a destruction or a queued action has
 * to take effect. The helper components differ in whether they register themselves on creation,
 * which separates finding a stored instance from searching the scenes for one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "game/core/Dispatcher.h"
#include "game/core/DontDestroy.h"
#include "game/core/SingletonComponent.h"

namespace {

class Service : public Halvek::SingletonComponent<Service> {
public:
    int awakeCount = 0;

protected:
    void Awake() override {
        // The base hook stores the instance and turns a duplicate away. It returns normally in
        // both cases, so the count below goes up for a duplicate too.
        SingletonComponent::Awake();
        ++awakeCount;
    }
};

namespace Inner {
// Never created here, so asking for it takes the error path; the nested namespace shows whether
// the logged name is shortened.
class Named : public Halvek::SingletonComponent<Named> {};
}  // namespace Inner

TEST(SingletonComponent, FirstOneKeepsTheRoleAndALaterDuplicateDestroysItsObject) {
    Engine::Testing::TestWorld test;
    Service* first = Engine::GameObject::Create("First")->AddComponent<Service>();
    Engine::GameObject* second = Engine::GameObject::Create("Second");
    Service* duplicate = second->AddComponent<Service>();
    EXPECT_EQ(duplicate->awakeCount, 1) << "the subclass's hook still runs";
    EXPECT_TRUE(second->isDestroying());
    EXPECT_EQ(Service::Instance(), first);
    // Lets the duplicate's destruction finish, which must not clear the stored first instance.
    test.Step();
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_TRUE(Service::IsInstanceValid());
}

TEST(SingletonComponent, ANewInstanceTakesTheRoleOnceTheStoredOneIsGone) {
    Engine::Testing::TestWorld test;
    Service* first = Engine::GameObject::Create("First")->AddComponent<Service>();
    Engine::Destroy(first->gameObject());
    // Without this step the first instance would still hold the role and the later one could be
    // turned away as a duplicate.
    test.Step();
    EXPECT_FALSE(Service::IsInstanceValid());
    Service* later = Engine::GameObject::Create("Later")->AddComponent<Service>();
    EXPECT_FALSE(later->gameObject()->isDestroying());
    EXPECT_EQ(Service::Instance(), later);
}

// Skips the creation hook, so only the search can find it.
class Unregistered : public Halvek::SingletonComponent<Unregistered> {
protected:
    void Awake() override {}
};

TEST(SingletonComponent, InstanceSearchesTheScenesWhenNoneIsStored) {
    Engine::Testing::TestWorld test;
    EXPECT_FALSE(Unregistered::IsInstanceValid());
    auto* lone = Engine::GameObject::Create("Lone")->AddComponent<Unregistered>();
    // IsInstanceValid looks only at the stored instance and does not search. The Instance call
    // below does search, and keeps what it finds.
    EXPECT_FALSE(Unregistered::IsInstanceValid());
    EXPECT_EQ(Unregistered::Instance(), lone);
    EXPECT_TRUE(Unregistered::IsInstanceValid()) << "the found one is stored";
}

TEST(SingletonComponent, TryInstanceGivesTheLiveOneOrNullWithoutSearchOrLog) {
    Engine::Testing::TestWorld test;
    EXPECT_EQ(Service::TryInstance(), nullptr);
    Service* live = Engine::GameObject::Create("Live")->AddComponent<Service>();
    EXPECT_EQ(Service::TryInstance(), live);
    Engine::Destroy(live->gameObject());
    test.Step();
    EXPECT_EQ(Service::TryInstance(), nullptr);
    // Present in the scene but not stored: Instance would find this one, TryInstance must not.
    Engine::GameObject::Create("Lone")->AddComponent<Unregistered>();
    EXPECT_EQ(Unregistered::TryInstance(), nullptr) << "no search";
    EXPECT_FALSE(test.log().Contains(Engine::LogLevel::Error, "is Null"));
}

TEST(SingletonComponent, MissingInstanceLogsTheShortTypeNameAndIsNull) {
    Engine::Testing::TestWorld test;
    EXPECT_EQ(Inner::Named::Instance(), nullptr);
    EXPECT_TRUE(test.log().Contains(Engine::LogLevel::Error, "Namedis Null"));
    EXPECT_FALSE(test.log().Contains(Engine::LogLevel::Error, "Inner::Named"));
    EXPECT_FALSE(Inner::Named::IsInstanceValid());
}

TEST(DontDestroy, SurvivesSceneLoadsAndADuplicateDoesNot) {
    Engine::Testing::TestWorld test;
    // The builder runs at each load, so the second load creates another Keeper beside the
    // surviving one.
    Engine::World::RegisterScene("DontDestroyTestScene", [] {
        Engine::GameObject::Create("Keeper")->AddComponent<DontDestroy>();
    });
    test.world().LoadScene("DontDestroyTestScene");
    DontDestroy* keeper = DontDestroy::Instance();
    ASSERT_NE(keeper, nullptr);
    test.world().LoadScene("DontDestroyTestScene");  // builds a duplicate
    test.Step();
    EXPECT_EQ(DontDestroy::Instance(), keeper);
    EXPECT_EQ(test.world().FindObjectsOfType<DontDestroy>().size(), 1u);
    // The survivor belongs to the persistent scene, so loading another scene does not take it
    // away.
    EXPECT_EQ(keeper->gameObject()->scene(), &test.world().persistentScene());
}

TEST(Dispatcher, RunsActionsFromOtherThreadsOnTheMainThreadInOrder) {
    Engine::Testing::TestWorld test;
    auto* dispatcher = Engine::GameObject::Create("Dispatcher")->AddComponent<Halvek::Dispatcher>();
    ASSERT_EQ(Halvek::Dispatcher::Current(), dispatcher);
    const auto mainThread = std::this_thread::get_id();

    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // One list for each queuing thread. The threads interleave freely, so order can be checked
    // only within a list. The lists need no lock as long as the actions run on the main thread.
    std::vector<std::vector<int>> ranOrder(kThreads);
    std::atomic<bool> offMainThread{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // The inner lambda copies t and i because it runs during Step, when the loops that
                // own them have ended. What it takes by reference lives until the test returns.
                dispatcher->BeginInvoke([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) {
                        offMainThread = true;
                    }
                    ranOrder[t].push_back(i);
                });
            }
        });
    }
    // Joining first means that all 4 * 500 = 2000 actions are queued before the single Step, which
    // must then run every one.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_TRUE(ranOrder[0].empty()) << "nothing runs outside the frame";
    test.Step();
    EXPECT_FALSE(offMainThread);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(ranOrder[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) {
            EXPECT_EQ(ranOrder[t][i], i);
        }
    }
}

TEST(Dispatcher, ActionQueuedByAnActionRunsNextFrameAndANewerDispatcherReplacesTheOlder) {
    Engine::Testing::TestWorld test;
    auto* older = Engine::GameObject::Create("Old")->AddComponent<Halvek::Dispatcher>();
    int runs = 0;
    older->BeginInvoke([&] {
        ++runs;
        // Queued while the dispatcher is running actions, so it has to wait: runs is 1 after the
        // first Step and 2 after the second. An action that queues itself again therefore cannot
        // hold up a frame forever.
        older->BeginInvoke([&] { ++runs; });
    });
    test.Step();
    EXPECT_EQ(runs, 1);
    test.Step();
    EXPECT_EQ(runs, 2);

    // The opposite of the singleton rule above: here the newcomer takes over and the older one's
    // object is destroyed.
    auto* newer = Engine::GameObject::Create("New")->AddComponent<Halvek::Dispatcher>();
    EXPECT_EQ(Halvek::Dispatcher::Current(), newer);
    EXPECT_TRUE(older->isDestroying());
}

}  // namespace
