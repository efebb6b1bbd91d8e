/*
 * Lays out the rare-relic popup and offers it as a prefab template. The template stores the build
 * function; when that runs on a root, it creates the elements from back to front, then adds the
 * animation and last the RareRelicPopup component, which receives pointers to the parts it works
 * with. Both buttons report to that component, so it has to exist before they are bound. The
 * relic's model is not made here, only its place, ItemPos, and the preview.
 */
#include "content/canvas/RareRelicPopupLayout.h"

#include "content/canvas/PopupAnimation.h"
#include "content/canvas/PopupKit.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Button.h"
#include "engine/UI/Font.h"
#include "engine/UI/Image.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Canvas/ButtonScaler.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/rewards/RareRelicPopup.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;

// The screen's texts: keys of the string tables (content/strings/<code>.json).
constexpr const char* kTitle = "relic.title";
constexpr const char* kCollect = "common.collect";
constexpr const char* kAuction = "common.auction";

// Holds only for objects made with a RectTransform, as the cast is not checked.
RectTransform* Rt(Component* component) {
    return static_cast<RectTransform*>(component->transform());
}

// The built art's sprite, or none when the art is not loaded (tests): a plain colour then.
SpriteRef Art(std::string_view name) {
    return Resources::Exists("sprites/" + std::string(name)) ? SpriteLibrary::Get(name) : nullptr;
}

// Turns its object about a local axis for as long as it is shown, on real time (the rays behind
// the relic, and the relic itself).
class SlowSpin : public Component {
public:
    // The default suits the rays: a turn in 18 seconds about Z, in the plane of the picture.
    // ItemPos sets its own speed after adding the component.
    glm::vec3 degreesPerSecond{0.0f, 0.0f, -20.0f};

protected:
    void Update() override { transform()->Rotate(degreesPerSecond * Time::unscaledDeltaTime()); }
};

Button* AddButton(Transform* parent, const char* name, const char* label, const char* sprite,
                  glm::vec2 position, const UiStyle& base) {
    // A copy, so that the sprite and colour set for one button do not reach the next, which starts
    // from the same base.
    UiStyle style = base;
    style.button = Art(sprite);
    // White shows the sprite untinted; the plain green serves either button when its sprite is
    // missing.
    style.buttonColor = style.button ? glm::vec4(1.0f) : glm::vec4(0.35f, 0.75f, 0.4f, 1.0f);
    Button* button = UiFactory::CreateButton(parent, name, label, {380, 150}, style);
    button->SetTransition(Transition::None);
    if (auto* image = button->gameObject()->GetComponent<Image>(); image && image->sprite()) {
        image->SetType(ImageType::Sliced);
    }
    Rt(button)->SetAnchoredPosition(position);
    if (Transform* text = button->transform()->Find("Text")) {
        auto* caption = text->gameObject()->GetComponent<Text>();
        // The size comes before Translate, which takes it as the largest size the caption may
        // have.
        caption->SetFontSize(56);
        PopupKit::Translate(caption);
        text->gameObject()->AddComponent<Shadow>()->SetEffectDistance({0.0f, -4.0f});
    }
    button->gameObject()->AddComponent<ButtonScaler>();
    return button;
}

void BuildRareRelicPopup(GameObject& root) {
    Halvek::UIManager::CanvasManager::SetFullRect(&root);
    UiStyle style;
    style.font = Font::Default();
    style.panel = Art("panel");
    style.textColor = {0.30f, 0.22f, 0.36f, 1.0f};

    Image* dim = UiFactory::CreateImage(root.transform(), "Dim", {100, 100}, nullptr,
                                        {0.05f, 0.06f, 0.14f, 0.72f});
    Halvek::UIManager::CanvasManager::SetFullRect(dim->gameObject());

    // The item preview's model stands here, out of the interface's way (previews only).
    Transform* itemPos = GameObject::Create("ItemPos", root.transform())->transform();
    // At 30 degrees a second about Y, whatever stands under ItemPos turns once in 12 seconds.
    itemPos->gameObject()->AddComponent<SlowSpin>()->degreesPerSecond = {0.0f, 30.0f, 0.0f};

    // AddPopupAnimation looks this child up by the name Content, and the clips scale it. Dim,
    // ItemPos and the blocker lie outside it, so the pop does not scale them.
    RectTransform* content = Rt(UiFactory::CreateElement(root.transform(), "Content", {940, 1300}));
    content->SetAnchoredPosition({0, 60});

    Image* rays = UiFactory::CreateImage(content, "Rays", {1000, 1000}, Art("light_ray"),
                                         {1.0f, 0.86f, 0.42f, 0.85f});
    // The rays are only decoration and wider than Content (1000 to 940), so they must not take
    // presses.
    rays->SetRaycastTarget(false);
    Rt(rays)->SetAnchoredPosition({0, 150});
    rays->gameObject()->AddComponent<SlowSpin>();

    Image* ribbon = UiFactory::CreateImage(content, "Header", {820, 170}, Art("panel_header"),
                                           {1.0f, 0.74f, 0.28f, 1.0f});
    if (ribbon->sprite()) {
        ribbon->SetType(ImageType::Sliced);
    }
    // Content reaches 650 above its middle; the ribbon, 170 tall, spans 525 to 695 and so stands
    // 45 above that edge.
    Rt(ribbon)->SetAnchoredPosition({0, 610});
    Text* title = UiFactory::CreateText(ribbon->transform(), "Title", kTitle, {780, 150}, style);
    title->SetFontSize(80);
    PopupKit::Translate(title);
    title->SetColor(glm::vec4(1.0f));
    title->SetAlignment(TextAnchor::MiddleCenter);
    title->gameObject()->AddComponent<Shadow>()->SetEffectDistance({0.0f, -5.0f});

    RectTransform* view = UiFactory::CreateElement(content, "ItemView", {660, 660});
    view->SetAnchoredPosition({0, 175});
    // No target is set here; RareRelicPopup gets the preview through itemPreview and the model's
    // place through itemPos.
    auto* preview = view->gameObject()->AddComponent<PreviewImage>();
    preview->viewDirection = glm::vec3(0.0f, -0.25f, 1.0f);
    preview->margin = 1.05f;

    Image* plate = UiFactory::CreateImage(content, "NamePlate", {720, 110}, Art("panel"),
                                          {1.0f, 1.0f, 1.0f, 0.95f});
    if (plate->sprite()) {
        plate->SetType(ImageType::Sliced);
    }
    Rt(plate)->SetAnchoredPosition({0, -290});
    Text* name = UiFactory::CreateText(plate->transform(), "Name", "", {680, 100}, style);
    name->SetFontSize(56);
    name->SetAlignment(TextAnchor::MiddleCenter);

    // At 380 wide and 205 to either side of the middle, the two buttons leave a gap of 30.
    Button* collect = AddButton(content, "Collect", kCollect, "button_green", {-205, -470}, style);
    Button* auction = AddButton(content, "Auction", kAuction, "button_yellow", {205, -470}, style);

    // Made last, to lie over the content, and not hidden here: AddPopupAnimation does that.
    Image* blocker = UiFactory::CreateImage(root.transform(), "BlockClick", {100, 100}, nullptr,
                                            glm::vec4(0.0f));
    Halvek::UIManager::CanvasManager::SetFullRect(blocker->gameObject());

    PopupAnimatorController* animation = AddPopupAnimation(root, blocker->gameObject());
    auto* popup = root.AddComponent<RareRelicPopup>();
    popup->uiType = eUIType::Popup;
    popup->itemPos = itemPos;
    popup->collectButton = collect;
    popup->auctionButton = auction;
    popup->popupAnimatorController = animation;
    popup->itemPreview = preview;
    popup->itemName = name;
    collect->onClick.Add(Action::Bind(popup, &RareRelicPopup::CollectClick));
    auction->onClick.Add(Action::Bind(popup, &RareRelicPopup::AuctionClick));
}

}  // namespace

std::shared_ptr<Prefab> MakeRareRelicPopupTemplate() {
    auto prefab = std::make_shared<Prefab>();
    prefab->name = "RareRelicPopup";
    prefab->build = BuildRareRelicPopup;
    // The root needs a RectTransform from the start, because the build function begins by
    // stretching it as an interface element.
    prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
    return prefab;
}

}  // namespace Content
