#pragma once

#include "engine/Render/Sprite.h"
#include "engine/UI/Graphic.h"

namespace Engine::UI {

// Draws the ParticleSystem on its own object as interface geometry instead of 3D billboards, so
// an effect can play on a screen (a burst behind a star, sparkles round a button). Particles are
// taken in the system's local space, which on an interface element is canvas units from its
// pivot: sizes and speeds are canvas units. The system's own drawing is switched off when this
// wakes. Not a pointer target. Main thread only.
class UiParticles : public Graphic {
public:
    UiParticles();

    // The particle picture; without one each particle is a plain square of its colour.
    const SpriteRef& sprite() const { return sprite_; }
    void SetSprite(SpriteRef sprite);

    const Texture* mainTexture() const override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnPopulateMesh(UiMesh& mesh, float scaleFactor) override;

private:
    SpriteRef sprite_;
    bool drewParticles_ = false;
};

}  // namespace Engine::UI
