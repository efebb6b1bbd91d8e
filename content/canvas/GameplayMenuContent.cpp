/*
 * Assembles the in-level screen in code and registers it as a prefab whose build function fills a
 * fresh root. Small helpers make pictures, labels, buttons and hint panels, and BuildGameplayMenu
 * arranges them and hands references to the GameplayMenu component. Sibling order carries meaning:
 * the touch panel comes first and the click blockers last, while decorations in between let
 * touches through. Progress is shared through one transform, the mask, which the menu receives and
 * ProgressFill turns into a fill width. Looping hand and pulse motions come from controllers that
 * are built once and shared.
 */
#include "content/canvas/GameplayMenuContent.h"

#include <string>

#include "content/canvas/PopupAnimation.h"
#include "content/canvas/PopupKit.h"
#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/UI/Button.h"
#include "engine/UI/Font.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/SafeArea.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "engine/UI/UiParticles.h"
#include "game/Canvas/ButtonScaler.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/MirroredLayout.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/ads/CanvasDetechBanner.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/gameplay/PlayerInput.h"
#include "game/gameplay/Stars.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using Halvek::UIManager::CanvasManager;

// The screen's texts: keys of the string tables (content/strings/<code>.json).
constexpr const char* kLevel = "common.level";  // "LEVEL {0}"
constexpr const char* kNext = "common.next";
constexpr const char* kDragHammer = "level.drag_hammer";
constexpr const char* kTapGift = "level.tap_gift";
constexpr const char* kHoldAndDrag = "level.hold_drag";
constexpr const char* kAdLoading = "level.ad_loading";

constexpr glm::vec4 kNavy{0.106f, 0.306f, 0.518f, 1.0f};  // the art's glyph outline
constexpr glm::vec4 kDropShadow{0.04f, 0.18f, 0.33f, 0.35f};
// Zero alpha, for full-screen images that exist to catch touches and not to be seen.
constexpr glm::vec4 kClear{0.0f};

// The bar: the fill travels 620 units, centred, so its empty end is 230 units from the left of
// the 1080-unit canvas (the mask's reset in GameplayMenu). Sprites drawn at 1.25 x their pixels.
constexpr float kTrackWidth = 620.0f;
// Also sets the cut-off in ProgressFill: the fill is hidden below half of this height.
constexpr float kTrackHeight = 50.0f;
constexpr float kBarArtScale = 1.25f;
constexpr float kBarInset = 7.0f * kBarArtScale;   // the fill's inset in the back's art
constexpr float kBarShadow = 6.0f * kBarArtScale;  // the back's shadow along its bottom
constexpr float kStarSize = 104.0f;
// BuildStars turns these into offsets from the middle of the track: (0.6 - 0.5) * 620 = 62, then
// 155 and 248.
constexpr float kStarShares[3] = {0.6f, 0.75f, 0.9f};  // the clean levels of the stars

SpriteRef Art(const char* name) {
    return SpriteLibrary::Get(name);
}

// The cast is unchecked, so the object must have been created with a RectTransform. That is why
// the bare markers of the bar use GameObject::Create<RectTransform>.
RectTransform* Rt(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}
RectTransform* Rt(Component* component) {
    return Rt(component->gameObject());
}

// Anchors an element to a point of its parent (0..1 each way) with its own pivot there too.
void Place(RectTransform* rt, glm::vec2 anchor, glm::vec2 offset) {
    // With anchor and pivot equal, the offset is the gap between matching corners or edges. Anchor
    // {0, 1} with offset {36, -36} puts the element's top left corner 36 units in and 36 down from
    // the parent's.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(offset);
}
void Place(Component* element, glm::vec2 anchor, glm::vec2 offset) {
    Place(Rt(element), anchor, offset);
}

// A picture that lets touches through to the touch panel beneath.
Image* Picture(Transform* parent, const char* name, glm::vec2 size, const char* sprite) {
    Image* image = UiFactory::CreateImage(parent, name, size, Art(sprite));
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    return image;
}

// A stretchable, nine-sliced picture that ignores touches. The multiplier is the inverse of the
// art scale, so 1.25 becomes 0.8 and the borders are drawn 1.25 times as large.
Image* Sliced(Transform* parent, const char* name, glm::vec2 size, const char* sprite,
              float artScale) {
    Image* image = UiFactory::CreateImage(parent, name, size, Art(sprite));
    image->SetType(ImageType::Sliced);
    image->SetPixelsPerUnitMultiplier(1.0f / artScale);
    image->SetRaycastTarget(false);
    return image;
}

// Bold white text with the navy outline and a soft drop shadow, not a touch target.
Text* Label(Transform* parent, const char* name, const char* text, glm::vec2 size, int fontSize) {
    UiStyle style;
    style.font = Font::Default();
    Text* label = UiFactory::CreateText(parent, name, text, size, style);
    label->SetFontSize(fontSize);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(glm::vec4(1.0f));
    label->SetRaycastTarget(false);
    // The text passed in is a string table key, or a literal such as "0%", and goes through
    // Translate in either case.
    PopupKit::Translate(label);
    auto* outline = label->gameObject()->AddComponent<Outline>();
    outline->SetEffectColor(kNavy);
    // The effects grow with the font: at size 78 the outline reaches 3.9 units and the drop shadow
    // falls 6.24.
    outline->SetEffectDistance({fontSize * 0.05f, -fontSize * 0.05f});
    auto* drop = label->gameObject()->AddComponent<Shadow>();
    drop->SetEffectColor(kDropShadow);
    drop->SetEffectDistance({0.0f, -fontSize * 0.08f});
    return label;
}

// A button in the game's feel: its art, a press that shrinks it and clicks, and an icon.
Button* IconButton(Transform* parent, const char* name, glm::vec2 size, const char* face,
                   const char* icon, float iconSize) {
    // The button sits on a plain parent element, and the face is a child stretched over it.
    // Scaling the parent therefore moves face, icon and any caption added later together.
    RectTransform* rt = UiFactory::CreateElement(parent, name, size);
    Image* background = UiFactory::CreateImage(rt, "Face", size, Art(face));
    background->SetType(ImageType::Sliced);
    background->SetPixelsPerUnitMultiplier(1.0f);
    CanvasManager::SetFullRect(background->gameObject());
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(background);
    // ButtonScaler gives the press feedback, so the button's own transition is turned off.
    button->SetTransition(Transition::None);
    rt->gameObject()->AddComponent<ButtonScaler>();
    // The icon may be null for a bare face. Its child name "Icon" is looked up again in
    // BuildGameplayMenu, so renaming it here breaks those lookups.
    if (icon) {
        Image* glyph = Picture(rt, "Icon", glm::vec2(iconSize), icon);
        Rt(glyph)->SetAnchoredPosition({0.0f, 4.0f});
    }
    return button;
}

// Stretches the bar's fill from the start anchor to the mask as the mask moves, so the fill is a
// rounded pill however far it reaches (and not drawn while it is shorter than its own height).
class ProgressFill : public Component {
public:
    // The three references must be set right after the component is added. Start and mask have to
    // share a parent, because their local positions are subtracted.
    Ref<RectTransform> fill;
    Ref<Transform> start;
    Ref<Transform> mask;

protected:
    void LateUpdate() override {
        RectTransform* bar = fill.Get();
        // Does nothing while a reference is unset or its target is gone.
        if (!bar || !start || !mask) {
            return;
        }
        // The start marker stands at -310, so a mask at 0 gives a width of 310, half of the track.
        // A mask at the start gives 0.
        const float width = mask->localPosition().x - start->localPosition().x;
        auto* image = bar->gameObject()->GetComponent<Image>();
        // The cut-off is 25 units, about 4 percent of the 620-unit track. Below it the image is
        // disabled and the last width is kept.
        const bool visible = width >= kTrackHeight * 0.5f;
        if (image && image->enabled() != visible) {
            image->SetEnabled(visible);
        }
        // The size is written just when it differs, so a bar at rest is not touched each frame.
        // The fill's left pivot makes the added width grow to the right.
        if (visible && bar->sizeDelta().x != width) {
            bar->SetSizeDelta({width, bar->sizeDelta().y});
        }
    }
};

// The controller is built on the first call and shared by each hand that slides. The sweep takes
// 0.8 seconds each way, and the last key equals the first so the loop does not jump.
std::shared_ptr<const AnimatorController> HandSlideAnimator() {
    static const auto controller = [] {
        auto slide = std::make_shared<AnimationClip>("HandSlide", true);
        // The path "Hand" is resolved from the object that holds the animator, so it must match
        // the child name given in AddHand.
        slide->Track<glm::vec2>(
            "Hand", "RectTransform.anchoredPosition",
            {{0.0f, {-170.0f, 0.0f}}, {0.8f, {170.0f, 30.0f}}, {1.6f, {-170.0f, 0.0f}}});
        auto c = std::make_shared<AnimatorController>("HandSlide");
        c->AddState("Slide", slide);
        return c;
    }();
    return controller;
}

// One tap lasts 0.9 seconds: the hand shrinks to 0.82 by 0.25, is back to full size at 0.45 and
// then rests until the loop restarts. Shared like the slide controller, and bound to the same
// child name.
std::shared_ptr<const AnimatorController> HandTapAnimator() {
    static const auto controller = [] {
        auto tap = std::make_shared<AnimationClip>("HandTap", true);
        tap->Scale("Hand", {{0.0f, glm::vec3(1.0f)},
                            {0.25f, glm::vec3(0.82f)},
                            {0.45f, glm::vec3(1.0f)},
                            {0.9f, glm::vec3(1.0f)}});
        auto c = std::make_shared<AnimatorController>("HandTap");
        c->AddState("Tap", tap);
        return c;
    }();
    return controller;
}

// A slow breathing scale that draws the eye to the next-level button.
std::shared_ptr<const AnimatorController> PulseAnimator() {
    static const auto controller = [] {
        auto pulse = std::make_shared<AnimationClip>("Pulse", true);
        // The empty path means the animator's own object, so whatever holds the animator is what
        // breathes, together with its children.
        pulse->Scale("",
                     {{0.0f, glm::vec3(1.0f)}, {0.6f, glm::vec3(1.07f)}, {1.2f, glm::vec3(1.0f)}});
        auto c = std::make_shared<AnimatorController>("Pulse");
        c->AddState("Pulse", pulse);
        return c;
    }();
    return controller;
}

void AddLoop(GameObject* object, std::shared_ptr<const AnimatorController> controller) {
    auto* animator = object->AddComponent<Animator>();
    animator->SetController(std::move(controller));
    // Unscaled time keeps the motion running when the game's time scale is zero.
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
}

// Golden sparkles bursting out of a star as it lights (canvas units).
void StarBurst(ParticleSystem& s) {
    // The system neither loops nor starts by itself, so each burst needs an explicit play.
    // BuildStars gives the Stars component the references for that.
    s.main.duration = 0.6f;
    s.main.looping = false;
    s.main.playOnAwake = false;
    s.main.startLifetime = MinMaxCurve::Between(0.35f, 0.7f);
    s.main.startSpeed = MinMaxCurve::Between(160.0f, 360.0f);
    s.main.startSize = MinMaxCurve::Between(22.0f, 46.0f);
    s.main.startRotation = MinMaxCurve::Between(0.0f, 90.0f);
    s.main.startColor = MinMaxGradient::Between({1.0f, 0.97f, 0.7f, 1.0f}, {1.0f, 0.82f, 0.3f, 1});
    s.main.useUnscaledTime = true;
    // With no steady rate, the particles come from the single burst: 14 at time zero. Each lives
    // 0.35 to 0.7 seconds.
    s.emission.rateOverTime = 0.0f;
    s.emission.bursts = {{0.0f, 14}};
    s.shape.type = ParticleShapeType::Circle;
    s.shape.radius = 18.0f;
    s.limitVelocityOverLifetime.enabled = true;
    s.limitVelocityOverLifetime.drag = 3.0f;
    s.sizeOverLifetime.enabled = true;
    // The size curve multiplies the start size over a particle's life. One that starts at 40 units
    // appears at 16, reaches 40 after a quarter of its life and shrinks to nothing.
    s.sizeOverLifetime.size = MinMaxCurve::FromCurve({{0.0f, 0.4f}, {0.25f, 1.0f}, {1.0f, 0.0f}});
    s.rotationOverLifetime.enabled = true;
    s.rotationOverLifetime.angularVelocity = 180.0f;
}

// The three stars on the bar, each at the share of the bar where it is earned.
Stars* BuildStars(RectTransform* track) {
    RectTransform* row = UiFactory::CreateElement(track, "Stars", {kTrackWidth, kStarSize});
    Rt(row->gameObject())->SetAnchoredPosition({0.0f, 6.0f});
    auto* stars = row->gameObject()->AddComponent<Stars>();
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Star" + std::to_string(i + 1);
        Image* slot = Picture(row, name.c_str(), glm::vec2(kStarSize), "star_empty");
        Rt(slot)->SetAnchoredPosition({(kStarShares[i] - 0.5f) * kTrackWidth, 0.0f});
        // The burst first, so the star draws over it.
        RectTransform* burst = UiFactory::CreateElement(slot->transform(), "Burst", {10, 10});
        auto* particles = burst->gameObject()->AddComponent<ParticleSystem>();
        StarBurst(*particles);
        burst->gameObject()->AddComponent<UiParticles>()->SetSprite(Art("sparkle"));
        // StarAnimator's clips address this child by the name "Lit".
        Image* lit = Picture(slot->transform(), "Lit", glm::vec2(kStarSize), "star_full");
        auto* animator = slot->gameObject()->AddComponent<Animator>();
        animator->SetController(StarAnimator());
        // The three arrays run in parallel: index i must mean the same star in each, counted from
        // the left.
        stars->stars[i] = Ref<Animator>(animator);
        stars->starsVFX[i] = Ref<ParticleSystem>(particles);
        stars->starAnim[i] = Ref<GameObject>(lit->gameObject());
    }
    return stars;
}

// Carries the parts made by BuildBar to the place where the menu is wired. The pointers are plain,
// not owning: the objects belong to the scene tree.
struct Bar {
    Transform* start = nullptr;
    Transform* end = nullptr;
    Transform* mask = nullptr;
    Image* fill = nullptr;
    Stars* stars = nullptr;
    Text* percent = nullptr;
};

// Builds the back, the track with its fill and markers, the stars and the percentage. Fill, start,
// end and mask are siblings under the track, so their local x values can be compared directly.
// Stars come after the fill and are drawn over it.
Bar BuildBar(Transform* parent) {
    Bar bar;
    // The back surrounds the track with its inset on each side and adds the shadow at the bottom:
    // 620 + 2 * 8.75 = 637.5 wide and 50 + 2 * 8.75 + 7.5 = 75 high.
    const glm::vec2 backSize(kTrackWidth + 2.0f * kBarInset,
                             kTrackHeight + 2.0f * kBarInset + kBarShadow);
    RectTransform* group = UiFactory::CreateElement(parent, "Progress", backSize);
    Place(group, {0.5f, 1.0f}, {0.0f, -196.0f});
    Sliced(group, "Back", backSize, "progress_bar_back", kBarArtScale);

    RectTransform* track = UiFactory::CreateElement(group, "Track", {kTrackWidth, kTrackHeight});
    // Raised by half of the shadow, 3.75 units, so the track is centred in the visible part of the
    // back and not in the whole sprite.
    track->SetAnchoredPosition({0.0f, kBarShadow * 0.5f});
    bar.fill = Sliced(track, "Fill", {0.0f, kTrackHeight}, "progress_bar_fill", kBarArtScale);
    // Anchored and pivoted at the track's left edge, so a change of width moves just the right
    // end.
    Place(bar.fill, {0.0f, 0.5f}, {0.0f, 0.0f});

    GameObject* start = GameObject::Create<RectTransform>("ProgressStart", track);
    Rt(start)->SetSizeDelta({0, 0});
    Rt(start)->SetAnchoredPosition({-kTrackWidth * 0.5f, 0.0f});
    GameObject* end = GameObject::Create<RectTransform>("ProgressEnd", track);
    Rt(end)->SetSizeDelta({0, 0});
    Rt(end)->SetAnchoredPosition({kTrackWidth * 0.5f, 0.0f});
    // The mask is the fill's moving end; a soft highlight rides on it.
    GameObject* mask = GameObject::Create<RectTransform>("ProgressMask", track);
    Rt(mask)->SetSizeDelta({0, kTrackHeight});
    // The mask starts on the start marker, which makes the first width 0 and the bar empty.
    Rt(mask)->SetAnchoredPosition({-kTrackWidth * 0.5f, 0.0f});
    bar.start = start->transform();
    bar.end = end->transform();
    bar.mask = mask->transform();

    auto* follow = group->gameObject()->AddComponent<ProgressFill>();
    follow->fill = Ref<RectTransform>(Rt(bar.fill));
    follow->start = Ref<Transform>(bar.start);
    follow->mask = Ref<Transform>(bar.mask);

    bar.stars = BuildStars(track);
    bar.percent = Label(group, "Percent", "0%", {300, 70}, 54);
    // The pivot is at the label's bottom, so a 70-unit label lowered by 72 hangs 2 units below the
    // bar's group.
    Place(bar.percent, {0.5f, 0.0f}, {0.0f, -72.0f});
    return bar;
}

// A dark rounded caption panel with an icon on its left.
RectTransform* HintPanel(Transform* parent, const char* name, const char* icon, const char* text,
                         Text** caption) {
    RectTransform* root = UiFactory::CreateElement(parent, name, {860, 150});
    Image* pill = Sliced(root, "Panel", {860, 150}, "toast", 1.0f);
    pill->SetColor({1.0f, 1.0f, 1.0f, 0.92f});
    Image* picture = Picture(root, "Icon", {120, 120}, icon);
    Place(picture, {0.0f, 0.5f}, {26.0f, 4.0f});
    Text* label = Label(root, "Text", text, {660, 120}, 46);
    // The texts start at 860 - 30 - 660 = 170, and the icon ends at 26 + 120 = 146, so they stay
    // 24 units apart.
    Place(label, {1.0f, 0.5f}, {-30.0f, 2.0f});
    // Translations differ in length, so the font may shrink from 46 down to 28 to fit the box.
    label->SetResizeTextForBestFit(true);
    label->SetResizeTextMinSize(28);
    label->SetResizeTextMaxSize(46);
    if (caption) {
        *caption = label;
    }
    return root;
}

// The hand that shows how to play, moving by its own looping clip.
void AddHand(RectTransform* parent, std::shared_ptr<const AnimatorController> motion,
             glm::vec2 offset) {
    // The slide clip writes the hand's own anchored position, so an offset set on the hand would
    // be overwritten. The small parent area holds the offset, and the animator sits there too.
    RectTransform* area = UiFactory::CreateElement(parent, "HandArea", {10, 10});
    area->SetAnchoredPosition(offset);
    Image* hand = Picture(area, "Hand", {170, 170}, "hand_pointer");
    // The pivot lies near the top of the picture, 68 units from its left and 153 from its bottom
    // at this size. The tap clip scales around that point, which therefore stays still.
    Rt(hand)->SetPivot({0.4f, 0.9f});
    AddLoop(area->gameObject(), std::move(motion));
}

// The size passed to CreateImage is a placeholder, replaced at once by the full-rect call. A fully
// transparent image can still be a touch target, which is what the flag decides.
GameObject* FullScreen(Transform* parent, const char* name, bool touchTarget) {
    Image* image = UiFactory::CreateImage(parent, name, {100, 100}, nullptr, kClear);
    CanvasManager::SetFullRect(image->gameObject());
    image->SetRaycastTarget(touchTarget);
    return image->gameObject();
}

// The bottom banner (90 of the ads canvas's 960 units) is 180 units of this canvas.
void KeepClearOfBanner(RectTransform* panel) {
    panel->gameObject()->AddComponent<CanvasDetechBanner>()->bottom = 180.0f;
}

// Builds the whole screen under the given root, in drawing order, and wires it up at the end.
// Controls and hints are separate layers in the safe area, and both make room for the banner, but
// just the controls are mirrored for left-handed players. Parts that appear later, such as the
// next button, the hints and the loading note, are created now and left inactive, so the menu can
// simply switch them on.
void BuildGameplayMenu(GameObject& root) {
    CanvasManager::SetFullRect(&root);

    // Under everything: the panel the gun is dragged on.
    GameObject* touch = FullScreen(root.transform(), "TouchPanel", true);
    auto* input = touch->AddComponent<PlayerInput>();

    RectTransform* content = UiFactory::CreateElement(root.transform(), "Content", {0, 0});
    content->Stretch();
    RectTransform* safe = UiFactory::CreateElement(content, "SafeArea", {0, 0});
    safe->Stretch();
    safe->gameObject()->AddComponent<SafeArea>();

    RectTransform* controls = UiFactory::CreateElement(safe, "Controls", {0, 0});
    controls->Stretch();
    KeepClearOfBanner(controls);
    // Left-handed players get the buttons by the other edge.
    controls->gameObject()->AddComponent<MirroredLayout>();

    // --- Top: settings, level, replay, and the bar ---
    Button* settings =
        IconButton(controls, "SettingButton", {136, 136}, "button_round", "settings_gear", 92);
    Place(settings, {0.0f, 1.0f}, {36.0f, -36.0f});
    Button* replay = IconButton(controls, "ReplayButton", {136, 136}, "button_round", "replay", 92);
    Place(replay, {1.0f, 1.0f}, {-36.0f, -36.0f});
    Text* level = Label(controls, "LevelText", "", {600, 110}, 78);
    // Replaces the empty text with the level key and its argument, so the label shows level 1
    // until another number is set.
    PopupKit::Translate(level, kLevel, {"1"});
    Place(level, {0.5f, 1.0f}, {0.0f, -50.0f});
    const Bar bar = BuildBar(controls);

    // --- Right side: zoom and rotate ---
    RectTransform* zoomRotate = UiFactory::CreateElement(controls, "ZoomRotate", {150, 720});
    // The 720-unit column is filled from the top: zoom-in takes 0 to 84, the slider 96 to 476,
    // zoom-out 486 to 570 and the rotate button the last 136. A change to one size means moving
    // the ones below it.
    Place(zoomRotate, {1.0f, 0.5f}, {-20.0f, 80.0f});
    Image* zoomIn = Picture(zoomRotate, "ZoomIn", {84, 84}, "zoom_in");
    Place(zoomIn, {0.5f, 1.0f}, {0.0f, 0.0f});
    RectTransform* sliderRt = UiFactory::CreateElement(zoomRotate, "ZoomSlider", {52, 380});
    Place(sliderRt, {0.5f, 1.0f}, {0.0f, -96.0f});
    Sliced(sliderRt, "Track", {52, 380}, "slider_track", 1.3f);
    CanvasManager::SetFullRect(sliderRt->Find("Track")->gameObject());
    auto* slider = sliderRt->gameObject()->AddComponent<Slider>();
    slider->SetDirection(SliderDirection::BottomToTop);
    constexpr float kKnob = 84.0f;
    RectTransform* fillArea = UiFactory::CreateElement(sliderRt, "Fill Area", {0, 0});
    // Insetting both areas by half a knob keeps the knob inside the track at either end. Its
    // centre travels 380 - 84 = 296 units.
    fillArea->Stretch(0, kKnob * 0.5f, 0, kKnob * 0.5f);
    RectTransform* fill = UiFactory::CreateElement(fillArea, "Fill", {0, 0});
    Image* fillImage = Sliced(fill, "Image", {0, 0}, "slider_fill", 1.3f);
    CanvasManager::SetFullRect(fillImage->gameObject());
    RectTransform* handleArea = UiFactory::CreateElement(sliderRt, "Handle Slide Area", {0, 0});
    handleArea->Stretch(0, kKnob * 0.5f, 0, kKnob * 0.5f);
    RectTransform* handle = UiFactory::CreateElement(handleArea, "Handle", {0, 0});
    Image* knob = UiFactory::CreateImage(handle, "Knob", {kKnob, kKnob}, Art("slider_knob"));
    CanvasManager::SetFullRect(knob->gameObject());
    // The slider drives the anchors of the two rects it is given, so the visible images are
    // stretched children and the size deltas below are added to the driven size.
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    // A knob's height is added to the fill, so it reaches from the track's end to beneath the
    // knob. At half value it is 148 + 84 = 232 units high.
    fill->SetSizeDelta({0, kKnob});
    // The handle is stretched across the 52-unit slider, so a delta of 32 brings it to the knob's
    // full 84.
    handle->SetSizeDelta({kKnob - 52.0f, kKnob});
    slider->SetTargetGraphic(knob);
    slider->SetTransition(Transition::Scale);
    Image* zoomOut = Picture(zoomRotate, "ZoomOut", {84, 84}, "zoom_out");
    Place(zoomOut, {0.5f, 1.0f}, {0.0f, -486.0f});
    Button* rotate =
        IconButton(zoomRotate, "RotateButton", {136, 136}, "button_round", "rotate_on", 96);
    Place(rotate, {0.5f, 0.0f}, {0.0f, 0.0f});

    // --- Bottom: next level ---
    RectTransform* nextArea = UiFactory::CreateElement(controls, "NextLevel", {460, 160});
    // Place is not used here because it would also move the pivot to the bottom edge. Leaving the
    // pivot alone lets the pulse grow the button around its middle.
    nextArea->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    nextArea->SetAnchoredPosition({0.0f, 330.0f});
    // The pulse scales this parent and ButtonScaler works on the button inside it, so the two
    // scales multiply and do not overwrite each other.
    AddLoop(nextArea->gameObject(), PulseAnimator());
    Button* next =
        IconButton(nextArea, "NextLevelButton", {460, 160}, "button_green", "next_arrow", 96);
    CanvasManager::SetFullRect(next->gameObject());
    // Moves the icon from the middle to the right edge to make room for the caption. The 96-unit
    // glyph spans 334 to 430 of the 460, and the caption 50 to 330.
    Rt(next->transform()->Find("Icon")->gameObject())->SetAnchors({1, 0.5f}, {1, 0.5f});
    Rt(next->transform()->Find("Icon")->gameObject())->SetAnchoredPosition({-78.0f, 8.0f});
    Text* nextText = Label(next->transform(), "Text", kNext, {280, 110}, 62);
    Place(nextText, {0.0f, 0.5f}, {50.0f, 8.0f});
    // The inner button is hidden, not the pulsing area, so the menu's reference to the button is
    // the one to activate.
    next->gameObject()->SetActive(false);

    // --- Hints ---
    RectTransform* hints = UiFactory::CreateElement(safe, "Hints", {0, 0});
    hints->Stretch();
    KeepClearOfBanner(hints);
    RectTransform* hammer = HintPanel(hints, "DragHammerHint", "hammer", kDragHammer, nullptr);
    // The hints use nearly the same spot above the bottom edge, so they are meant to be shown one
    // at a time. Each starts inactive.
    Place(hammer, {0.5f, 0.0f}, {0.0f, 560.0f});
    AddHand(hammer, HandSlideAnimator(), {0.0f, 300.0f});
    hammer->gameObject()->SetActive(false);
    Text* giftText = nullptr;
    RectTransform* gift = HintPanel(hints, "TapGiftHint", "gift_box", kTapGift, &giftText);
    Place(gift, {0.5f, 0.0f}, {0.0f, 560.0f});
    AddHand(gift, HandTapAnimator(), {40.0f, 330.0f});
    gift->gameObject()->SetActive(false);
    RectTransform* tut = UiFactory::CreateElement(hints, "Tutorial", {860, 500});
    // The tutorial's box is taller than its caption: the pill takes the lowest 120 of 500 units,
    // and the hand moves in the free space above it.
    Place(tut, {0.5f, 0.0f}, {0.0f, 520.0f});
    Image* tutPill = Sliced(tut, "Panel", {760, 120}, "toast", 1.0f);
    tutPill->SetColor({1.0f, 1.0f, 1.0f, 0.92f});
    Place(tutPill, {0.5f, 0.0f}, {0.0f, 0.0f});
    Text* tutText = Label(tutPill->transform(), "Text", kHoldAndDrag, {700, 100}, 48);
    tutText->SetAlignment(TextAnchor::MiddleCenter);
    AddHand(tut, HandSlideAnimator(), {0.0f, 110.0f});
    tut->gameObject()->SetActive(false);

    // Created after the hints in the same parent, so it is drawn over them when shown.
    Image* loadingAds = Sliced(safe, "LoadingAds", {620, 130}, "toast", 1.0f);
    Label(loadingAds->transform(), "Text", kAdLoading, {560, 100}, 46);
    loadingAds->gameObject()->SetActive(false);

    UiStyle debugStyle;
    debugStyle.font = Font::Default();
    Text* debug = UiFactory::CreateText(safe, "ProgressTest", "", {300, 50}, debugStyle);
    Place(debug, {0.0f, 0.0f}, {20.0f, 20.0f});
    debug->SetFontSize(28);
    debug->SetRaycastTarget(false);
    debug->gameObject()->SetActive(false);

    // Over everything: taps are swallowed while a clip runs, and while the overlay is up.
    GameObject* animationBlock = FullScreen(root.transform(), "AnimationBlock", true);
    GameObject* blockClick = FullScreen(root.transform(), "BlockClick", true);
    blockClick->SetActive(false);

    // The menu hears the end of its close through the controller's callback.
    PopupAnimatorController* popup =
        AddPopupAnimation(root, animationBlock, PopupCloseEvent::ControllerOnly);
    // From here on the built parts are stored in the menu's fields. No click handlers are attached
    // in this function; the menu receives the buttons themselves.
    auto* menu = root.AddComponent<GameplayMenu>();
    menu->uiType = eUIType::Menu;
    menu->popupAnimatorController = Ref<PopupAnimatorController>(popup);
    menu->controlUIObject = Ref<GameObject>(controls->gameObject());
    menu->blockClickObj = Ref<GameObject>(blockClick);
    menu->tutContent = Ref<GameObject>(tut->gameObject());
    menu->loadingAdsContent = Ref<GameObject>(loadingAds->gameObject());
    // Text and animated object are two references to the same percentage label.
    menu->perfectScoreText = Ref<Text>(bar.percent);
    menu->perfectScoreAnim = Ref<GameObject>(bar.percent->gameObject());
    menu->currentLevel = Ref<Text>(level);
    menu->zoomRotateContent = Ref<GameObject>(zoomRotate->gameObject());
    menu->progressStars = Ref<Stars>(bar.stars);
    menu->zoomSlider = Ref<Slider>(slider);
    menu->dragHammerContent = Ref<GameObject>(hammer->gameObject());
    menu->tapGiftContent = Ref<GameObject>(gift->gameObject());
    menu->tutTxt = Ref<Text>(giftText);
    menu->playerInput = Ref<PlayerInput>(input);
    // The icon is fetched by child name because IconButton returns just the button. The two
    // sprites below are the faces for this image, and it starts with the "on" one.
    menu->rotateImg =
        Ref<Image>(rotate->transform()->Find("Icon")->gameObject()->GetComponent<Image>());
    menu->rotateOn = Art("rotate_on");
    menu->rotateOff = Art("rotate_off");
    menu->progressImage = Ref<Image>(bar.fill);
    menu->nextLevelButton = Ref<Button>(next);
    menu->replayButton = Ref<Button>(replay);
    menu->settingButton = Ref<Button>(settings);
    menu->rotateButton = Ref<Button>(rotate);
    menu->progressTestTxt = Ref<Text>(debug);
    menu->progressStartPos = Ref<Transform>(bar.start);
    menu->progressEndPos = Ref<Transform>(bar.end);
    // The same transform is watched by ProgressFill, so moving it between the start and end
    // markers is enough to resize the fill.
    menu->progressMask = Ref<Transform>(bar.mask);
}

}  // namespace

// Built once and shared by the stars, while each star's own animator holds its state. The clips do
// not loop, so a lit star rests on its last key.
std::shared_ptr<const AnimatorController> StarAnimator() {
    static const auto controller = [] {
        auto idle = std::make_shared<AnimationClip>("StarIdle");
        // A single key at scale 0 hides the lit star and leaves the empty slot visible.
        idle->Scale("Lit", {{0.0f, glm::vec3(0.0f)}});
        auto lit = std::make_shared<AnimationClip>("StarLit");
        // The star overshoots to 1.35 at 0.24 seconds and settles at 1 by 0.4. The tilt runs
        // beside it from -40 degrees past upright to 8 and back to 0, with the same key times so
        // both settle together.
        lit->Scale("Lit", {{0.0f, glm::vec3(0.0f)},
                           {kStarPopSeconds * 0.6f, glm::vec3(1.35f)},
                           {kStarPopSeconds, glm::vec3(1.0f)}})
            .EulerAngles("Lit", {{0.0f, glm::vec3(0.0f, 0.0f, -40.0f)},
                                 {kStarPopSeconds * 0.6f, glm::vec3(0.0f, 0.0f, 8.0f)},
                                 {kStarPopSeconds, glm::vec3(0.0f)}});
        auto c = std::make_shared<AnimatorController>("Star");
        c->AddBool("isStart");
        c->AddState("Idle", idle);
        c->AddState("Lit", lit);
        // The two transitions test opposite values of one bool, so the star follows the flag in
        // both directions.
        c->AddTransition("Idle", "Lit").If("isStart");
        c->AddTransition("Lit", "Idle").IfNot("isStart");
        return c;
    }();
    return controller;
}

void RegisterGameplayMenuTemplate() {
    auto menu = std::make_shared<Prefab>();
    menu->name = "GameplayMenu";
    menu->build = BuildGameplayMenu;
    // The root must be created with a RectTransform, since the builder stretches it over its
    // parent as a UI element.
    menu->makeTransform = [] { return std::make_unique<RectTransform>(); };
    Resources::Register<Prefab>(kGameplayMenuPath, std::move(menu));
}

}  // namespace Content
