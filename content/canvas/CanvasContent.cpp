/*
 * Ties the game's screens to the registry that opens them. RegisterCanvasContent stores a template
 * under each path, and GameCanvasPrefTable maps screen names to a layer type and one of those
 * paths, so a new screen needs an entry in both. BuildCanvasManager creates the canvas that hosts
 * the screens and gives its manager an empty set of direct references, which leaves the lookups to
 * the table. The plain template popup is also defined here and shows the usual open and close
 * sequence.
 */
#include "content/canvas/CanvasContent.h"

#include "content/canvas/AuctionPopupLayout.h"
#include "content/canvas/DailyRewardPopupLayout.h"
#include "content/canvas/GameplayMenuContent.h"
#include "content/canvas/GiftBoxPopupLayout.h"
#include "content/canvas/PopupAnimation.h"
#include "content/canvas/PopupKit.h"
#include "content/canvas/RareRelicPopupLayout.h"
#include "content/canvas/RewardPopupLayouts.h"
#include "content/canvas/SettingPopupLayout.h"
#include "content/canvas/SkinShopLayout.h"
#include "content/canvas/SpinPopupLayout.h"
#include "content/canvas/VictoryPopupLayout.h"
#include "content/home/HomeScreens.h"
#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Core/World.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/Font.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/SafeArea.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Canvas/BaseUI.h"
#include "game/Canvas/ButtonScaler.h"
#include "game/Canvas/CanvasFollowDevice.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using Halvek::UIManager::BaseUI;
using Halvek::UIManager::CanvasManager;
using Halvek::UIManager::CanvasPrefAssets;
using Halvek::UIManager::CanvasPrefTable;

constexpr const char* kTemplatePath = "UI/Template";

// The screen's texts: keys of the string tables (content/strings/<code>.json).
constexpr const char* kTemplateTitle = "template.title";
constexpr const char* kOk = "common.ok";

// The cast is unchecked, so the object must have been created with a RectTransform, as the
// interface factory's objects are.
RectTransform* Rt(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}

// The plain popup every other popup starts from: a dimmed backdrop, a panel with a title and a
// close button, the shared pop-in / pop-out animation, and hiding when the close clip ends.
class TemplatePopup : public BaseUI {
public:
    // Set by BuildTemplatePopup after the component is added. While it is empty, the popup opens
    // and closes without animation.
    Ref<PopupAnimatorController> popupAnimator;

    // With an animator this merely starts the close clip; the screen is popped later, when the
    // clip raises its end event. Without one no event would come, so it pops at once.
    void Close() {
        if (PopupAnimatorController* popup = popupAnimator.Get()) {
            popup->CloseAnimator();
        } else {
            Pop();
        }
    }

protected:
    // Runs after the build step has filled in popupAnimator; if it ran earlier, the handler would
    // not be attached and an animated close would never reach Pop.
    void Awake() override {
        if (PopupAnimatorController* popup = popupAnimator.Get()) {
            if (auto* animator = popup->animator.Get()) {
                // The handler is found by this text, so it must match the event name in the close
                // clip exactly.
                animator->AddEventHandler(
                    "EventEndAnimClosePopup",
                    Action::Bind(this, &TemplatePopup::EventEndAnimClosePopup));
            }
        }
    }
    // The opening animation plays each time the screen is enabled, not just the first time, so a
    // reused popup pops in again.
    void OnEnable() override {
        if (PopupAnimatorController* popup = popupAnimator.Get()) {
            popup->OpenAnimator();
        }
    }

private:
    void EventEndAnimClosePopup() { Pop(); }
};

void BuildTemplatePopup(GameObject& root) {
    CanvasManager::SetFullRect(&root);
    UiStyle style;
    style.font = Font::Default();
    style.pixelsPerUnit = 1.0f;
    style.panel = SpriteLibrary::Get("panel");
    style.button = SpriteLibrary::Get("button_green");
    // White leaves the green button sprite in its own colours instead of tinting it.
    style.buttonColor = glm::vec4(1.0f);

    // The 100 by 100 size is a placeholder, as SetFullRect on the next step makes the backdrop
    // cover the root.
    Image* dim = UiFactory::CreateImage(root.transform(), "Dim", {100, 100}, nullptr,
                                        {0.05f, 0.08f, 0.16f, 0.55f});
    CanvasManager::SetFullRect(dim->gameObject());

    RectTransform* content =
        Rt(UiFactory::CreatePanel(root.transform(), "Content", {860, 700}, style)->gameObject());
    // Slicing is set only when the panel has an image with a sprite; otherwise it stays a flat
    // box.
    if (auto* panel = content->gameObject()->GetComponent<Image>(); panel && panel->sprite()) {
        panel->SetType(ImageType::Sliced);
    }
    Text* title = UiFactory::CreateText(content, "Title", kTemplateTitle, {700, 120}, style);
    title->SetFontSize(64);
    // The text was created holding its string key, and this call, given no key of its own, works
    // from that content. It must therefore come after the text is set.
    PopupKit::Translate(title);
    title->SetAlignment(TextAnchor::MiddleCenter);
    Rt(title->gameObject())->SetAnchoredPosition({0, 200});

    Button* close = UiFactory::CreateButton(content, "Close", kOk, {360, 140}, style);
    // The factory's caption is looked up by its child name; if there is no such child, the button
    // is simply left untranslated.
    if (Transform* caption = close->transform()->Find("Text")) {
        PopupKit::Translate(caption->gameObject()->GetComponent<Text>());
    }
    close->SetTransition(Transition::None);
    Rt(close->gameObject())->SetAnchoredPosition({0, -200});
    close->gameObject()->AddComponent<ButtonScaler>();

    // Invisible, with zero alpha, but as large as the screen. It is handed to the popup animation,
    // which controls when it blocks clicks.
    Image* blocker = UiFactory::CreateImage(root.transform(), "BlockClick", {100, 100}, nullptr,
                                            glm::vec4(0.0f));
    CanvasManager::SetFullRect(blocker->gameObject());

    // The animation is added before the screen component, because the screen needs a reference to
    // its controller.
    PopupAnimatorController* popup = AddPopupAnimation(root, blocker->gameObject());
    auto* screen = root.AddComponent<TemplatePopup>();
    screen->uiType = eUIType::Popup;
    screen->popupAnimator = Ref<PopupAnimatorController>(popup);
    close->onClick.Add(Action::Bind(screen, &TemplatePopup::Close));
}

}  // namespace

void RegisterCanvasContent() {
    auto templatePopup = std::make_shared<Prefab>();
    templatePopup->name = "Template";
    templatePopup->build = BuildTemplatePopup;
    templatePopup->makeTransform = [] { return std::make_unique<RectTransform>(); };
    Resources::Register<Prefab>(kTemplatePath, std::move(templatePopup));
    RegisterGameplayMenuTemplate();
    Resources::Register<Prefab>(kRareRelicPopupPath, MakeRareRelicPopupTemplate());
    Resources::Register<Prefab>(kVictoryPopupPath, MakeVictoryPopupTemplate());
    Resources::Register<Prefab>(kGiftBoxPopupPath, MakeGiftBoxPopupTemplate());
    // Registers the home screens' templates; AddHomeScreens adds the matching rows to the table,
    // so these two calls belong together.
    RegisterHomeScreens();
    Resources::Register<Prefab>(kRewardPopupPath, MakeRewardPopupTemplate());
    Resources::Register<Prefab>(kMoreCoinPopupPath, MakeMoreCoinPopupTemplate());
    Resources::Register<Prefab>(kBreakAdsPopupPath, MakeBreakAdsPopupTemplate());
    Resources::Register<Prefab>(kSpinPopupPath, MakeSpinPopupTemplate());
    Resources::Register<Prefab>(kAuctionPopupPath, MakeAuctionPopupTemplate());
    Resources::Register<Prefab>(kDailyRewardPopupPath, MakeDailyRewardPopupTemplate());
    Resources::Register<Prefab>(kSettingPopupPath, MakeSettingPopupTemplate());
    Resources::Register<Prefab>(kSkinShopPath, MakeSkinShopTemplate());
    // The table is built when first loaded. The cast drops a const that was added only by the
    // return type: the object itself was created as non-const, so this is well defined.
    Resources::RegisterLazy<CanvasPrefTable>(CanvasPrefTable::kResourcePath, [] {
        return std::const_pointer_cast<CanvasPrefTable>(GameCanvasPrefTable());
    });
}

std::shared_ptr<const CanvasPrefAssets> GamePlayCanvasPrefAssets() {
    // Every screen built so far is light enough to be found in the table on first use.
    return std::make_shared<const CanvasPrefAssets>();
}

std::shared_ptr<const CanvasPrefTable> GameCanvasPrefTable() {
    // The key must be the screen's eUIName value name, which can differ from the name in the path
    // constant: "WinPopup" leads to the victory template and "SkinPopup" to the skin shop.
    auto table = std::make_shared<CanvasPrefTable>();
    table->Serializers.push_back({"Template", {eUIType::Popup, kTemplatePath}});
    table->Serializers.push_back({"GameplayMenu", {eUIType::Menu, kGameplayMenuPath}});
    table->Serializers.push_back({"RareRelicPopup", {eUIType::Popup, kRareRelicPopupPath}});
    table->Serializers.push_back({"WinPopup", {eUIType::Popup, kVictoryPopupPath}});
    table->Serializers.push_back({"GiftBoxPopup", {eUIType::Popup, kGiftBoxPopupPath}});
    AddHomeScreens(*table);
    table->Serializers.push_back({"RewardPopup", {eUIType::Popup, kRewardPopupPath}});
    table->Serializers.push_back({"MoreCoin", {eUIType::Popup, kMoreCoinPopupPath}});
    table->Serializers.push_back({"BreakAdsPopup", {eUIType::Popup, kBreakAdsPopupPath}});
    table->Serializers.push_back({"SpinPopup", {eUIType::Popup, kSpinPopupPath}});
    table->Serializers.push_back({"DailyRewardPopup", {eUIType::Popup, kDailyRewardPopupPath}});
    table->Serializers.push_back({"Setting", {eUIType::Popup, kSettingPopupPath}});
    table->Serializers.push_back({"SkinPopup", {eUIType::Popup, kSkinShopPath}});
    table->Serializers.push_back({"AuctionPopup", {eUIType::Popup, kAuctionPopupPath}});
    return table;
}

// The ratio is long side over short side whichever way the label is written, so "9:18" has 2.0.
// The third value is 2.8125 times the ratio: 16/9 gives 5.0 and 2.0 gives 5.625, stored as 5.63.
// The angle scales by its half-angle's tangent: 40 degrees at 16/9 becomes about 44.5 at 2.0.
std::vector<ResolutionInfor> GameResolutions() {
    // A fixed horizontal view: the vertical angle (and orthographic size) grows with the screen's
    // long side over its short side. Tablets match the canvas height, phones its width.
    return {
        {"4:3", 4.0f / 3.0f, 3.75f, 30.6f, 1.0f},     {"3:2", 1.5f, 4.22f, 34.2f, 1.0f},
        {"16:10", 1.6f, 4.5f, 36.3f, 1.0f},           {"9:16", 16.0f / 9.0f, 5.0f, 40.0f, 0.0f},
        {"9:18", 2.0f, 5.63f, 44.5f, 0.0f},           {"9:19", 19.0f / 9.0f, 5.94f, 46.7f, 0.0f},
        {"9:19.5", 19.5f / 9.0f, 6.09f, 47.8f, 0.0f}, {"9:20", 20.0f / 9.0f, 6.25f, 48.9f, 0.0f},
        {"9:21", 21.0f / 9.0f, 6.56f, 51.0f, 0.0f},
    };
}

CanvasManager* BuildCanvasManager(Transform* parent, std::vector<eUIName> startMenu) {
    World::BuildScope scope(World::Current());
    GameObject* canvasObject = UiFactory::CreateCanvas("Canvas", {1080, 1920}, 0.0f, 0);
    if (parent) {
        canvasObject->transform()->SetParent(parent, false);
    }
    // Created with a RectTransform from the start, since it is stretched to the full canvas before
    // SafeArea is added.
    GameObject* safe = GameObject::Create<RectTransform>("SafeArea", canvasObject->transform());
    CanvasManager::SetFullRect(safe);
    safe->AddComponent<SafeArea>();

    auto* follow = canvasObject->AddComponent<CanvasFollowDevice>();
    follow->changeCamSize = true;
    follow->Resolutions = GameResolutions();

    auto* manager = canvasObject->AddComponent<CanvasManager>();
    // The set is empty, so screens come from the table; RegisterCanvasContent must have run before
    // the first one is opened.
    manager->Serializers = GamePlayCanvasPrefAssets();
    manager->startMenu = std::move(startMenu);
    return manager;
}

}  // namespace Content
