/*
 * Builds the home screen's menu in code: the level ribbon, side buttons, the pulsing play button,
 * a testers' panel and the currency bar. The builder lays out the widgets first, then adds
 * HomeMenuBase to the root and passes it the pointers it works with. Edge widgets are anchored to
 * their own side of the screen, so they keep their distance from it on any aspect ratio. The whole
 * is wrapped in a Prefab, and the layout is made when its build function runs.
 */
#include "content/home/HomeMenuLayout.h"

#include <string>

#include "content/canvas/PopupAnimation.h"
#include "content/canvas/PopupKit.h"
#include "content/effects/RewardEffectsContent.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/InputField.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/home/CurrencyManager.h"
#include "game/home/HomeMenuBase.h"
#include "game/home/SelectLevelInputTest.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace PopupKit;

// The screen's texts: keys of the string tables (content/strings/<code>.json).
constexpr const char* kLevel = "common.level";  // "LEVEL {0}"
constexpr const char* kSpin = "home.spin";
constexpr const char* kSkins = "home.skins";
constexpr const char* kSettings = "home.settings";
constexpr const char* kCollection = "home.collection";
constexpr const char* kPlay = "home.play";
constexpr const char* kTesterButton = "home.tester_button";
constexpr const char* kLevelField = "home.level_field";
constexpr const char* kTypeControl = "home.type_control";  // "Type control: {0}"

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kNavy{0.16f, 0.22f, 0.42f, 1.0f};

// Grows a little and back, for as long as it is shown (real time, so a paused game still
// invites the tap).
class Pulse : public Component {
public:
    // The peak of the swing: 1.07 makes the 600 wide play button 642 wide.
    float scale = 1.07f;
    // One way only, so a full swing out and back takes 1.1 seconds.
    float seconds = 0.55f;

protected:
    void OnEnable() override {
        // The last run may have been stopped in mid-swing, at any scale up to 1.07. Without this
        // reset the new tween would start from that size and the swing would no longer return to
        // 1.
        transform()->SetLocalScale(glm::vec3(1.0f));
        Tween::Scale(transform(), scale, seconds)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetRealTime();
    }
    // The tween loops without end, so it must be stopped here, or it would go on driving the
    // transform after the object is hidden or gone. The kill is by transform, so it isn't limited
    // to the tween started above.
    void OnDisable() override { Tween::Kill(transform()); }
};

// A square rounded button of the art's colour `face` with an icon and a caption under it,
// white with a dark outline so it reads over any part of the room.
Button* SideButton(Transform* parent, const char* name, const char* icon, const char* caption,
                   glm::vec2 position, const char* face, glm::vec4 fallback) {
    // The button's own text is left empty because the caption sits below the face, not on it.
    Button* button = ChunkyButton(parent, name, "", face, {190, 190}, position, 40, fallback);
    Image* glyph = Picture(button->transform(), "Icon", {130, 130}, icon, kWhite);
    glyph->SetPreserveAspect(true);
    Rt(glyph)->SetAnchoredPosition({0, 6});
    Text* label = Label(button->transform(), "Caption", caption, {250, 60}, 38, kWhite);
    auto* outline = label->gameObject()->AddComponent<Outline>();
    outline->SetEffectColor(kNavy);
    outline->SetEffectDistance({2.5f, -2.5f});
    // The 190 high face ends at -95 and the 60 high caption starts at -98, so it hangs just under
    // the button. Changing the button's size means moving this too.
    Rt(label)->SetAnchoredPosition({0, -128});
    return button;
}

void BuildHomeMenu(GameObject& root) {
    Halvek::UIManager::CanvasManager::SetFullRect(&root);
    // The safe part of the screen is the "Content" the popup animation scales.
    RectTransform* safe = SafeContent(root);
    // The rename makes the safe area the element that the popup clips find by name, so it must be
    // done before the animation is used. The full-size child below is called "Frame" to leave that
    // name to this one.
    safe->gameObject()->SetName("Content");
    RectTransform* content = UiFactory::CreateElement(safe, "Frame", {1080, 1920});
    Halvek::UIManager::CanvasManager::SetFullRect(content->gameObject());

    // The level on a ribbon under the currency bar.
    Image* ribbon =
        Picture(content, "LevelRibbon", {560, 140}, "panel_header", {0.36f, 0.62f, 1.0f, 1.0f});
    if (ribbon->sprite()) {
        ribbon->SetType(ImageType::Sliced);
    }
    Rt(ribbon)->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // Measured down from the top edge, since both anchors are at the top; the anchors are set
    // first for that reason.
    Rt(ribbon)->SetAnchoredPosition({0, -300});
    Text* level = Label(ribbon->transform(), "LevelText", "", {520, 120}, 70, kWhite, true);
    // Fills the {0} of the string, so the ribbon reads as level 1 until the menu sets the real
    // number through levelTxt.
    Translate(level, kLevel, {"1"});

    // Down the left: the wheel (with its badge), the skin shop, settings; the collection right.
    RectTransform* left = UiFactory::CreateElement(content, "Left", {240, 900});
    left->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    left->SetAnchoredPosition({150, 240});
    // The three buttons are 270 apart. One with its caption reaches from 95 above its centre to
    // 158 below, 253 in all, which leaves 17 before the next.
    Button* spin = SideButton(left, "SpinButton", "spin_wheel", kSpin, {0, 300}, "button_red",
                              {1.0f, 0.45f, 0.4f, 1.0f});
    Image* badge = Picture(spin->transform(), "Badge", {70, 70}, "badge", {1.0f, 0.3f, 0.3f, 1.0f});
    // On the upper right corner of the wheel button: the badge reaches 105 from the centre and the
    // face 95, so it stands out by 10. It is a child of the button and moves with it.
    Rt(badge)->SetAnchoredPosition({70, 70});
    Label(badge->transform(), "Mark", "!", {60, 60}, 44, kWhite);
    Button* skins = SideButton(left, "SkinButton", "skin", kSkins, {0, 30}, "button_round",
                               {0.62f, 0.45f, 0.95f, 1.0f});
    Button* settings = SideButton(left, "SettingButton", "settings_gear", kSettings, {0, -240},
                                  "button_blue", {0.45f, 0.72f, 0.95f, 1.0f});
    RectTransform* right = UiFactory::CreateElement(content, "Right", {240, 900});
    right->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    right->SetAnchoredPosition({-150, 240});
    Button* collection = SideButton(right, "CollectionButton", "collection", kCollection, {0, 300},
                                    "button_yellow", {0.98f, 0.72f, 0.2f, 1.0f});

    // Play, big and pulsing, at the bottom.
    RectTransform* bottom = UiFactory::CreateElement(content, "Bottom", {1080, 400});
    bottom->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    bottom->SetAnchoredPosition({0, 330});
    Button* play = ChunkyButton(bottom, "PlayButton", kPlay, "button_green", {600, 200}, {0, 0}, 92,
                                {0.35f, 0.8f, 0.4f, 1.0f});
    if (Transform* caption = play->transform()->Find("Text")) {
        // Right of the icon; a longer word in another language shrinks to this width.
        auto* rect = static_cast<RectTransform*>(caption);
        // Both anchors go to one point so that the size below is the text's real size. With
        // stretched anchors, 400 x 180 would be added to the button's own size. The cast above is
        // unchecked and relies on the button's text being a UI element.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({400, 180});
        rect->SetAnchoredPosition({60, 4});
    }
    Image* playIcon = Picture(play->transform(), "Icon", {96, 96}, "play", kWhite);
    Rt(playIcon)->SetAnchoredPosition({-170, 4});
    // On the button itself, so the icon and the caption swing with it.
    play->gameObject()->AddComponent<Pulse>();

    // The testers' corner: a small button opening the level field.
    Button* select = ChunkyButton(content, "SelectLevelButton", kTesterButton, "button_grey",
                                  {130, 100}, {0, 0}, 40, {0.7f, 0.72f, 0.8f, 1.0f});
    Rt(select)->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    Rt(select)->SetAnchoredPosition({110, 620});
    Image* testPanel = UiFactory::CreatePanel(content, "SelectLevelContent", {700, 420}, Style());
    if (testPanel->sprite()) {
        testPanel->SetType(ImageType::Sliced);
    }
    Rt(testPanel)->SetAnchoredPosition({0, -120});
    Label(testPanel->transform(), "Title", kLevelField, {600, 80}, 44, kNavy);
    Rt(testPanel->transform()->Find("Title")->gameObject())->SetAnchoredPosition({0, 140});
    // A copy, so the larger font and the field's art apply to this input alone.
    UiStyle fieldStyle = Style();
    fieldStyle.fontSize = 48;
    fieldStyle.inputField = Art("input_field");
    InputField* field = UiFactory::CreateInputField(testPanel->transform(), "LevelField", "1",
                                                    {420, 110}, fieldStyle);
    Rt(field)->SetAnchoredPosition({0, 30});
    // Sits on the field's own object and is given the field to read; the builder itself does
    // nothing with the typed level.
    auto* tester = field->gameObject()->AddComponent<SelectLevelInputTest>();
    tester->inputField = field;
    Button* typeButton =
        ChunkyButton(testPanel->transform(), "TypeControlButton", "", "button_blue", {520, 110},
                     {0, -120}, 40, {0.4f, 0.6f, 0.95f, 1.0f});
    Text* typeText =
        Label(typeButton->transform(), "TypeControl", "", {500, 100}, 40, kWhite, true);
    Translate(typeText, kTypeControl, {"1"});
    // The panel starts closed, after its contents are complete. The menu gets both it and the
    // small button, as selectLevelContent and selectLevelBtn.
    testPanel->gameObject()->SetActive(false);

    CurrencyManager* currency = BuildCurrencyBar(SafeContent(root));

    // Two blockers again with separate holders: the first goes to the menu, the second to the
    // popup animation, so that neither lifts the other's block.
    GameObject* blockClick = Blocker(root, "BlockClickObj");
    GameObject* blocker = Blocker(root);
    PopupAnimatorController* animation = AddPopupAnimation(root, blocker);

    auto* menu = root.AddComponent<HomeMenuBase>();
    menu->uiType = eUIType::Menu;
    // The auction's music, so that the menu after an auction brings the home music back.
    if (auto* audio = Halvek::Audio::AudioManager::TryInstance()) {
        menu->auctionMusic = audio->GetAudioClip(Halvek::Audio::eMusicName::BGAuction);
    }
    menu->popupAnimatorController = animation;
    menu->playBtn = play;
    menu->spinBtn = spin;
    menu->settingBtn = settings;
    menu->skinShopBtn = skins;
    menu->collectionBtn = collection;
    menu->selectLevelBtn = select;
    menu->blockClickObj = blockClick;
    menu->selectLevelContent = testPanel->gameObject();
    menu->notiSpin = badge->gameObject();
    menu->levelTxt = level;
    menu->txtTypeControl = typeText;
    menu->currency = currency;
    // The one click wired in this builder. It binds to the menu component, so it has to come after
    // that has been added; the other buttons are passed to the menu as pointers.
    typeButton->onClick.Add(Action::Bind(menu, &HomeMenuBase::SelectTypeControl));
}

}  // namespace

std::shared_ptr<Prefab> MakeHomeMenuTemplate() {
    auto prefab = std::make_shared<Prefab>();
    prefab->name = "HomeMenu";
    prefab->build = BuildHomeMenu;
    // The builder's first step fits the root to its parent as a UI element, so the root has to be
    // created with a RectTransform.
    prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
    return prefab;
}

}  // namespace Content
