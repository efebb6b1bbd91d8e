#pragma once

#include "game/Canvas/BaseUI.h"
#include "game/core/SingletonComponent.h"

namespace Halvek::UIManager {

// A screen of which one instance is addressed statically: the scene singleton over the screen
// base, whose search also finds the screen while it is hidden (inactive). Main thread only.
template <class T>
class SingletonUI : public SingletonComponent<T, BaseUI, true> {};

}  // namespace Halvek::UIManager
