#pragma once

#include "engine/Render/Sprite.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/LayoutInterfaces.h"
#include "engine/UI/Rect.h"

namespace Engine::UI {

enum class ImageType {
    // The sprite stretched over the rect.
    Simple,
    // 9-slice: corners keep their size, edges stretch along one axis, the centre along both.
    // Sprites without a border draw as Simple.
    Sliced,
    // Part of the sprite, `fillAmount` of it, cut as `fillMethod` says (progress bars, timers).
    Filled,
};
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the fill starts: Left/Right for horizontal, Bottom/Top for vertical, any for radial.
enum class FillOrigin { Bottom, Right, Top, Left };

// A sprite (or, without one, a plain colour rectangle) drawn over the element's rect.
class Image : public Graphic, public ILayoutElement {
public:
    const SpriteRef& sprite() const { return sprite_; }
    void SetSprite(SpriteRef sprite);
    ImageType type() const { return type_; }
    void SetType(ImageType type);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin);
    // 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Radial fills sweep clockwise when true.
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    // Sliced images without their centre (frames).
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill);
    // Simple and filled images keep the sprite's aspect ratio, centred on the pivot.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);
    // Sprite pixels per canvas unit for borders and native size (2 for art drawn at 2x).
    float pixelsPerUnitMultiplier() const { return pixelsPerUnit_; }
    void SetPixelsPerUnitMultiplier(float multiplier);

    // Gives the element the sprite's size (fixed anchors at the current anchorMin).
    void SetNativeSize();

    const Texture* mainTexture() const override;

    float preferredWidth() const override;
    float preferredHeight() const override;

protected:
    void OnPopulateMesh(UiMesh& mesh, float scaleFactor) override;

private:
    Rect DrawRect() const;
    void AddSimple(UiMesh& mesh, const Rect& r, const glm::vec4& uv) const;
    void AddSliced(UiMesh& mesh, const Rect& r) const;
    void AddFilled(UiMesh& mesh, const Rect& r) const;

    SpriteRef sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    FillOrigin fillOrigin_ = FillOrigin::Bottom;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
    float pixelsPerUnit_ = 1.0f;
};

}  // namespace Engine::UI
