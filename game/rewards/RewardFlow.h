#pragma once

#include <string_view>

#include "engine/Core/Delegate.h"
#include "game/Canvas/eUIName.h"

namespace Engine {
class Component;
class GameObject;
namespace UI {
class RectTransform;
}
}  // namespace Engine

// What the reward popups share on their way out: the coin flight to the counter, the way back to
// the home view, and the fallback to the next level where a screen of that way is not built (a
// player is never left on a dead screen). Main thread only.
class RewardFlow {
public:
    // The registry knows a template for the screen (nothing is logged either way).
    static bool HasScreen(eUIName name);

    // Logs `message` as a warning the first time it is given in this run.
    static void WarnOnce(std::string_view message);
    // Forgets the warnings given (tests).
    static void ResetWarnings();

    // Coins of a reward: the real balance is credited and saved at once, the counter advances as
    // the icons land (20 icons, 1 s each, from `from` to `to`), and `done` runs at the end.
    // `owner` carries the wait when there is no effect layer to fly them.
    static void FlyCoins(Engine::Component* owner, Engine::UI::RectTransform* from,
                         Engine::UI::RectTransform* to, int amount, Engine::Action done);
    // Diamonds added at once to the real and the displayed balance (no flight).
    static void AddDiamonds(int amount);
    // Diamonds of a reward flown to their counter (10 icons), the real balance credited at once;
    // `done` runs when the effect is over.
    static void FlyDiamonds(Engine::Component* owner, int amount, Engine::Action done);

    // Leaves the level for the home view: the level screen closes and opens the home menu with
    // `item` (the won item's preview, handed on to the collection, may be null); with
    // `showCollection` the home view opens on the collection. Without a home menu yet, warns once
    // in `who`'s name, destroys `item` and opens the next level instead (NextLevel).
    static void ShowHome(Engine::GameObject* item, bool showCollection, std::string_view who);
    // The next playable state without the home view: the level screen closes at once, the level
    // of the stored CurrentLevel is set up, and the level screen opens again (which starts it).
    static void NextLevel();
};
