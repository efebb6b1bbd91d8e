/*
 * Builds the consent panel as a tree of UI elements in code and hangs a GDPRPopup on its root. The
 * pieces go in from back to front: the dim, the panel, its picture and texts, then the buttons.
 * The finished buttons are handed to the component as references, and no click handler is attached
 * here. The caller gets the component and reaches the tree through it.
 */
#include "content/canvas/GDPRPopupLayout.h"

#include "content/canvas/PopupKit.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Canvas/CanvasManager.h"
#include "game/rewards/GDPRPopup.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace PopupKit;

constexpr glm::vec4 kInk{0.30f, 0.22f, 0.36f, 1.0f};
constexpr glm::vec4 kLink{0.20f, 0.45f, 0.85f, 1.0f};

// The screen's texts, in one place: keys of the string tables (content/strings/<code>.json).
constexpr const char* kTitle = "consent.title";
constexpr const char* kBody = "consent.body";
constexpr const char* kPolicy = "consent.policy";
constexpr const char* kAccept = "consent.accept";
constexpr const char* kDecline = "consent.decline";

}  // namespace

GDPRPopup* BuildGDPRPopup(Transform* parent) {
    RectTransform* root = UiFactory::CreateElement(parent, "GDPRPopup", {1080, 1920});
    GameObject& object = *root->gameObject();
    Halvek::UIManager::CanvasManager::SetFullRect(&object);
    // The dim takes every press that misses the panel: only its buttons answer.
    Dim(object, 0.78f);

    RectTransform* panel = Panel(root, {940, 1180}, {0, 0}, kTitle, {0.36f, 0.62f, 0.93f, 1.0f});
    Image* shield = Picture(panel, "Shield", {230, 230}, "privacy_shield", {0.4f, 0.7f, 0.95f, 1});
    Rt(shield)->SetAnchoredPosition({0, 300});
    Text* body = Label(panel, "Body", kBody, {800, 380}, 44, kInk);
    body->SetAlignment(TextAnchor::MiddleCenter);
    Rt(body)->SetAnchoredPosition({0, 20});

    // The link is a button with a fully transparent face, so just its caption shows. With no
    // transition, a press does not tint that invisible face.
    UiStyle linkStyle = Style();
    linkStyle.buttonColor = glm::vec4(0.0f);
    Button* link = UiFactory::CreateButton(panel, "PrivacyLink", kPolicy, {520, 90}, linkStyle);
    link->SetTransition(Transition::None);
    Rt(link)->SetAnchoredPosition({0, -220});
    // The caption is found by its child name. CreateButton was handed the string key itself, so
    // Translate has to run on the caption too.
    if (Transform* text = link->transform()->Find("Text")) {
        auto* caption = text->gameObject()->GetComponent<Text>();
        caption->SetFontSize(46);
        caption->SetColor(kLink);
        Translate(caption);
    }

    // Two 390-wide buttons centred at -210 and 210 leave 30 units between them: -405 to -15 and 15
    // to 405.
    Button* decline = ChunkyButton(panel, "Decline", kDecline, "button_grey", {390, 150},
                                   {-210, -420}, 52, {0.6f, 0.6f, 0.65f, 1.0f});
    Button* accept =
        ChunkyButton(panel, "Accept", kAccept, "button_green", {390, 150}, {210, -420}, 52);

    auto* popup = object.AddComponent<GDPRPopup>();
    popup->acceptButton = Ref<Button>(accept);
    popup->declineButton = Ref<Button>(decline);
    popup->linkButton = Ref<Button>(link);
    return popup;
}

}  // namespace Content
