/*
 * Builds the gift box screen and wraps it in a prefab that the caller receives and registers or
 * keeps. The root is see-through, and the title, hint and two buttons lie over a layer with one
 * hidden picture per gun skin. The GiftBoxPopup component gets those pictures, the buttons and the
 * popup animation. Clicks are bound here, straight to the component's methods.
 */
#include "content/canvas/GiftBoxPopupLayout.h"

#include <string>

#include "content/canvas/PopupAnimation.h"
#include "content/canvas/PopupKit.h"
#include "content/props/PropModels.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/rewards/GiftBoxPopup.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace PopupKit;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The screen's texts: keys of the string tables (content/strings/<code>.json).
constexpr const char* kTitle = "gift.title";
constexpr const char* kHint = "gift.hint";
constexpr const char* kOpen = "gift.open";
constexpr const char* kCollect = "common.collect";

// The gun of skin `id` turning over golden rays (hidden until granted).
GameObject* GunPicture(Transform* parent, int id) {
    // The children are drawn in order of creation: shade, then turning rays, then the gun. Hiding
    // the parent hides the set together.
    RectTransform* picture =
        UiFactory::CreateElement(parent, "Gun" + std::to_string(id), {900, 900});
    picture->SetAnchoredPosition({0, 60});
    // The room dims behind the gun.
    Image* shade = Picture(picture, "Shade", {1080, 2400}, "", {0.05f, 0.06f, 0.14f, 0.75f});
    // Cancels the parent's rise of 60, so the shade is centred on the guns' layer. At 2400 units
    // it is taller than the 1920-unit content.
    Rt(shade)->SetAnchoredPosition({0, -60});
    Image* rays = Picture(picture, "Rays", {1150, 1150}, "light_ray", {1.0f, 0.88f, 0.45f, 0.8f});
    rays->gameObject()->AddComponent<Spin>();
    GunPreview(picture, id, {760, 620});
    picture->gameObject()->SetActive(false);
    return picture->gameObject();
}

void BuildGiftBoxPopup(GameObject& root) {
    Halvek::UIManager::CanvasManager::SetFullRect(&root);
    // Clear, so the box shows through; the presses on it reach the popup (and the box).
    Dim(root, 0.0f);

    RectTransform* content = UiFactory::CreateElement(root.transform(), "Content", {1080, 1920});
    // Under the title: the gun shown when the box is open.
    RectTransform* guns = UiFactory::CreateElement(content, "Guns", {1080, 1000});
    std::vector<Ref<GameObject>> listGun;
    // The position in the list is the skin's id, so the pictures must be added in id order without
    // gaps.
    for (int id = 0; id < kGunSkinCount; ++id) {
        listGun.emplace_back(GunPicture(guns, id));
    }

    Image* ribbon =
        Picture(content, "Header", {900, 180}, "panel_header", {0.96f, 0.42f, 0.55f, 1.0f});
    // Slicing needs a sprite; without one the header stays a plain coloured rectangle.
    if (ribbon->sprite()) {
        ribbon->SetType(ImageType::Sliced);
    }
    Rt(ribbon)->SetAnchoredPosition({0, 700});
    Label(ribbon->transform(), "Title", kTitle, {860, 160}, 76, kWhite, true);
    Text* hint = Label(content, "Hint", kHint, {900, 90}, 50, kWhite, true);
    Rt(hint)->SetAnchoredPosition({0, 560});

    // Open and Collect share one place and size because they belong to different steps. Collect is
    // the later sibling, so it lies on top while both are active.
    Button* open = ChunkyButton(content, "Open", kOpen, "button_green", {520, 170}, {0, -620}, 64);
    Button* collect =
        ChunkyButton(content, "Collect", kCollect, "button_green", {520, 170}, {0, -620}, 64);

    // Created after the content so that it covers the buttons, then handed to the popup animation.
    GameObject* blocker = Blocker(root);
    PopupAnimatorController* animation = AddPopupAnimation(root, blocker);

    auto* popup = root.AddComponent<GiftBoxPopup>();
    popup->uiType = eUIType::Popup;
    popup->openButton = open;
    popup->collectButton = collect;
    // The list is moved, so the local one must not be used after this line.
    popup->listGun = std::move(listGun);
    popup->popupAnimatorController = animation;
    // The handlers are bound to the component's address, which is why the component is added
    // first. The buttons live under the same root as the popup.
    open->onClick.Add(Action::Bind(popup, &GiftBoxPopup::OpenClick));
    collect->onClick.Add(Action::Bind(popup, &GiftBoxPopup::CollectClick));
}

}  // namespace

std::shared_ptr<Prefab> MakeGiftBoxPopupTemplate() {
    auto prefab = std::make_shared<Prefab>();
    prefab->name = "GiftBoxPopup";
    prefab->build = BuildGiftBoxPopup;
    // Gives the instance a RectTransform as its root transform, which the full-rect call at the
    // start of the builder works on.
    prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
    return prefab;
}

}  // namespace Content
