/*
 * Assembles a showcase of the UI widgets over a small 3D world with a turning item. Build loads
 * the sprite art if none is present, then creates the world, the item and the interface, in that
 * order. The interface takes its look from one shared style, and small helpers anchor elements,
 * outline text and make the rows of the bottom panel. Most values are fixed samples, but the
 * volume slider updates its number and the pager recolours its dots through event handlers.
 */
#include "content/scenes/UiGallery.h"

#include <memory>
#include <string>
#include <vector>

#include "content/items/ItemModels.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Core/World.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Light.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Primitives.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/Font.h"
#include "engine/UI/Image.h"
#include "engine/UI/InputField.h"
#include "engine/UI/LayoutGroup.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/SafeArea.h"
#include "engine/UI/ScrollPager.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"
#include "engine/UI/UiFactory.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;

constexpr glm::vec4 kNavy{0.106f, 0.306f, 0.518f, 1.0f};  // the art's glyph outline
// Text colour of the shared style, for both widgets and dropdown lists.
constexpr glm::vec4 kInk{0.16f, 0.25f, 0.40f, 1.0f};

SpriteRef Art(const char* name) {
    return SpriteLibrary::Get(name);
}

// The cast is unchecked, so the object must be a UI element with a RectTransform, not a plain 3D
// object.
RectTransform* Rt(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}
RectTransform* Rt(Component* component) {
    return Rt(component->gameObject());
}

// Anchors an element to a point of its parent (0..1 each way) with its own pivot there too.
void Place(Component* element, glm::vec2 anchor, glm::vec2 offset) {
    RectTransform* rt = Rt(element);
    // Equal minimum and maximum anchors pin the element to a single point, so it keeps its own
    // size when the parent is resized.
    rt->SetAnchors(anchor, anchor);
    // With the pivot at the same point, the offset is measured between matching corners or edges.
    // Anchor {1, 1} with offset {-16, -12} puts the top right corner 16 units left of and 12 below
    // the parent's top right corner.
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(offset);
}

void Outlined(Text* text, glm::vec4 color, float width) {
    auto* outline = text->gameObject()->AddComponent<Outline>();
    outline->SetEffectColor(color);
    outline->SetEffectDistance({width, -width});
    outline->SetUseGraphicAlpha(true);
}

// Turns its object about Y.
class Spin : public Component {
public:
    float degreesPerSecond = 25.0f;

protected:
    void Update() override {
        // The step is scaled by the frame time, so a turn takes 360 / 25 = 14.4 seconds at any
        // frame rate.
        transform()->Rotate({0.0f, degreesPerSecond * Time::deltaTime(), 0.0f});
    }
};

// Creates a turning 3D item from a model key. The object is named after the key, and the new
// object is returned so that a caller can aim a preview at it.
GameObject* AddItem(const char* key, glm::vec3 position, float scale) {
    ItemModel model = BuildItemModel(key, 1);
    GameObject* object = GameObject::Create(key);
    object->transform()->SetPosition(position);
    object->transform()->SetLocalScale(glm::vec3(scale));
    object->AddComponent<MeshFilter>()->SetMesh(model.mesh);
    std::vector<std::shared_ptr<Material>> materials;
    // One material is made per surface and kept in the model's order, because the renderer
    // receives them as a plain list with nothing else to tell which surface each belongs to.
    for (const ItemSurface& surface : model.surfaces) {
        auto material = std::make_shared<Material>(MaterialKind::Lit, surface.baseColor);
        material->gloss = surface.gloss;
        material->metallic = surface.metallic;
        materials.push_back(material);
    }
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMaterials(std::move(materials));
    renderer->SetContactShadow(true);
    object->AddComponent<Spin>();
    return object;
}

void BuildWorld() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0.0f, 1.7f, -7.2f});
    // Aiming below the origin lifts an item standing there above the middle of the screen, away
    // from the widget panel that fills the lower part.
    cameraObject->transform()->LookAt({0.0f, -0.55f, 0.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 38.0f;
    camera->clearFlags = CameraClearFlags::Gradient;
    camera->backgroundColor = {0.80f, 0.93f, 1.0f, 1.0f};
    camera->backgroundTopColor = {0.35f, 0.68f, 0.98f, 1.0f};

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50.0f, 30.0f, 0.0f});
    sun->AddComponent<Light>();

    auto floor = std::make_shared<Material>(MaterialKind::Lit, glm::vec4(0.98f, 0.92f, 0.84f, 1));
    floor->gloss = 0.1f;
    GameObject* ground = GameObject::Create("Floor");
    ground->AddComponent<MeshFilter>()->SetMesh(Primitives::Plane({40.0f, 40.0f}));
    ground->AddComponent<MeshRenderer>()->SetMaterial(floor);
}

// Gathers the art and colours that the factory calls share. Sprites are looked up while this runs,
// so the art must already be in the library.
UiStyle GameStyle() {
    UiStyle style;
    style.font = Font::Default();
    style.fontSize = 26;
    style.textColor = kInk;
    style.pixelsPerUnit = 2.0f;
    style.panel = Art("panel");
    style.button = Art("button_blue");
    // White tints here and below leave the sprites in their own colours.
    style.buttonColor = glm::vec4(1.0f);
    style.sliderTrack = Art("slider_track");
    style.sliderTrackColor = glm::vec4(1.0f);
    style.sliderFill = Art("slider_fill");
    style.sliderFillColor = glm::vec4(1.0f);
    style.sliderHandle = Art("slider_knob");
    style.toggleBackground = Art("checkbox_off");
    style.toggleBackgroundColor = glm::vec4(1.0f);
    style.checkmark = Art("checkbox_on");
    style.checkmarkColor = glm::vec4(1.0f);
    style.inputField = Art("input_field");
    style.dropdownField = Art("dropdown_field");
    style.dropdownList.background = Art("panel_inner");
    // Fully transparent, so unselected rows let the list's background show through; only the
    // selected row has a fill.
    style.dropdownList.itemColor = glm::vec4(0.0f);
    style.dropdownList.selectedItemColor = {0.80f, 0.92f, 1.0f, 1.0f};
    style.dropdownList.checkmark = Art("check");
    style.dropdownList.textColor = kInk;
    style.dropdownList.itemHeight = 52.0f;
    style.dropdownList.fontSize = 24;
    return style;
}

// Makes a factory button from the shared style, then swaps in the given sprite and restyles the
// label.
Button* ColouredButton(Transform* parent, const char* name, const char* label, const char* sprite,
                       glm::vec2 size, const UiStyle& style) {
    Button* button = UiFactory::CreateButton(parent, name, label, size, style);
    button->GetComponent<Image>()->SetSprite(Art(sprite));
    // The label is reached through the child name "Text", which has to match the name the button
    // factory gives it.
    Text* text =
        button->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>();
    text->SetFontSize(28);
    Outlined(text, {0.0f, 0.0f, 0.0f, 0.28f}, 1.5f);
    return button;
}

// A pill with an icon at its left end and a number.
void Counter(Transform* parent, const char* name, const char* icon, const char* value,
             glm::vec2 position, float width) {
    // The 60 unit icon is larger than the 48 unit pill and hangs 14 units past its left end. A
    // counter placed at x = 34 therefore begins visually at x = 20, which is why the positions
    // leave extra room on the left.
    Image* pill = UiFactory::CreateImage(parent, name, {width, 48}, Art("badge"));
    pill->SetType(ImageType::Sliced);
    pill->SetPixelsPerUnitMultiplier(2.0f);
    pill->SetColor({0.09f, 0.30f, 0.55f, 0.55f});
    Place(pill, {0, 1}, position);
    Image* picture = UiFactory::CreateImage(pill->transform(), "Icon", {60, 60}, Art(icon));
    Place(picture, {0, 0.5f}, {-14, 2});
    // The text box is 52 narrower than the pill and ends 14 inside its right end. For a width of
    // 176 it is 124 wide and runs from 38 to 162. The number is right aligned, so longer values
    // grow towards the icon.
    Text* text = UiFactory::CreateText(pill->transform(), "Value", value, {width - 52, 48}, {});
    Place(text, {1, 0.5f}, {-14, 1});
    text->SetAlignment(TextAnchor::MiddleRight);
    text->SetFontSize(26);
    text->SetColor(glm::vec4(1.0f));
    Outlined(text, {0.05f, 0.2f, 0.4f, 0.6f}, 1.5f);
}

// Adds a left aligned text to a row. The object is named after the starting text, and that name
// stays when the text is changed later.
Text* RowLabel(Transform* parent, const char* text, float width, const UiStyle& style) {
    Text* label =
        UiFactory::CreateText(parent, std::string(text) + " Label", text, {width, 44}, style);
    label->SetAlignment(TextAnchor::MiddleLeft);
    label->SetFontSize(24);
    return label;
}

RectTransform* Row(Transform* panel, const char* name, float height) {
    // The width of 0 is only a starting value, since the panel's column is set to expand its
    // children across. The height is kept, because the column does not control it.
    RectTransform* row = UiFactory::CreateElement(panel, name, {0, height});
    auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 14.0f;
    // Children keep the sizes they were created with; the group only sets them side by side with a
    // gap of 14.
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childAlignment = TextAnchor::MiddleLeft;
    return row;
}

// Builds the whole interface from top to bottom: the bar with counters, the title, two cards
// beside the 3D item, then the widget panel. Rows appear in the panel in the order they are
// created here, so moving a block moves its row.
void BuildInterface() {
    const UiStyle style = GameStyle();
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", {540, 960}, 0.0f);
    // The whole 540x960 layout stays visible: wider screens (tablets) get room at the sides,
    // taller ones (long phones) room between the top and the panel.
    canvas->GetComponent<CanvasScaler>()->SetScreenMatchMode(ScreenMatchMode::Expand);
    RectTransform* safe = UiFactory::CreateElement(canvas->transform(), "Safe Area", {0, 0});
    safe->gameObject()->AddComponent<SafeArea>();

    // --- Top bar: counters and the settings button ---
    Counter(safe, "Coins", "coin", "12,480", {34, -18}, 176);
    Counter(safe, "Stars", "star_full", "36", {250, -18}, 120);
    Button* settings = UiFactory::CreateButton(safe, "Settings", "", {64, 64}, style);
    settings->GetComponent<Image>()->SetSprite(Art("button_round"));
    Place(settings, {1, 1}, {-16, -12});
    Image* gear =
        UiFactory::CreateImage(settings->transform(), "Icon", {46, 46}, Art("settings_gear"));
    // The gear lies over the button, so it must not catch the press meant for the button's own
    // image.
    gear->SetRaycastTarget(false);
    Rt(gear)->SetAnchoredPosition({0, 3});

    Text* title = UiFactory::CreateText(safe, "Title", "Shine Gallery", {500, 64}, style);
    Place(title, {0.5f, 1}, {0, -84});
    title->SetFontSize(46);
    title->SetAlignment(TextAnchor::MiddleCenter);
    title->SetColor(glm::vec4(1.0f));
    Outlined(title, kNavy, 2.5f);
    auto* drop = title->gameObject()->AddComponent<Shadow>();
    drop->SetEffectColor({0.04f, 0.18f, 0.33f, 0.35f});
    drop->SetEffectDistance({0, -5});

    // A card of text samples over the sky, left of the 3D item.
    Image* card = UiFactory::CreateImage(safe, "Text Card", {214, 178}, Art("panel_inner"));
    card->SetType(ImageType::Sliced);
    card->SetPixelsPerUnitMultiplier(2.0f);
    card->SetColor({1, 1, 1, 0.92f});
    Place(card, {0, 1}, {14, -158});
    Text* heading =
        UiFactory::CreateText(card->transform(), "Heading", "Quicksand", {190, 34}, style);
    // The three texts are stacked by hand. Heading: 10 to 44 from the top; body: 44 to 144; small
    // line: 148 to 170 in the 178 high card. A taller text needs the others moved.
    Place(heading, {0.5f, 1}, {0, -10});
    heading->SetFontSize(26);
    Text* body = UiFactory::CreateText(
        card->transform(), "Body",
        "Wash the dirty treasure until it shines, then show it off in your cabinet!", {190, 100},
        style);
    Place(body, {0.5f, 1}, {0, -44});
    body->SetFont(Font::Load("Quicksand", "Medium"));
    body->SetFontSize(18);
    body->SetLineSpacing(1.05f);
    Text* small =
        UiFactory::CreateText(card->transform(), "Small", "right aligned, 14 px", {190, 22}, style);
    Place(small, {0.5f, 0}, {0, 8});
    small->SetFont(Font::Load("Quicksand", "Regular"));
    small->SetFontSize(14);
    small->SetAlignment(TextAnchor::LowerRight);
    small->SetColor({0.45f, 0.52f, 0.62f, 1.0f});

    // A tile that shows a 3D item through its own camera.
    Image* tile = UiFactory::CreateImage(safe, "Preview Tile", {150, 178}, Art("tile_selected"));
    tile->SetType(ImageType::Sliced);
    tile->SetPixelsPerUnitMultiplier(2.0f);
    Place(tile, {1, 1}, {-14, -158});
    RectTransform* view = UiFactory::CreateElement(tile->transform(), "Preview", {130, 130});
    // The preview has nothing to show yet; its target is set at the end of this function, once the
    // item exists.
    Place(view->gameObject()->AddComponent<PreviewImage>(), {0.5f, 1}, {0, -8});
    Text* caption =
        UiFactory::CreateText(tile->transform(), "Caption", "Preview", {140, 30}, style);
    Place(caption, {0.5f, 0}, {0, 14});
    caption->SetFontSize(20);
    caption->SetAlignment(TextAnchor::MiddleCenter);

    // --- The widget panel along the bottom ---
    Image* panel = UiFactory::CreatePanel(safe, "Panel", {0, 536}, style);
    // Anchored to both bottom corners, the panel follows the width of the safe area. The size
    // delta of -20 is then relative, so a 540 wide parent gives a 520 wide panel with 10 units
    // free on each side.
    Rt(panel)->SetAnchors({0, 0}, {1, 0});
    Rt(panel)->SetPivot({0.5f, 0});
    Rt(panel)->SetSizeDelta({-20, 536});
    Rt(panel)->SetAnchoredPosition({0, 10});
    auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->padding = {30, 30, 30, 28};
    column->spacing = 14;
    // Each row keeps the height passed to Row, while its width is stretched to the panel.
    column->childControlHeight = false;
    column->childForceExpandWidth = true;

    RectTransform* buttons = Row(panel->transform(), "Buttons", 68);
    ColouredButton(buttons, "Play", "Play", "button_green", {140, 68}, style);
    ColouredButton(buttons, "Shop", "Shop", "button_yellow", {140, 68}, style);
    Button* locked = ColouredButton(buttons, "Locked", "Locked", "button_grey", {140, 68}, style);
    locked->SetInteractable(false);
    locked->SetColors({glm::vec4(1), glm::vec4(1), glm::vec4(0.9f, 0.9f, 0.9f, 0.8f), 1, 0.1f});

    RectTransform* music = Row(panel->transform(), "Music", 46);
    Image* note = UiFactory::CreateImage(music, "Icon", {46, 46}, Art("music_on"));
    note->SetRaycastTarget(false);
    Slider* volume = UiFactory::CreateSlider(music, "Volume", {300, 20}, 42, style);
    // The value is set before the handler is attached, so the label below has to start with the
    // matching text, "70".
    volume->SetValue(0.7f);
    Text* volumeText = RowLabel(music, "70", 60, style);
    volumeText->SetAlignment(TextAnchor::MiddleRight);
    // Adding 0.5 before the cast rounds to the nearest percent: 0.996 becomes 100.1 and shows 100,
    // where plain truncation would show 99. The handler holds a bare pointer to the label, so the
    // label must live as long as the slider can raise this event; both sit in the same row.
    volume->onValueChanged += [volumeText](float v) {
        volumeText->SetText(std::to_string(static_cast<int>(v * 100.0f + 0.5f)));
    };

    RectTransform* switches = Row(panel->transform(), "Switches", 48);
    RowLabel(switches, "Vibrate", 100, style);
    Toggle* vibrate = UiFactory::CreateToggle(switches, "Vibrate", "", {72, 40}, style);
    // The toggle's two graphics are reused as complete pictures: the target graphic becomes the
    // off state and the check graphic the on state.
    Image* off = vibrate->targetGraphic()->gameObject()->GetComponent<Image>();
    off->SetSprite(Art("toggle_off"));
    Image* on = vibrate->graphic()->gameObject()->GetComponent<Image>();
    on->SetSprite(Art("toggle_on"));
    // The two pictures take turns, so each must take the press while shown.
    on->SetRaycastTarget(true);
    vibrate->SetOffGraphic(off);
    // The change of picture already shows the state, so no further transition is applied.
    vibrate->SetTransition(Transition::None);
    vibrate->SetIsOn(true);
    // An empty element used as a spacer. With the row's gap of 14 on either side it sets the two
    // toggles 14 + 24 + 14 = 52 units apart.
    UiFactory::CreateElement(switches, "Gap", {24, 10});
    Toggle* sound = UiFactory::CreateToggle(switches, "Sound", "Sound", {44, 44}, style);
    sound->SetIsOn(true);
    // Widened from 44 to 180 so that the row counts the label as part of the toggle's width.
    Rt(sound)->SetSizeDelta({180, 44});

    RectTransform* pickers = Row(panel->transform(), "Pickers", 52);
    std::vector<DropdownOption> languages;
    // The accented letters are written as UTF-8 bytes. The French name is split into two literals
    // because a hex escape swallows every hex digit after it, and the "a" of "ais" would be read
    // as part of the byte. The other names go on with "o" or "s", which are not hex digits.
    for (const auto& [caption2, flag] :
         std::vector<std::pair<const char*, const char*>>{{"English", "flag_en"},
                                                          {"Fran\xC3\xA7"
                                                           "ais",
                                                           "flag_fr"},
                                                          {"Deutsch", "flag_de"},
                                                          {"Espa\xC3\xB1ol", "flag_es"},
                                                          {"Italiano", "flag_it"},
                                                          {"Portugu\xC3\xAAs", "flag_pt"}}) {
        languages.push_back({caption2, Art(flag)});
    }
    Dropdown* language = UiFactory::CreateDropdown(pickers, "Language", {}, {226, 52}, style);
    language->SetOptions(languages);
    // Created without a sprite; as the dropdown's caption image it gets the flag of the selected
    // option.
    Image* flag = UiFactory::CreateImage(language->transform(), "Flag", {34, 34});
    Place(flag, {0, 0.5f}, {14, 0});
    flag->SetRaycastTarget(false);
    language->SetCaptionImage(flag);
    // The flag covers x from 14 to 48, so the caption is inset by 56 to stay clear of it.
    Rt(language->captionText())->Stretch(56, 0, 40, 0);
    // Refreshed only after the options and the caption image are both set, so the first language
    // shows with its flag.
    language->RefreshShownValue();
    InputField* level =
        UiFactory::CreateInputField(pickers, "Level", "Level no.", {200, 52}, style);
    level->SetContentType(ContentType::IntegerNumber);
    // Three characters allow level numbers up to 999.
    level->SetCharacterLimit(3);

    RectTransform* progress = Row(panel->transform(), "Progress", 56);
    Image* back = UiFactory::CreateImage(progress, "Bar", {330, 28}, Art("progress_bar_back"));
    back->SetType(ImageType::Sliced);
    back->SetPixelsPerUnitMultiplier(2.0f);
    Image* fill =
        UiFactory::CreateImage(back->transform(), "Fill", {0, 0}, Art("progress_bar_fill"));
    fill->SetType(ImageType::Sliced);
    fill->SetPixelsPerUnitMultiplier(2.0f);
    fill->SetRaycastTarget(false);
    // The progress is expressed by the right anchor, not by a fill amount, so the sliced sprite
    // keeps its rounded ends at any length. On the 330 wide bar 0.72 gives 237.6, and the two
    // insets of 3.5 leave 230.6. The label "72%" is a separate fixed text, so change both
    // together.
    Rt(fill)->SetAnchors({0, 0}, {0.72f, 1});
    Rt(fill)->SetOffsetMin({3.5f, 3});
    Rt(fill)->SetOffsetMax({-3.5f, -3.5f});
    Text* percent = UiFactory::CreateText(back->transform(), "Percent", "72%", {100, 28}, style);
    percent->SetFontSize(18);
    percent->SetAlignment(TextAnchor::MiddleCenter);
    percent->SetColor(glm::vec4(1.0f));
    Outlined(percent, kNavy, 1.2f);
    Image* ringBack = UiFactory::CreateImage(progress, "Timer", {56, 56}, Art("button_round"),
                                             {0.55f, 0.6f, 0.7f, 0.45f});
    // Same sprite and size as the dimmed disc beneath it, so the part that is not filled shows as
    // the darker remainder.
    Image* ring =
        UiFactory::CreateImage(ringBack->transform(), "Fill", {56, 56}, Art("button_round"));
    ring->SetType(ImageType::Filled);
    ring->SetFillMethod(FillMethod::Radial360);
    ring->SetFillOrigin(FillOrigin::Top);
    // Matches the fixed label beside it: 0.65 of a minute is 39 seconds.
    ring->SetFillAmount(0.65f);
    ring->SetRaycastTarget(false);
    Image* clock = UiFactory::CreateImage(ringBack->transform(), "Icon", {30, 30}, Art("clock"));
    clock->SetRaycastTarget(false);
    Text* time = RowLabel(progress, "0:39", 70, style);
    time->SetAlignment(TextAnchor::MiddleLeft);

    // A pager of reward tiles, four to a page, with dots for the pages.
    ScrollRect* shelf = UiFactory::CreateScrollView(panel->transform(), "Shelf", {0, 132}, {});
    shelf->GetComponent<Image>()->SetColor({0.90f, 0.96f, 1.0f, 1.0f});
    shelf->SetVertical(false);
    RectTransform* content = shelf->content();
    // Two pages, each as wide as the viewport.
    content->SetAnchors({0, 0}, {2, 1});
    // A pivot on the left edge keeps the first page at the start of the viewport. With a size
    // delta of 0 the width comes from the anchors alone, exactly two viewports.
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({0, 0});
    auto* pages = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The width is shared equally, so each of the two pages is as wide as the viewport. A further
    // page also needs a wider anchor above, more icons and prices, and another dot below.
    pages->childForceExpandWidth = true;
    pages->childForceExpandHeight = true;
    const char* icons[] = {"coin_stack", "diamond", "gift_box",   "crown",
                           "trophy",     "skin",    "spin_wheel", "shop"};
    const char* prices[] = {"500", "25", "Free", "120", "900", "60", "Spin", "Shop"};
    for (int p = 0; p < 2; ++p) {
        RectTransform* page =
            UiFactory::CreateElement(content, "Page " + std::to_string(p), {0, 0});
        auto* row = page->gameObject()->AddComponent<HorizontalLayoutGroup>();
        row->padding = {8, 8, 10, 10};
        row->spacing = 8;
        row->childForceExpandWidth = true;
        row->childForceExpandHeight = true;
        for (int i = 0; i < 4; ++i) {
            // Runs from 0 to 7 across both pages and indexes icons and prices alike, so the two
            // arrays must stay the same length and in the same order. Page 1, tile 2 gives 6: the
            // spin wheel with "Spin".
            const int n = p * 4 + i;
            Image* item =
                UiFactory::CreateImage(page, std::string("Tile ") + icons[n], {0, 0}, Art("tile"));
            item->SetType(ImageType::Sliced);
            item->SetPixelsPerUnitMultiplier(2.0f);
            item->gameObject()->AddComponent<Button>()->SetTransition(Transition::Scale);
            Image* icon =
                UiFactory::CreateImage(item->transform(), "Icon", {62, 62}, Art(icons[n]));
            Place(icon, {0.5f, 1}, {0, -6});
            // The button sits on the tile, so its icon lets the press through.
            icon->SetRaycastTarget(false);
            Text* price =
                UiFactory::CreateText(item->transform(), "Price", prices[n], {96, 30}, style);
            Place(price, {0.5f, 0}, {0, 10});
            price->SetFontSize(20);
            price->SetAlignment(TextAnchor::MiddleCenter);
        }
    }
    auto* pager = shelf->gameObject()->AddComponent<ScrollPager>();
    RectTransform* dots = UiFactory::CreateElement(panel->transform(), "Dots", {0, 14});
    auto* dotRow = dots->gameObject()->AddComponent<HorizontalLayoutGroup>();
    dotRow->spacing = 10;
    dotRow->childAlignment = TextAnchor::MiddleCenter;
    dotRow->childControlWidth = false;
    dotRow->childControlHeight = false;
    std::vector<Image*> dotImages;
    for (int p = 0; p < 2; ++p) {
        dotImages.push_back(UiFactory::CreateImage(dots, "Dot " + std::to_string(p), {16, 16},
                                                   Art("button_round")));
    }
    // The list of dots is captured by value because the handler outlives this function. It
    // recolours each dot on every call, so no earlier page has to be remembered; a page outside
    // the range would leave them all dim.
    auto showPage = [dotImages](int page) {
        for (std::size_t i = 0; i < dotImages.size(); ++i) {
            dotImages[i]->SetColor(static_cast<int>(i) == page
                                       ? glm::vec4(1.0f)
                                       : glm::vec4(0.75f, 0.8f, 0.85f, 0.35f));
        }
    };
    // Called once by hand so that the first dot is lit before the pager reports a page.
    showPage(0);
    pager->pageSettled += showPage;

    // The preview shows an item of its own, far from the main one.
    GameObject* previewItem = AddItem("teapot", {20.0f, 0.0f, 0.0f}, 1.0f);
    // The target is a full scene object with its own Spin, so the tile shows it turning
    // independently of the main item.
    view->gameObject()->GetComponent<PreviewImage>()->SetTarget(previewItem);
}

void Build() {
    // The art has to be loaded before the interface is built, since sprites are looked up by name
    // as the widgets are created. A library that already holds sprites is left as it is, so
    // entering the scene again does not load them twice.
    if (SpriteLibrary::names().empty()) {
        SpriteLibrary::LoadBuiltArt();
    }
    BuildWorld();
    AddItem("flower_vase", {0.0f, 0.0f, 0.0f}, 1.0f);
    BuildInterface();
}

}  // namespace

void RegisterUiGalleryScene() {
    // Nothing is built at this point; the scene manager keeps Build to run for this scene.
    SceneManager::Register("ui-gallery", Build);
}

}  // namespace Content
