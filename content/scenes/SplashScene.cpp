/*
 * Lays out the splash screen and registers it under its scene name. A camera paints the gradient
 * sky, and a canvas holds a safe area in which the logo, the loading text, the progress bar and
 * the consent panel sit. The bar and the panel are then handed to a SplashSceneManager, and the
 * run's services are built last, all within one build scope. Registration only stores a function,
 * so nothing of the screen exists until the scene is loaded.
 */
#include "content/scenes/SplashScene.h"

#include "content/canvas/CanvasContent.h"
#include "content/canvas/GDPRPopupLayout.h"
#include "content/scenes/RunServices.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Render/Camera.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/UI/Font.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/SafeArea.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Canvas/CanvasFollowDevice.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/LocalizedText.h"
#include "game/Canvas/SplashSceneManager.h"
#include "game/rewards/GDPRPopup.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;

// The screen's text: a key of the string tables.
constexpr const char* kLoading = "splash.loading";

// For components on interface objects only: the cast is unchecked and needs an object whose
// transform is a RectTransform.
RectTransform* Rt(Component* component) {
    return static_cast<RectTransform*>(component->transform());
}

}  // namespace

void BuildSplashScene() {
    World::BuildScope scope(World::Current());
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::Gradient;
    camera->backgroundColor = {0.80f, 0.93f, 1.0f, 1.0f};
    camera->backgroundTopColor = {0.36f, 0.62f, 0.93f, 1.0f};

    GameObject* canvas = UiFactory::CreateCanvas("Canvas", {1080, 1920}, 0.0f);
    auto* follow = canvas->AddComponent<CanvasFollowDevice>();
    follow->Resolutions = GameResolutions();
    GameObject* safe = GameObject::Create<RectTransform>("SafeArea", canvas->transform());
    Halvek::UIManager::CanvasManager::SetFullRect(safe);
    safe->AddComponent<SafeArea>();

    // Without the logo sprite the image is left out altogether, and the rest of the layout does
    // not shift, since each element has a fixed position.
    if (SpriteRef logo = SpriteLibrary::Get("logo")) {
        Image* mark = UiFactory::CreateImage(safe->transform(), "Logo", {900, 352}, logo);
        mark->SetPreserveAspect(true);
        Rt(mark)->SetAnchoredPosition({0.0f, 220.0f});
    }
    UiStyle style;
    style.font = Font::Default();
    style.textColor = {1.0f, 1.0f, 1.0f, 1.0f};
    // Created empty because Localize supplies the text from the key.
    Text* loading = UiFactory::CreateText(safe->transform(), "Loading", "", {700, 80}, style);
    Localize(loading, kLoading);
    loading->SetFontSize(52);
    loading->SetAlignment(TextAnchor::MiddleCenter);
    Rt(loading)->SetAnchoredPosition({0.0f, -420.0f});
    // White on the pale lower sky needs the navy outline the game's other texts have.
    auto* outline = loading->gameObject()->AddComponent<Outline>();
    outline->SetEffectColor({0.16f, 0.22f, 0.42f, 1.0f});
    outline->SetEffectDistance({3.0f, -3.0f});

    // The back is 760 by 64 and the fill inside it 736 by 44, so 24 units of width and 20 of
    // height remain as a rim around the fill.
    Image* back = UiFactory::CreateImage(safe->transform(), "BarBack", {760, 64},
                                         SpriteLibrary::Get("progress_bar_back"));
    back->SetType(ImageType::Sliced);
    Rt(back)->SetAnchoredPosition({0.0f, -520.0f});
    // The back's sprite decides the tint for the fill as well. With it, white leaves the fill
    // sprite's own colours unchanged; without it, a plain green makes the bar visible.
    Image* bar = UiFactory::CreateImage(
        back->transform(), "Bar", {736, 44}, SpriteLibrary::Get("progress_bar_fill"),
        back->sprite() ? glm::vec4(1.0f) : glm::vec4(0.35f, 0.78f, 0.36f, 1.0f));
    // A filled image shows part of itself according to the fill amount, here growing from the left
    // edge. It starts at 0, so the bar is empty when the screen appears.
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillOrigin(FillOrigin::Left);
    bar->SetFillAmount(0.0f);

    // The manager stands on its own object outside the canvas and reaches the interface only
    // through the two references set here.
    auto* splash = GameObject::Create("SplashSceneManager")->AddComponent<SplashSceneManager>();
    splash->LoadingBar = Ref<Image>(bar);
    // Over the splash, on a first start only (the panel hides itself once answered).
    splash->consentPanel = Ref<GameObject>(BuildGDPRPopup(safe->transform())->gameObject());

    // The run's services start with the game (the remote fetch and the player data load
    // overlap the splash) and are kept for every later scene.
    BuildRunServices();
}

// The canvas content is registered first, ahead of any load of "SPL" that could build the screen.
void RegisterSplashScene() {
    RegisterCanvasContent();
    SceneManager::Register("SPL", [] { BuildSplashScene(); });
}

}  // namespace Content
