#pragma once

#include "game/core/SingletonComponent.h"

// Keeps its object (and everything under it) alive across scene loads; a later duplicate
// destroys itself.
class DontDestroy : public Halvek::SingletonComponent<DontDestroy> {
protected:
    void Awake() override;
};
