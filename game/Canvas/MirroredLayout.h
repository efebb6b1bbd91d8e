#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/UI/RectTransform.h"

// Mirrors the placement of its object's direct children left to right while the left-handed
// layout is on (PlayerOptions::LeftHanded): anchors, pivots and horizontal offsets flip about
// the centre, so what sat by the right edge sits by the left one; the children's own insides are
// not flipped (icons and texts read as before). The placements as built are remembered when the
// component starts and restored when the option goes off. Follows the option every frame, so a
// switch takes effect at once. Main thread only.
class MirroredLayout : public Engine::Component {
public:
    bool mirrored() const { return mirrored_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Placement {
        Engine::Ref<Engine::UI::RectTransform> rect;
        glm::vec2 anchorMin{0.0f};
        glm::vec2 anchorMax{0.0f};
        glm::vec2 pivot{0.0f};
        glm::vec2 anchoredPosition{0.0f};
    };
    void Apply(bool mirror);

    std::vector<Placement> built_;
    bool mirrored_ = false;
};
