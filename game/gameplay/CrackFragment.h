#pragma once

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine {
class FractureBody;
class GameObject;
}  // namespace Engine

// Layers of the rock's pieces: those the hammer can strike, and those flying off.
constexpr int kCrackPieceLayer = 13;
constexpr int kFlyingPieceLayer = 14;

// On every piece of a rock the fracture kit makes. Main thread only.
class CrackFragment : public Engine::Component {
public:
    Engine::Ref<Engine::FractureBody> fractureBody;
    glm::vec3 tempPressPos{0.0f};
    bool canTap = true;

    // A hammer strike from `origin` (world): the piece breaks into flying sub-pieces.
    void Crack(const glm::vec3& origin);
    // A flying piece: pushed with the impulse `target` + 20 x its world position and put on the
    // flying layer.
    void AddForceCrack(const glm::vec3& target);

    // The fracture hook: what every new fragment object of a demolition gets. A piece kept in
    // place goes on kCrackPieceLayer; a moving one on kFlyingPieceLayer, pushed from the hammer's
    // dirAddForcePos (when there is a hammer). Both go under `holder` when given (world pose
    // kept), so the level clears them with its crack holder.
    static void OnFragmentCreated(Engine::GameObject& piece, Engine::Transform* holder);

protected:
    void Start() override;

private:
    Engine::FractureBody* Body();
};
