/*
 * Builds the skin shop popup: three tabs, each with its own grid of tiles, in one panel. Tabs,
 * grids, item lists and model names are all matched by one number, the value of SkinShopType, so
 * their order has to stay the same everywhere. The menu component is created first, since each
 * tile keeps a pointer to it, and it then collects the tabs, grids and tiles as they are made. A
 * tile wires its own clicks to its SkinShopItem and hands it the means to create the model for its
 * preview.
 */
#include "content/canvas/SkinShopLayout.h"

#include <string>

#include "content/canvas/PopupKit.h"
#include "content/effects/RewardEffectsContent.h"
#include "content/props/PropModels.h"
#include "content/scenes/LevelSetParts.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Canvas/CanvasManager.h"
#include "game/ads/CanvasDetechBanner.h"
#include "game/rewards/AndroidBackButton.h"
#include "game/rewards/ShopSkinMenu.h"
#include "game/rewards/SkinShopItem.h"
#include "game/rewards/TabObjectUI.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace PopupKit;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.30f, 0.22f, 0.36f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.72f, 0.15f, 1.0f};
// Six tiles make three rows of two. The lowest row ends at -690 in a panel whose edge is at -740,
// so there is no space for a fourth row.
constexpr int kTilesPerTab = 6;
constexpr float kBannerHeight = 180.0f;
// Each tile's preview renders its own layer (the grids are shown one at a time).
constexpr int kFirstPreviewLayer = 22;

// The screen's texts: keys of the string tables (content/strings/<code>.json).
constexpr const char* kTitle = "shop.title";
constexpr const char* kFree = "common.free";
constexpr const char* kSelected = "shop.selected";
constexpr const char* kTabNames[3] = {"GUN", "KNIFE", "HAMMER"};  // the tabs' object names
// This array, like the names above and the prefixes below, is indexed by SkinShopType, so a new
// kind needs an entry in each.
constexpr const char* kTabIcons[3] = {"water_gun", "knife", "hammer"};
constexpr const char* kPropKinds[3] = {"gun_", "knife_", "hammer_"};

// Joins the kind's prefix and the id into a prop key: the kind with value 1 and id 3 give
// "knife_3". At 35 degrees a second the model takes a little over 10 seconds for a full turn.
GameObject* MakeModel(Transform* parent, SkinShopType kind, int id) {
    const std::string key = kPropKinds[static_cast<int>(kind)] + std::to_string(id);
    GameObject* model = LevelSetParts::AddProp("Model", key, parent, false);
    model->AddComponent<Spin>()->degreesPerSecond = {0.0f, 35.0f, 0.0f};
    return model;
}

// Places the tile by its index in two columns: index 3 is odd, so x is 215, and 3 / 2 = 1 row down
// gives y = 340 - 375 = -35. The glow is a child of the grid and not of the tile, made first so
// that it lies behind, and it reaches 18 units past the tile on every side.
SkinShopItem* BuildTile(Transform* grid, ShopSkinMenu* menu, int index) {
    const glm::vec2 at{(index % 2 == 0 ? -215.0f : 215.0f), 340.0f - (index / 2) * 375.0f};
    // The pick's glow behind the tile (collapsed unless it is the pick).
    Image* frame = Picture(grid, ("Frame" + std::to_string(index)).c_str(), {436, 406},
                           "tile_selected", {0.35f, 0.8f, 0.4f, 1.0f});
    if (frame->sprite()) {
        frame->SetType(ImageType::Sliced);
    }
    Rt(frame)->SetAnchoredPosition(at);
    frame->transform()->SetLocalScale(glm::vec3(0.0f));
    Image* tile = Picture(grid, ("Tile" + std::to_string(index)).c_str(), {400, 370}, "tile",
                          {0.95f, 0.94f, 1.0f, 1.0f});
    // The tile's picture is the touch area of the select button added below.
    tile->SetRaycastTarget(true);
    if (tile->sprite()) {
        tile->SetType(ImageType::Sliced);
    }
    Rt(tile)->SetAnchoredPosition(at);
    auto* select = tile->gameObject()->AddComponent<Button>();
    select->SetTransition(Transition::None);

    RectTransform* view = UiFactory::CreateElement(tile->transform(), "View", {330, 250});
    view->SetAnchoredPosition({0, 30});
    auto* preview = view->gameObject()->AddComponent<PreviewImage>();
    preview->viewDirection = glm::vec3(-0.55f, -0.25f, 1.0f);
    preview->margin = 1.05f;
    // Tiles 0 to 5 use layers 22 to 27. Tiles with the same index in different tabs share a layer,
    // which works only while a single grid is active.
    preview->SetLayer(kFirstPreviewLayer + index);
    Image* picture = Picture(tile->transform(), "Picture", {10, 10}, "skin", kWhite);
    picture->gameObject()->SetActive(false);

    Image* lock = Picture(tile->transform(), "Lock", {80, 80}, "lock", {0.5f, 0.45f, 0.6f, 1.0f});
    if (lock->sprite()) {
        lock->SetColor(kWhite);
    }
    Rt(lock)->SetAnchoredPosition({150, 140});
    RectTransform* selectedMark = UiFactory::CreateElement(tile->transform(), "Pick", {360, 80});
    selectedMark->SetAnchoredPosition({0, -135});
    Text* selected =
        Label(selectedMark, "Selected", kSelected, {360, 70}, 44, {0.25f, 0.65f, 0.3f, 1.0f});

    // Takes nearly the same place as the "Pick" caption above, so a tile should show one of the
    // two at a time.
    RectTransform* buttons = UiFactory::CreateElement(tile->transform(), "Buy", {360, 110});
    buttons->SetAnchoredPosition({0, -130});
    Button* coinBtn = ChunkyButton(buttons, "Coin", "", "button_green", {300, 100}, {0, 0}, 44);
    Image* coin = Picture(coinBtn->transform(), "Coin", {60, 60}, "coin", kGold);
    if (coin->sprite()) {
        coin->SetColor(kWhite);
    }
    Rt(coin)->SetAnchoredPosition({-90, 4});
    Text* price = Label(coinBtn->transform(), "Price", "0", {180, 90}, 46, kWhite, true);
    Rt(price)->SetAnchoredPosition({30, 4});
    // Lies exactly over the coin button, so the tile reads properly only with one of the pair
    // active.
    Button* adBtn = ChunkyButton(buttons, "Ad", "", "button_yellow", {300, 100}, {0, 0}, 44,
                                 {0.98f, 0.78f, 0.25f, 1.0f});
    Image* video = Picture(adBtn->transform(), "AdIcon", {70, 70}, "ad_video", kWhite);
    Rt(video)->SetAnchoredPosition({-80, 4});
    // "FREE" for one ad; the ads watched of those needed for more.
    Text* adsProgress = Label(adBtn->transform(), "Free", kFree, {160, 90}, 44, kWhite, true);
    adsProgress->transform()->SetLocalPosition({40, 4, 0});

    auto* item = tile->gameObject()->AddComponent<SkinShopItem>();
    item->shopSkinMenu = menu;
    item->playerImg = picture;
    item->lockObject = lock->gameObject();
    // Despite the field's name this is the "Pick" caption's holder; the glow behind the tile goes
    // into `frameRect` below.
    item->frameImage = selectedMark->gameObject();
    item->frameRect = Rt(frame);
    item->selectedTxt = selected;
    item->listBtnParent = buttons->gameObject();
    item->buyCoinBtn = coinBtn;
    item->buyAdsBtn = adBtn;
    item->prizeTxt = price;
    item->adsProgressTxt = adsProgress;
    item->selectButton = select;
    item->preview = preview;
    item->previewParent = Ref<Transform>(view);
    // Only the function is stored, and no model is made while the shop is being built.
    item->modelFactory = MakeModel;
    // A lambda is used because ItemClick takes an argument, unlike the two handlers bound below.
    // The captured pointer is to a component on the button's own object, so the two share a
    // lifetime.
    select->onClick.Add([item] { item->ItemClick(true); });
    coinBtn->onClick.Add(Action::Bind(item, &SkinShopItem::PressedCoinBtn));
    adBtn->onClick.Add(Action::Bind(item, &SkinShopItem::PressedAdsBtn));
    return item;
}

TabObjectUI* BuildTab(Transform* parent, int index) {
    RectTransform* tab = UiFactory::CreateElement(parent, kTabNames[index], {280, 150});
    // Centres the three tabs around the middle one: -290, 0 and 290, with gaps of 10 between their
    // 280 widths.
    tab->SetAnchoredPosition({(index - 1) * 290.0f, 0});
    auto* button = tab->gameObject()->AddComponent<Button>();
    button->SetTransition(Transition::None);
    Image* on = Picture(tab, "Selected", {280, 150}, "tab", {0.55f, 0.45f, 0.95f, 1});
    Image* off = Picture(tab, "Unselected", {280, 130}, "tab_inactive", {0.8f, 0.78f, 0.9f, 1});
    // This look is 20 shorter than the selected one; lowering it by 10 keeps their bottom edges
    // level at -75.
    Rt(off)->SetAnchoredPosition({0, -10});
    for (Image* image : {on, off}) {
        if (image->sprite()) {
            image->SetType(ImageType::Sliced);
        }
    }
    // Either look takes the press while shown.
    on->SetRaycastTarget(true);
    off->SetRaycastTarget(true);
    Image* icon = Picture(tab, "Icon", {110, 110}, kTabIcons[index], kWhite);
    icon->SetPreserveAspect(true);
    auto* ui = tab->gameObject()->AddComponent<TabObjectUI>();
    // Both looks are left active here, and TabObjectUI receives them as a pair to switch between.
    ui->selectedObj = on->gameObject();
    ui->unselectedObj = off->gameObject();
    ui->tabButton = button;
    ui->skinShopType = static_cast<SkinShopType>(index);
    return ui;
}

void BuildSkinShop(GameObject& root) {
    Halvek::UIManager::CanvasManager::SetFullRect(&root);
    Dim(root, 0.78f);
    // The panel sits between the currency bar and the bottom banner: while the banner is up the
    // holder gives up its height (180 of these units: the banner's 90 of the ads canvas's 960).
    RectTransform* holder = UiFactory::CreateElement(root.transform(), "Content", {1080, 1920});
    holder->Stretch();
    holder->gameObject()->AddComponent<CanvasDetechBanner>()->bottom = kBannerHeight;
    RectTransform* panel =
        Panel(holder, {1000, 1480}, {0, -100}, kTitle, {0.55f, 0.45f, 0.95f, 1.0f});

    // Has to exist before the loop below, because the tiles take its pointer and the lists being
    // filled are its own.
    auto* menu = root.AddComponent<ShopSkinMenu>();
    menu->uiType = eUIType::Popup;
    menu->popup = holder->gameObject();

    RectTransform* tabs = UiFactory::CreateElement(panel, "Tabs", {900, 150});
    tabs->SetAnchoredPosition({0, 530});
    for (int kind = 0; kind < 3; ++kind) {
        menu->tabObjects[static_cast<std::size_t>(kind)] = BuildTab(tabs, kind);
        RectTransform* grid =
            UiFactory::CreateElement(panel, std::string(kTabNames[kind]) + "Grid", {900, 1200});
        grid->SetAnchoredPosition({0, -95});
        menu->contents[static_cast<std::size_t>(kind)] = grid->gameObject();
        // Must stay a reference: the tiles are added directly to the menu's list, and a copy would
        // leave the menu without them.
        std::vector<Ref<SkinShopItem>>& items = menu->Items(static_cast<SkinShopType>(kind));
        for (int i = 0; i < kTilesPerTab; ++i) {
            items.emplace_back(BuildTile(grid, menu, i));
        }
        // Only the first grid starts active, in keeping with the preview layers the grids share.
        grid->gameObject()->SetActive(kind == 0);
    }

    Button* close = ChunkyButton(panel, "Close", "", "button_round", {120, 120}, {450, 700}, 40,
                                 {0.9f, 0.35f, 0.35f, 1.0f});
    Picture(close->transform(), "X", {70, 70}, "close_x", kWhite);
    close->gameObject()->AddComponent<AndroidBackButton>();
    menu->closeButton = close;
    // Attached through the root and not the holder, so it does not shrink with the holder when the
    // banner is up. Being made last, it comes after the dim and the panel.
    BuildCurrencyBar(SafeContent(root));
}

}  // namespace

// Returns a recipe and not a finished popup: BuildSkinShop runs on whatever root it is later
// given, and the transform factory provides the RectTransform that root needs.
std::shared_ptr<Prefab> MakeSkinShopTemplate() {
    auto prefab = std::make_shared<Prefab>();
    prefab->name = "SkinPopup";
    prefab->build = BuildSkinShop;
    prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
    return prefab;
}

}  // namespace Content
