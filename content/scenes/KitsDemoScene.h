#pragma once

namespace Engine {
class FractureBody;
}

namespace Content {

// "kits-demo": the engine's motion and physics kits in one small scene (a rock shell shattering
// onto a floor, a confetti burst, a tweened ball). Each kit's part is built by its own function.
void RegisterKitsDemoScene();

// The parts, for the scene builder (and for tests that want one part alone).
void BuildKitsDemoStage();
// The rock; returns its fracture body.
Engine::FractureBody* BuildKitsDemoPhysics();
// A confetti burst that goes off when `rock` shatters.
void BuildKitsDemoParticles(Engine::FractureBody* rock);
// A golden ball bobbing and turning on endless tweens.
void BuildKitsDemoTween();

}  // namespace Content
