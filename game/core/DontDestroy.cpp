/*
 * Makes the object persistent unless the base Awake destroyed it.
 */
#include "game/core/DontDestroy.h"

void DontDestroy::Awake() {
    SingletonComponent::Awake();
    if (!gameObject()->isDestroying()) {
        Engine::DontDestroyOnLoad(gameObject());
    }
}
