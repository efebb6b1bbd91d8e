/*
 * Builds the widget trees of five collection popups in code and wraps each builder in a Prefab. A
 * builder takes the bare root object, lays out pictures, labels and buttons with the PopupKit
 * helpers, then adds the popup's game component to the root and hands it pointers to the widgets
 * it needs. What a tap does is left to those components, as no click is wired here. Four of the
 * popups also get the shared popup animation with a blocker of its own; the collection screen over
 * the rooms goes without it. Room colours, icons and names come from one small table that the
 * cards and the picker share.
 */
#include "content/home/CollectionScreensLayout.h"

#include "content/home/HomeRooms.h"

#include <string>

#include "content/canvas/PopupAnimation.h"
#include "content/canvas/PopupKit.h"
#include "content/effects/RewardEffectsContent.h"
#include "content/home/HomeRooms.h"
#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/LayoutGroup.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ScrollPager.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/home/CollectionPickPopup.h"
#include "game/home/CollectionPopup.h"
#include "game/home/CurrencyManager.h"
#include "game/home/HandTutController.h"
#include "game/home/ItemCollectionPopup.h"
#include "game/home/MoreSlotPopup.h"
#include "game/home/NewRoomPopup.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace PopupKit;
using Halvek::UIManager::CanvasManager;

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kInk{0.30f, 0.22f, 0.36f, 1.0f};
constexpr glm::vec4 kNavy{0.16f, 0.22f, 0.42f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.78f, 0.25f, 1.0f};

// The screens' texts: keys of the string tables (content/strings/<code>.json).
constexpr const char* kNoelRoom = "collection.noel_room";
constexpr const char* kModernRoom = "collection.modern_room";
constexpr const char* kReachLevel = "collection.reach_level";
constexpr const char* kViewCollection = "collection.view_collection";
constexpr const char* kNextLevel = "collection.next_level";
constexpr const char* kSwipe = "collection.swipe";
constexpr const char* kChooseRoom = "collection.choose_room";
constexpr const char* kSelect = "common.select";
constexpr const char* kMyCollection = "collection.my_collection";
constexpr const char* kSell = "common.sell";
constexpr const char* kNewCabinet = "collection.new_cabinet";
constexpr const char* kUnlockCabinet = "collection.unlock_cabinet";
constexpr const char* kNewRoom = "collection.new_room";
constexpr const char* kNewRoomInfo = "collection.new_room_info";
constexpr const char* kGreat = "collection.great";

// The look of a room's card: the room's wall colours and an icon.
struct RoomCard {
    const char* name;
    glm::vec4 top, bottom;
    const char* icon;
};
// The order matters: RoomPicture takes row 0 for theme 1 and row 1 for theme 2, the picker makes
// one page per row, and the new-room popup shows row 1. A third row would add a page, but
// RoomPicture would still draw it with row 1's colours until its mapping is widened too.
const RoomCard kRooms[] = {
    {kNoelRoom, {0.93f, 0.45f, 0.42f, 1.0f}, {0.27f, 0.64f, 0.45f, 1.0f}, "gift_box"},
    {kModernRoom, {0.55f, 0.84f, 0.86f, 1.0f}, {0.95f, 0.86f, 0.72f, 1.0f}, "decor"},
};

// Only stores the builder; nothing is laid out until the prefab's build function is run on a root.
// The builder is a plain function pointer, so it can't carry captured state. The transform factory
// gives the root a RectTransform in place of a plain Transform, which the builders rely on when
// they size it as a UI element.
PrefabRef Template(const char* name, void (*build)(GameObject&)) {
    auto prefab = std::make_shared<Prefab>();
    prefab->name = name;
    prefab->build = build;
    prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
    return prefab;
}

// Returns the text it was given, so a Label call can be wrapped in place and its result still
// kept. The width is used on both axes: 3 gives an offset of (3, -3).
Text* Outlined(Text* text, float width = 3.0f) {
    auto* outline = text->gameObject()->AddComponent<Outline>();
    outline->SetEffectColor(kNavy);
    outline->SetEffectDistance({width, -width});
    return text;
}

// The element the shared popup clips animate, over the whole popup.
Transform* Content(GameObject& root) {
    // The size is only a starting value, as SetFullRect then fits the element to its parent. The
    // name is part of the contract with the shared clips, which find the element by it, so it
    // can't be changed here alone.
    RectTransform* content = UiFactory::CreateElement(root.transform(), "Content", {1080, 1920});
    CanvasManager::SetFullRect(content->gameObject());
    return content;
}

// A round close button with the cross.
Button* CloseX(Transform* parent, glm::vec2 position) {
    // The button's own text stays empty because the cross is a picture laid over it. The position
    // counts from the parent's default anchors; a caller that wants a corner sets the anchors and
    // then the position again.
    Button* close = ChunkyButton(parent, "CloseButton", "", "button_red", {120, 120}, position, 40,
                                 {0.95f, 0.4f, 0.4f, 1.0f});
    Picture(close->transform(), "Icon", {70, 70}, "close_x", kWhite);
    return close;
}

// The veil over a room not open yet: dimmed, with the padlock and how to open it.
GameObject* LockVeil(Transform* card, glm::vec2 size) {
    Image* veil = Picture(card, "Lock", size, "panel", {0.2f, 0.2f, 0.3f, 0.72f});
    // Slicing works on a sprite's borders, so the type is changed only when the art was found.
    // With no sprite the image keeps its default type and shows as a plain coloured area. The same
    // test guards the other panels and ribbons below.
    if (veil->sprite()) {
        veil->SetType(ImageType::Sliced);
    }
    // Sized from the veil's height so that it fits any card: a 600 high veil gives a 240 square.
    Image* padlock = Picture(veil->transform(), "Padlock", glm::vec2(size.y * 0.4f), "lock", kGold);
    padlock->SetPreserveAspect(true);
    Outlined(Label(veil->transform(), "Hint", kReachLevel, {size.x, 80}, 44, kWhite), 2.5f);
    // The hint is looked up by the name given in the line before, and the result is used at once,
    // so the two strings must stay equal. At a height of 600 it sits 192 below the middle, clear
    // of the padlock, whose lower edge is at -120.
    Rt(veil->transform()->Find("Hint")->gameObject())->SetAnchoredPosition({0, -size.y * 0.32f});
    // The veil is left active, and its padlock and hint are its children, so switching this one
    // object off uncovers the whole card.
    return veil->gameObject();
}

// A room's card: its colours in two bands, its icon and, when locked, a veil with the padlock.
Image* Card(Transform* parent, const RoomCard& room, glm::vec2 size, GameObject** lock) {
    // The base carries the lower colour, and the wall panel then covers the upper part. For a 700
    // x 620 card the wall is 660 x 341 and is moved up by 124, so it spans -46.5 to 294.5. That
    // leaves a rim of 15.5 at the top and 20 at each side.
    Image* card = Picture(parent, "Card", size, "panel", room.bottom);
    if (card->sprite()) {
        card->SetType(ImageType::Sliced);
    }
    Image* top =
        Picture(card->transform(), "Wall", {size.x - 40, size.y * 0.55f}, "panel", room.top);
    if (top->sprite()) {
        top->SetType(ImageType::Sliced);
    }
    Rt(top)->SetAnchoredPosition({0, size.y * 0.2f});
    Image* icon = Picture(card->transform(), "Icon", glm::vec2(size.y * 0.45f), room.icon, kWhite);
    icon->SetPreserveAspect(true);
    Rt(icon)->SetAnchoredPosition({0, size.y * 0.05f});
    // `lock` is an output: null means that no veil is wanted, and otherwise it receives the veil's
    // object.
    if (lock) {
        *lock = LockVeil(card->transform(), size);
    }
    return card;
}

// A room's picture in its frame: a render of the room's model (built under `modelParent`, on
// its own preview layer) and, when `lock` is asked for, the veil of a room not open yet.
Image* RoomPicture(Transform* parent, Transform* modelParent, int theme, glm::vec2 size,
                   GameObject** lock) {
    // Themes count from 1 while the table counts from 0. Theme 1 and anything below takes row 0,
    // and anything above takes row 1, so an unexpected theme can't index past the table.
    const RoomCard& room = kRooms[theme <= 1 ? 0 : 1];
    Image* frame = Picture(parent, "Card", size, "panel", room.top);
    if (frame->sprite()) {
        frame->SetType(ImageType::Sliced);
    }
    // Taking 36 off both sides leaves an 18 wide border of the frame: a 680 x 600 frame holds a
    // 644 x 564 picture.
    RectTransform* view = UiFactory::CreateElement(frame->transform(), "View", size - 36.0f);
    auto* preview = view->gameObject()->AddComponent<PreviewImage>();
    // Into the room from above its open side, as the decor view sees it, close enough that the
    // walls fill the picture.
    preview->viewDirection = glm::vec3(0.0f, -0.3f, 1.0f);
    preview->fieldOfView = 40.0f;
    preview->margin = 0.44f;
    // The same colour as the frame, so that any part the model doesn't cover blends into the
    // border.
    preview->backgroundColor = room.top;
    // The models of both rooms stand under the same parent, so each theme takes its own layer to
    // keep one room out of the other's picture. `Content::` still means the namespace here
    // although a function Content exists above, because a name before `::` is looked up without
    // regard to functions.
    preview->SetLayer(Content::kRoomPreviewLayer + (theme <= 1 ? 0 : 1));
    preview->SetTarget(Content::BuildRoomModel(theme, modelParent));
    if (lock) {
        *lock = LockVeil(frame->transform(), size);
    }
    return frame;
}

// The hand dragging side to side over the room (the decor hint).
std::shared_ptr<const AnimatorController> HandController() {
    // A static local: the clips and the controller are made on the first call and then shared by
    // each popup built later. It is handed out as const, so one user can't alter it for the
    // others.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto swipe = std::make_shared<AnimationClip>("HandSwipe", true);
        // "Hand" is the name of a child of the object that carries the Animator, so the picture
        // must keep that name. The hand crosses 320 units in 0.8 seconds and returns in another
        // 0.8. The first and last keys are equal, so the repeat doesn't jump.
        swipe->Position("Hand", {{0.0f, glm::vec3(-160.0f, -40.0f, 0.0f)},
                                 {0.8f, glm::vec3(160.0f, -40.0f, 0.0f)},
                                 {1.6f, glm::vec3(-160.0f, -40.0f, 0.0f)}});
        auto drag = std::make_shared<AnimationClip>("HandDrag", true);
        drag->Position("Hand", {{0.0f, glm::vec3(0.0f, -140.0f, 0.0f)},
                                {0.8f, glm::vec3(0.0f, 60.0f, 0.0f)},
                                {1.6f, glm::vec3(0.0f, -140.0f, 0.0f)}});
        auto c = std::make_shared<AnimatorController>("HandTut");
        c->AddBool("dragHorizontal");
        c->AddState("Drag", drag);
        c->AddState("DragHorizontal", swipe);
        // Two opposite conditions on one bool make the state follow it both ways: true leads to
        // the sideways swipe, false back to the vertical drag.
        c->AddTransition("Drag", "DragHorizontal").If("dragHorizontal");
        c->AddTransition("DragHorizontal", "Drag").IfNot("dragHorizontal");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

// The widgets sit inside the safe part of the screen, while the click blocker hangs on the root
// itself so that it covers the whole screen.
void BuildCollectionPopup(GameObject& root) {
    CanvasManager::SetFullRect(&root);
    RectTransform* safe = SafeContent(root);
    RectTransform* content = UiFactory::CreateElement(safe, "Content", {1080, 1920});
    CanvasManager::SetFullRect(content->gameObject());

    Button* close = CloseX(content, {0, 0});
    // The button is made at the centre and then pinned to the top left corner. An anchored
    // position is measured from the anchors, so (100, -300) now means 100 in from the left edge
    // and 300 down from the top, whatever the screen's height.
    Rt(close)->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    Rt(close)->SetAnchoredPosition({100, -300});

    RectTransform* bottom = UiFactory::CreateElement(content, "Bottom", {1080, 420});
    bottom->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    // Measured from the bottom edge. With a centred pivot the 420 high strip spans 120 to 540
    // above it.
    bottom->SetAnchoredPosition({0, 330});
    Button* view = ChunkyButton(bottom, "ViewRoomButton", "", "button_blue", {560, 160}, {-120, 0},
                                50, {0.4f, 0.6f, 0.95f, 1.0f});
    // The caption is a label of its own, and not the button's text, so that it can have an outline
    // and be passed to the popup as viewBtnTxt.
    Text* viewText =
        Outlined(Label(view->transform(), "Caption", kViewCollection, {520, 140}, 50, kWhite));
    // The view button spans -400 to 160 and this one 190 to 350, which leaves a gap of 30 between
    // them.
    Button* pick = ChunkyButton(bottom, "SelectRoomButton", "", "button_yellow", {160, 160},
                                {270, 0}, 40, {0.98f, 0.72f, 0.2f, 1.0f});
    Picture(pick->transform(), "Icon", {110, 110}, "home", kWhite)->SetPreserveAspect(true);
    // Shares the strip's middle with the two buttons above: its -300 to 300 overlaps both. All
    // three are left active here, and the popup component holds the pointers to switch them.
    Button* next = ChunkyButton(bottom, "NextLevelButton", kNextLevel, "button_green", {600, 180},
                                {0, 0}, 70, {0.35f, 0.8f, 0.4f, 1.0f});

    // The decor hint: a hand swiping over the room, and what it means.
    RectTransform* tut = UiFactory::CreateElement(content, "DecorTut", {700, 400});
    tut->SetAnchoredPosition({0, -250});
    Outlined(Label(tut, "Text", kSwipe, {700, 90}, 54, kWhite));
    Rt(tut->Find("Text")->gameObject())->SetAnchoredPosition({0, 150});
    Image* hand = Picture(tut, "Hand", {170, 170}, "hand_pointer", kWhite);
    hand->SetPreserveAspect(true);
    // The Animator goes on the hint's container, not on the hand, because the clips address the
    // hand as a child by name.
    auto* handAnimator = tut->gameObject()->AddComponent<Animator>();
    handAnimator->SetController(HandController());
    auto* handTut = tut->gameObject()->AddComponent<HandTutController>();
    handTut->handTutType = HandTutType::DragHorizontal;
    handTut->animator = handAnimator;

    CurrencyManager* currency = BuildCurrencyBar(safe);
    GameObject* blockClick = Blocker(root, "BlockClick");

    // Added once the widgets exist, so that each pointer below can be filled in one go. A widget
    // that the popup needs has to be assigned here; nothing in this builder finds it by name
    // later.
    auto* popup = root.AddComponent<CollectionPopup>();
    popup->uiType = eUIType::Popup;
    popup->closeButton = close;
    popup->viewRoomButton = view;
    popup->nextLevelButton = next;
    popup->selectRoomButton = pick;
    popup->currency = currency;
    popup->viewBtnTxt = viewText;
    popup->decorTut = tut->gameObject();
    popup->blockClick = blockClick;
}

void BuildCollectionPickPopup(GameObject& root) {
    CanvasManager::SetFullRect(&root);
    Dim(root, 0.6f);
    RectTransform* panel =
        Panel(Content(root), {900, 1100}, {0, 40}, kChooseRoom, {0.55f, 0.45f, 0.95f, 1.0f});
    ScrollRect* pages = UiFactory::CreateScrollView(panel, "Rooms", {780, 640}, Style());
    // Fully transparent, so the scroll view adds no box of its own and the popup's panel shows
    // between the pages.
    pages->GetComponent<Image>()->SetColor(glm::vec4(0.0f));
    pages->SetVertical(false);
    Rt(pages)->SetAnchoredPosition({0, 80});
    RectTransform* strip = pages->content();
    const int count = static_cast<int>(std::size(kRooms));
    // Anchors beyond 1 make the strip as many viewports wide as there are rooms: two rooms over a
    // 780 wide view give 1560. The size delta must stay zero, or it would be added to that width.
    strip->SetAnchors({0, 0}, {static_cast<float>(count), 1});
    // The pivot is at the left edge, so at a scroll position of zero the first page fills the
    // view.
    strip->SetPivot({0, 0.5f});
    strip->SetSizeDelta({0, 0});
    // Shares the strip's width evenly, 1560 over two pages being 780 each. That is why the pages
    // below can be created with no size.
    auto* row = strip->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->childForceExpandWidth = true;
    row->childForceExpandHeight = true;
    std::vector<Ref<GameObject>> locks;
    // The rooms' models stand here, out of the interface's way (previews only).
    Transform* models = GameObject::Create("RoomModels", root.transform())->transform();
    for (int i = 0; i < count; ++i) {
        RectTransform* page =
            UiFactory::CreateElement(strip, "Room" + std::to_string(i + 1), {0, 0});
        GameObject* lock = nullptr;
        RoomPicture(page, models, i + 1, {680, 600}, &lock);
        // One entry per page in page order, so index 0 is the veil of theme 1. RoomPicture has set
        // the pointer by now because it was given an address to write to.
        locks.emplace_back(lock);
    }
    auto* pager = pages->gameObject()->AddComponent<ScrollPager>();
    // Starts with the first room's name, to match the page in view at the start; the popup holds
    // the label to change it.
    Text* roomName = Label(panel, "RoomName", kNoelRoom, {760, 100}, 64, kInk);
    Rt(roomName)->SetAnchoredPosition({0, -300});
    Button* select = ChunkyButton(panel, "SelectButton", kSelect, "button_green", {460, 160},
                                  {0, -450}, 64, {0.35f, 0.8f, 0.4f, 1.0f});
    Button* close = CloseX(panel, {400, 500});
    GameObject* blocker = Blocker(root);
    PopupAnimatorController* animation = AddPopupAnimation(root, blocker);

    auto* popup = root.AddComponent<CollectionPickPopup>();
    popup->uiType = eUIType::Popup;
    popup->popupAnimatorController = animation;
    popup->scroll = pager;
    popup->selectRoomButton = select;
    popup->closeButton = close;
    popup->listLockRoom = locks;
    popup->roomNameTxt = roomName;
}

// Builds the frame for an item without knowing which one: the name is empty, the price is "0" and
// the preview has no target. The popup component receives those widgets and the stand to fill them
// in.
void BuildItemCollectionPopup(GameObject& root) {
    CanvasManager::SetFullRect(&root);
    Dim(root, 0.7f);
    // The preview's model stands here, out of the interface's way (previews only).
    Transform* itemPos = GameObject::Create("ItemPos", root.transform())->transform();
    // The stand turns, not the model, so whatever is put under it turns as well. At 35 degrees a
    // second a full turn takes about 10.3 seconds.
    itemPos->gameObject()->AddComponent<Spin>()->degreesPerSecond = {0.0f, 35.0f, 0.0f};

    RectTransform* panel =
        Panel(Content(root), {900, 1200}, {0, 40}, kMyCollection, {0.36f, 0.62f, 1.0f, 1.0f});
    // Created before the item's view and centred on the same point, so it lies behind. At 860
    // against 620 the rays show all round the item.
    Image* rays = Picture(panel, "Rays", {860, 860}, "light_ray", {1.0f, 0.88f, 0.45f, 0.55f});
    Rt(rays)->SetAnchoredPosition({0, 150});
    rays->gameObject()->AddComponent<Spin>();
    RectTransform* view = UiFactory::CreateElement(panel, "ItemView", {620, 620});
    view->SetAnchoredPosition({0, 150});
    auto* preview = view->gameObject()->AddComponent<PreviewImage>();
    preview->viewDirection = glm::vec3(0.0f, -0.3f, 1.0f);
    preview->margin = 1.05f;
    Text* name = Label(panel, "Name", "", {800, 100}, 60, kInk);
    Rt(name)->SetAnchoredPosition({0, -230});
    // SELL with the price on it.
    Button* sell = ChunkyButton(panel, "SellButton", "", "button_green", {520, 170}, {0, -420}, 60,
                                {0.35f, 0.8f, 0.4f, 1.0f});
    // Caption, coin and price share the 520 wide button: the caption's box starts at -230 and the
    // price's ends at 260, the button's right edge.
    Outlined(Label(sell->transform(), "Caption", kSell, {220, 140}, 66, kWhite));
    Rt(sell->transform()->Find("Caption")->gameObject())->SetAnchoredPosition({-120, 4});
    Image* coin = Picture(sell->transform(), "Coin", {80, 80}, "coin", kGold);
    Rt(coin)->SetAnchoredPosition({40, 4});
    Text* price = Outlined(Label(sell->transform(), "Price", "0", {200, 140}, 60, kWhite));
    Rt(price)->SetAnchoredPosition({160, 4});
    Button* close = CloseX(panel, {400, 560});
    // Two blockers with separate holders: this one goes to the popup as blockClick, the next to
    // the popup animation. Sharing one object would let either of them lift the other's block.
    GameObject* blockClick = Blocker(root, "BlockSell");
    GameObject* blocker = Blocker(root);
    PopupAnimatorController* animation = AddPopupAnimation(root, blocker);

    auto* popup = root.AddComponent<ItemCollectionPopup>();
    popup->uiType = eUIType::Popup;
    popup->popupAnimatorController = animation;
    popup->objNameTxt = name;
    popup->closeButton = close;
    popup->sellButton = sell;
    popup->coinSellAmountTxt = price;
    popup->itemPos = itemPos;
    popup->itemPreview = preview;
    popup->blockClick = blockClick;
}

void BuildBuySlotPopup(GameObject& root) {
    CanvasManager::SetFullRect(&root);
    Image* dim = Dim(root, 0.6f);
    // The dim doubles as a button for closing by a tap outside the panel. It must be a raycast
    // target to receive that tap, and it has no transition so that pressing it doesn't tint the
    // whole background.
    dim->SetRaycastTarget(true);
    auto* outside = dim->gameObject()->AddComponent<Button>();
    outside->SetTransition(Transition::None);
    RectTransform* panel =
        Panel(Content(root), {860, 900}, {0, 40}, kNewCabinet, {0.98f, 0.62f, 0.25f, 1.0f});
    // Panel made the header, so the title is reached by its path. The result is used without a
    // check, which ties this line to the names Panel gives its children. The popup gets the title
    // and the info text so that the same layout can word a different offer.
    Text* title = panel->Find("Header/Title")->gameObject()->GetComponent<Text>();
    Image* icon = Picture(panel, "Icon", {300, 300}, "collection", kWhite);
    icon->SetPreserveAspect(true);
    Rt(icon)->SetAnchoredPosition({0, 130});
    Text* info = Label(panel, "Info", kUnlockCabinet, {760, 100}, 54, kInk);
    Rt(info)->SetAnchoredPosition({0, -100});
    Button* buy = ChunkyButton(panel, "BuyButton", "", "button_green", {480, 170}, {0, -290}, 60,
                               {0.35f, 0.8f, 0.4f, 1.0f});
    Image* coin = Picture(buy->transform(), "Coin", {90, 90}, "coin", kGold);
    Rt(coin)->SetAnchoredPosition({-110, 4});
    Text* value = Outlined(Label(buy->transform(), "Price", "0", {260, 140}, 66, kWhite));
    Rt(value)->SetAnchoredPosition({60, 4});
    Button* close = CloseX(panel, {380, 410});
    GameObject* blocker = Blocker(root);
    PopupAnimatorController* animation = AddPopupAnimation(root, blocker);

    auto* popup = root.AddComponent<MoreSlotPopup>();
    popup->uiType = eUIType::Popup;
    popup->popupAnimatorController = animation;
    popup->closeButton = close;
    popup->buySlotButton = buy;
    popup->closeOutsideButton = outside;
    popup->valueTxt = value;
    popup->infoTxt = info;
    popup->titleTxt = title;
}

void BuildNewRoomPopup(GameObject& root) {
    CanvasManager::SetFullRect(&root);
    Dim(root, 0.75f);
    // Made by hand and not with Content(), so it keeps its fixed 1080 x 1920 size and isn't fitted
    // to the screen. It still needs the name "Content" for the popup animation.
    RectTransform* content = UiFactory::CreateElement(root.transform(), "Content", {1080, 1920});
    Image* rays = Picture(content, "Rays", {1250, 1250}, "light_ray", {1.0f, 0.88f, 0.45f, 0.75f});
    Rt(rays)->SetAnchoredPosition({0, 120});
    rays->gameObject()->AddComponent<Spin>();
    Image* ribbon =
        Picture(content, "Header", {960, 180}, "panel_header", {0.55f, 0.45f, 0.95f, 1.0f});
    if (ribbon->sprite()) {
        ribbon->SetType(ImageType::Sliced);
    }
    Rt(ribbon)->SetAnchoredPosition({0, 620});
    Label(ribbon->transform(), "Title", kNewRoom, {900, 160}, 72, kWhite, true);
    // The flat card, not RoomPicture, so no room model or preview is set up for this popup; the
    // null means no veil. The row is fixed, and the name below is fixed to match, so the two must
    // change together.
    Image* card = Card(content, kRooms[1], {700, 620}, nullptr);
    Rt(card)->SetAnchoredPosition({0, 120});
    Outlined(Label(content, "Name", kModernRoom, {900, 110}, 70, kWhite));
    // The column is packed closely: the card ends at -190, the name spans -215 to -325, the info
    // line -330 to -410 and the button starts at -475. Moving one of them means checking its
    // neighbours.
    Rt(content->Find("Name")->gameObject())->SetAnchoredPosition({0, -270});
    Text* more = Label(content, "Info", kNewRoomInfo, {900, 80}, 46, kWhite, true);
    Rt(more)->SetAnchoredPosition({0, -370});
    Button* ok = ChunkyButton(content, "ContinueButton", kGreat, "button_green", {520, 170},
                              {0, -560}, 70, {0.35f, 0.8f, 0.4f, 1.0f});
    GameObject* blocker = Blocker(root);
    PopupAnimatorController* animation = AddPopupAnimation(root, blocker);

    auto* popup = root.AddComponent<NewRoomPopup>();
    popup->uiType = eUIType::Popup;
    popup->popupAnimatorController = animation;
    // There is no cross here; the continue button is the popup's close button.
    popup->closeButton = ok;
}

}  // namespace

std::shared_ptr<Prefab> MakeCollectionPopupTemplate() {
    // Casting the const away is allowed because Template created the object as a non-const Prefab;
    // only its return type adds the const. The same holds for the four functions below.
    return std::const_pointer_cast<Prefab>(Template("CollectionPopup", BuildCollectionPopup));
}
std::shared_ptr<Prefab> MakeCollectionPickPopupTemplate() {
    return std::const_pointer_cast<Prefab>(
        Template("CollectionPickPopup", BuildCollectionPickPopup));
}
std::shared_ptr<Prefab> MakeItemCollectionPopupTemplate() {
    return std::const_pointer_cast<Prefab>(
        Template("ItemCollectionPopup", BuildItemCollectionPopup));
}
std::shared_ptr<Prefab> MakeBuySlotPopupTemplate() {
    return std::const_pointer_cast<Prefab>(Template("BuySlotPopup", BuildBuySlotPopup));
}
std::shared_ptr<Prefab> MakeNewRoomPopupTemplate() {
    // The prefab's name follows the end of kNewRoomPopupPath, not the name of the component class.
    return std::const_pointer_cast<Prefab>(Template("NewRoomUnlockPopup", BuildNewRoomPopup));
}

}  // namespace Content
