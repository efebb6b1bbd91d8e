#pragma once

#include "game/Pooling/BasePooling.h"

namespace Content {

// A pooled effect: every hand-out restarts the particle systems on its object and below.
class PooledParticles : public Halvek::ObjectPool::BasePooling {
public:
    void Init(const std::vector<std::any>& args) override;
};

}  // namespace Content
