/*
 * Describes the settings popup as code: a template whose build function creates the whole object
 * tree under a given root each time it runs. Three pages of equal size share one panel, the main
 * page, the language list and the options page, and only the main one starts active. The small
 * helpers each make one row, switch or list entry, and the build function places them and stores
 * references to them in the SettingPopup component. Apart from the language entries, the buttons
 * get no click handlers here; they are only handed to that component. Both language controls are
 * filled from the same catalogue in the same order.
 */
#include "content/canvas/SettingPopupLayout.h"

#include <string>
#include <vector>

#include "content/canvas/PopupAnimation.h"
#include "content/canvas/PopupKit.h"
#include "content/config/Catalogues.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/rewards/AndroidBackButton.h"
#include "game/rewards/LanguageItem.h"
#include "game/rewards/SettingPopup.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace PopupKit;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.30f, 0.22f, 0.36f, 1.0f};

// The screen's texts, in one place: keys of the string tables (content/strings/<code>.json).
constexpr const char* kTitle = "settings.title";
constexpr const char* kSound = "settings.sound";
constexpr const char* kMusic = "settings.music";
constexpr const char* kVibration = "settings.vibration";
constexpr const char* kLanguage = "settings.language";
constexpr const char* kLanguageTitle = "settings.language_title";
constexpr const char* kBack = "common.back";
constexpr const char* kOptions = "settings.options";
constexpr const char* kOptionsTitle = "settings.options_title";

// The options page's switches: the option, its name and a line on what it does.
struct OptionText {
    PlayerOptions::Option option;
    const char* name;
    const char* detail;
};
// One row of the options page is made for each entry, in this order, so a new switch starts with a
// line here. The page has room for four rows; see the spacing where they are built.
constexpr OptionText kOptionTexts[] = {
    {PlayerOptions::Option::ReducedMotion, "settings.reduced_motion",
     "settings.reduced_motion_detail"},
    {PlayerOptions::Option::DirtTexture, "settings.dirt_texture", "settings.dirt_texture_detail"},
    {PlayerOptions::Option::ShowRemainingDirt, "settings.remaining_dirt",
     "settings.remaining_dirt_detail"},
    {PlayerOptions::Option::LeftHanded, "settings.left_handed", "settings.left_handed_detail"},
};

// Starts from the shared popup style and changes only what this screen's controls need. Where a
// slider picture is found its tint is white, so the art keeps its own colours; where it is not, a
// flat colour stands in for it.
UiStyle ControlStyle() {
    UiStyle style = Style();
    style.fontSize = 44;
    style.sliderTrack = Art("slider_track");
    style.sliderTrackColor = style.sliderTrack ? kWhite : glm::vec4(0.85f, 0.85f, 0.9f, 1);
    style.sliderFill = Art("slider_fill");
    style.sliderFillColor = style.sliderFill ? kWhite : glm::vec4(0.4f, 0.7f, 0.95f, 1);
    style.sliderHandle = Art("slider_knob");
    style.sliderHandleColor = kWhite;
    style.dropdownField = Art("dropdown_field");
    style.dropdownList.background = Art("panel_inner");
    // Fully transparent, so unselected entries show the list's background art through them.
    style.dropdownList.itemColor = glm::vec4(0.0f);
    style.dropdownList.selectedItemColor = {0.80f, 0.92f, 1.0f, 1.0f};
    style.dropdownList.checkmark = Art("check");
    style.dropdownList.textColor = kInk;
    // With 7 entries visible at most, the open list shows up to 7 * 90 = 630 units of entries.
    style.dropdownList.itemHeight = 90.0f;
    style.dropdownList.fontSize = 40;
    style.dropdownList.maxVisibleItems = 7;
    return style;
}

// An icon with its on and off pictures, left of a row.
void OnOffIcon(RectTransform* row, const char* on, const char* off, Ref<GameObject>& onRef,
               Ref<GameObject>& offRef) {
    Image* onImage = Picture(row, "On", {110, 110}, on, {0.4f, 0.7f, 0.95f, 1});
    Image* offImage = Picture(row, "Off", {110, 110}, off, {0.6f, 0.6f, 0.65f, 1});
    for (Image* image : {onImage, offImage}) {
        Rt(image)->SetAnchoredPosition({-300, 0});
        if (image->sprite()) {
            image->SetColor(kWhite);
        }
    }
    onRef = onImage->gameObject();
    offRef = offImage->gameObject();
}

// An on/off switch with the toggle art, its whole face a touch target; the on and off pictures
// the same size.
Toggle* Switch(RectTransform* row, const UiStyle& style, glm::vec2 position) {
    Toggle* toggle = UiFactory::CreateToggle(row, "Toggle", "", {200, 110}, style);
    Rt(toggle)->SetAnchoredPosition(position);
    // The toggle's target graphic, its background, becomes the "off" picture, and its check mark
    // becomes the "on" picture. Each is looked up as an Image first, since a graphic could be of
    // another kind.
    if (Image* off = toggle->targetGraphic()->gameObject()->GetComponent<Image>()) {
        off->SetSprite(Art("toggle_off"));
        off->SetColor(kWhite);
        toggle->SetOffGraphic(off);
    }
    if (Image* on = toggle->graphic()->gameObject()->GetComponent<Image>()) {
        on->SetSprite(Art("toggle_on"));
        on->SetColor(kWhite);
        // The "on" picture covers the "off" one completely, so it has to accept touches itself.
        on->SetRaycastTarget(true);
        Rt(on)->Stretch();  // not inset as the plain check mark is
    }
    // The two pictures already show the state, so no press tint is laid over them.
    toggle->SetTransition(Transition::None);
    return toggle;
}

// Makes an empty row with its caption raised to the upper half, which leaves the space below it
// for the control. `y` is the row's offset within the page, and the caller adds the icon and the
// control.
RectTransform* Row(RectTransform* page, const char* name, const char* caption, float y) {
    RectTransform* row = UiFactory::CreateElement(page, name, {760, 130});
    row->SetAnchoredPosition({0, y});
    Text* label = Label(row, "Caption", caption, {260, 70}, 44, kInk);
    label->SetAlignment(TextAnchor::MiddleLeft);
    Rt(label)->SetAnchoredPosition({-100, 45});
    return row;
}

Slider* VolumeSlider(RectTransform* row, const UiStyle& style) {
    Slider* slider = UiFactory::CreateSlider(row, "Slider", {480, 36}, 70, style);
    // Reaches from -130 to 350 across the row, clear of the icon, whose right edge is at -245.
    Rt(slider)->SetAnchoredPosition({110, -15});
    return slider;
}

// Lays the entries out in two columns, filled left to right and then downwards. Index 5 is odd, so
// x is 205, and 5 / 2 = 2 rows down gives y = 420 - 220 = 200. Eight rows, or 16 languages, end at
// -398, above the list's Back button, whose top is at -495; a ninth row would reach into it.
LanguageItem* BuildLanguageItem(Transform* parent, int index, const LanguageInfo& language) {
    const float y = 420.0f - static_cast<float>(index / 2) * 110.0f;
    const float x = index % 2 == 0 ? -205.0f : 205.0f;
    Button* row = ChunkyButton(parent, ("Language" + std::to_string(index)).c_str(), "",
                               "button_grey", {390, 96}, {x, y}, 30, {0.9f, 0.9f, 0.95f, 1});
    if (auto* image = row->gameObject()->GetComponent<Image>()) {
        image->SetColor({0.95f, 0.95f, 1.0f, 1.0f});
    }
    Image* flag = Picture(row->transform(), "Flag", {64, 64}, language.flag.c_str(), kWhite);
    Rt(flag)->SetAnchoredPosition({-150, 2});
    // Between the flag and the check mark, with room for the mark beside a right-to-left name;
    // a long name ("Bahasa Indonesia") shrinks to fit on one line.
    Text* name = Label(row->transform(), "Name", language.language, {226, 70}, 34, kInk);
    name->SetAlignment(TextAnchor::MiddleLeft);
    name->SetResizeTextForBestFit(true);
    name->SetResizeTextMinSize(20);
    name->SetResizeTextMaxSize(34);
    Rt(name)->SetAnchoredPosition({3, 2});
    Image* check = Picture(row->transform(), "Check", {56, 56}, "check", {0.3f, 0.8f, 0.4f, 1});
    if (check->sprite()) {
        check->SetColor(kWhite);
    }
    Rt(check)->SetAnchoredPosition({160, 2});
    auto* item = row->gameObject()->AddComponent<LanguageItem>();
    item->flag = flag;
    item->nameText = name;
    item->languageButton = row;
    item->checkIcon = check->gameObject();
    // The button, the item and this handler belong to the same object, so they are created and
    // destroyed together.
    row->onClick.Add(Action::Bind(item, &LanguageItem::ChooseLanguage));
    return item;
}

void BuildSettingPopup(GameObject& root) {
    Halvek::UIManager::CanvasManager::SetFullRect(&root);
    Image* dim = Dim(root, 0.72f);
    // Turns the dimmed surround into a button. It is created before the panel, so it lies behind
    // it and gets only the taps that miss the panel.
    auto* outside = dim->gameObject()->AddComponent<Button>();
    outside->SetTransition(Transition::None);
    RectTransform* holder = UiFactory::CreateElement(root.transform(), "Content", {1080, 1920});
    RectTransform* panel = Panel(holder, {920, 1320}, {0, 0}, kTitle, {0.38f, 0.62f, 0.95f, 1.0f});
    // Taps on the panel stay on the panel.
    const UiStyle style = ControlStyle();

    RectTransform* main = UiFactory::CreateElement(panel, "Main", {920, 1320});
    // Added before the rows because OnOffIcon writes straight into this component's fields.
    auto* popup = root.AddComponent<SettingPopup>();
    popup->uiType = eUIType::Popup;

    // The five rows are 160 apart, from 380 down to -260. Each is 130 high, which leaves 30
    // between neighbours.
    RectTransform* sound = Row(main, "Sound", kSound, 380);
    OnOffIcon(sound, "sound_on", "sound_off", popup->soundOn, popup->soundOff);
    popup->slSound = VolumeSlider(sound, style);
    RectTransform* music = Row(main, "Music", kMusic, 220);
    OnOffIcon(music, "music_on", "music_off", popup->musicOn, popup->musicOff);
    popup->slMusic = VolumeSlider(music, style);
    RectTransform* vibration = Row(main, "Vibration", kVibration, 60);
    OnOffIcon(vibration, "vibrate_on", "vibrate_off", popup->vibrateOn, popup->vibrateOff);
    popup->vibrateToggle = Switch(vibration, style, {240, 0});

    // The way to the options page.
    RectTransform* optionsRow = Row(main, "Options", kOptions, -100);
    Picture(optionsRow, "Icon", {110, 110}, "info", {0.4f, 0.7f, 0.95f, 1});
    // Looks the picture up by the name it was given on the line above, so the two strings must
    // change together.
    Rt(optionsRow->Find("Icon")->gameObject())->SetAnchoredPosition({-300, 0});
    Button* openOptions = ChunkyButton(optionsRow, "OpenOptions", "", "button_blue", {110, 90},
                                       {240, 0}, 30, {0.3f, 0.6f, 0.95f, 1});
    Picture(openOptions->transform(), "Arrow", {60, 60}, "arrow_right", kWhite);

    // The language row (home only): the drop-down and the way to the list page.
    RectTransform* language = Row(main, "Language", kLanguage, -260);
    Picture(language, "Globe", {110, 110}, "language_globe", {0.4f, 0.7f, 0.95f, 1});
    Rt(language->Find("Globe")->gameObject())->SetAnchoredPosition({-300, 0});
    std::vector<DropdownOption> options;
    // Catalogue order decides each option's index, and the list page below uses the same order, so
    // an index means the same language in both.
    for (const LanguageInfo& entry : LanguageCatalogue()->listLanguage) {
        options.push_back({entry.language, Art(entry.flag)});
    }
    Dropdown* dropdown = UiFactory::CreateDropdown(language, "Dropdown", {}, {380, 90}, style);
    dropdown->SetOptions(options);
    Rt(dropdown)->SetAnchoredPosition({40, -20});
    Image* flag = UiFactory::CreateImage(dropdown->transform(), "Flag", {56, 56});
    flag->SetRaycastTarget(false);
    Rt(flag)->SetAnchorMin({0, 0.5f});
    Rt(flag)->SetAnchorMax({0, 0.5f});
    // Centred 44 from the left edge and 56 wide, the flag ends at 72; the caption's left inset of
    // 84 leaves 12 between them.
    Rt(flag)->SetAnchoredPosition({44, 0});
    dropdown->SetCaptionImage(flag);
    // Clear of the arrow (18 from the right, 50 wide): a right-to-left name ends beside it.
    Rt(dropdown->captionText())->Stretch(84, 0, 76, 0);
    // The options were set before the flag became the caption image, so the shown value is
    // refreshed once both are in place.
    dropdown->RefreshShownValue();
    Button* openList = ChunkyButton(language, "OpenList", "", "button_blue", {110, 90}, {300, -20},
                                    30, {0.3f, 0.6f, 0.95f, 1});
    Picture(openList->transform(), "Flags", {64, 64}, "language_globe", kWhite);

    // In a level: replay and home.
    Button* replay = ChunkyButton(main, "Replay", "", "button_yellow", {200, 160}, {-130, -410}, 30,
                                  {0.98f, 0.78f, 0.25f, 1});
    Picture(replay->transform(), "Icon", {100, 100}, "replay", kWhite);
    Button* home = ChunkyButton(main, "Home", "", "button_green", {200, 160}, {130, -410}, 30);
    Picture(home->transform(), "Icon", {100, 100}, "home", kWhite);

    // Created empty; its text is set through `versionText`.
    Text* version = Label(main, "Version", "", {800, 60}, 34, {0.55f, 0.5f, 0.6f, 1});
    Rt(version)->SetAnchoredPosition({0, -575});

    Button* close = ChunkyButton(panel, "Close", "", "button_round", {120, 120}, {420, 620}, 40,
                                 {0.9f, 0.35f, 0.35f, 1.0f});
    Picture(close->transform(), "X", {70, 70}, "close_x", kWhite);
    close->gameObject()->AddComponent<AndroidBackButton>();

    // The list page: every language with its flag, the chosen one checked.
    RectTransform* listPage = UiFactory::CreateElement(panel, "Languages", {920, 1320});
    Text* listTitle = Label(listPage, "Title", kLanguageTitle, {700, 80}, 54, kInk);
    Rt(listTitle)->SetAnchoredPosition({0, 520});
    std::vector<Ref<LanguageItem>> items;
    const auto& languages = LanguageCatalogue()->listLanguage;
    for (int i = 0; i < static_cast<int>(languages.size()); ++i) {
        items.emplace_back(BuildLanguageItem(listPage, i, languages[static_cast<std::size_t>(i)]));
    }
    Button* back = ChunkyButton(listPage, "Back", kBack, "button_blue", {360, 130}, {0, -560}, 52,
                                {0.3f, 0.6f, 0.95f, 1});
    // The list lies over the main page in the same panel, so it has to start hidden. Its entries
    // are built all the same and can be referenced while inactive.
    listPage->gameObject()->SetActive(false);

    // The options page: a switch per option, each with a line on what it does.
    RectTransform* optionsPage = UiFactory::CreateElement(panel, "Options", {920, 1320});
    Text* optionsTitle = Label(optionsPage, "Title", kOptionsTitle, {700, 80}, 54, kInk);
    Rt(optionsTitle)->SetAnchoredPosition({0, 470});
    float y = 300.0f;
    // Rows go down by 190 from 300, so the four stand at 300, 110, -80 and -270. The last ends at
    // -355, above the Back button's top at -495. A fifth, centred at -460, would overlap that
    // button.
    for (const OptionText& text : kOptionTexts) {
        RectTransform* row = UiFactory::CreateElement(
            optionsPage, ("Option" + std::string(PlayerOptions::Key(text.option))).c_str(),
            {800, 170});
        row->SetAnchoredPosition({0, y});
        Text* name = Label(row, "Name", text.name, {600, 64}, 42, kInk);
        name->SetAlignment(TextAnchor::MiddleLeft);
        Rt(name)->SetAnchoredPosition({-100, 30});
        Text* detail = Label(row, "Detail", text.detail, {600, 90}, 30, {0.50f, 0.45f, 0.56f, 1});
        detail->SetAlignment(TextAnchor::UpperLeft);
        Rt(detail)->SetAnchoredPosition({-100, -40});
        // The option is stored beside its toggle, so a switch is matched to its setting by value
        // and not by its position in the list.
        popup->optionSwitches.push_back({text.option, Switch(row, style, {320, 10})});
        y -= 190.0f;
    }
    Button* optionsBack = ChunkyButton(optionsPage, "Back", kBack, "button_blue", {360, 130},
                                       {0, -560}, 52, {0.3f, 0.6f, 0.95f, 1});
    optionsPage->gameObject()->SetActive(false);

    // Created after the panel, so it comes later among the root's children and lies over the
    // content.
    GameObject* blocker = Blocker(root);
    PopupAnimatorController* animation = AddPopupAnimation(root, blocker);

    // From here on the component is given the objects it works with. A control added above stays
    // out of its reach until it is assigned here too.
    popup->closeBtn = close;
    popup->closeOutsideButton = outside;
    popup->replayButton = replay;
    popup->homeButton = home;
    popup->optionLanguage = dropdown;
    // The whole row rather than the drop-down alone, so the caption, the globe and the list button
    // are shown or hidden with it.
    popup->languageContent = language->gameObject();
    popup->content = main->gameObject();
    popup->chooseLanguageContent = listPage->gameObject();
    popup->openChooseLanguageButton = openList;
    popup->closeChooseLanguageButton = back;
    // The local list is empty after this move, so any further use of the entries has to go through
    // the popup.
    popup->listLanguageItem = std::move(items);
    popup->versionText = version;
    popup->optionsContent = optionsPage->gameObject();
    popup->openOptionsButton = openOptions;
    popup->closeOptionsButton = optionsBack;
    popup->popupAnimatorController = animation;
}

}  // namespace

// Nothing is built at this point: the template only stores the function to run on a root. The
// custom transform factory matters because the popup's root is laid out as a rectangle and needs a
// RectTransform.
std::shared_ptr<Prefab> MakeSettingPopupTemplate() {
    auto prefab = std::make_shared<Prefab>();
    prefab->name = "Setting";
    prefab->build = BuildSettingPopup;
    prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
    return prefab;
}

}  // namespace Content
