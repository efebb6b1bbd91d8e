/*
 * Supplies the ads' settings and templates as named resources and assembles the objects that serve
 * ads in a scene. RegisterAdsContent only registers: the settings text is parsed through a lazy
 * loader, and the two templates carry builder functions. BuildAdsServices creates the API object
 * with its canvas and loading overlay, then picks the adapter from the ads mode: the base
 * AdsManager, or the network adapters that WireNetworkAdapters chooses from the settings. Either
 * way the result ends up in the API object's adsManager field.
 */
#include "content/ads/AdsContent.h"

#include "content/canvas/PopupKit.h"
#include "engine/AdSdk/AdSimulation.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Core/World.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/Serialization/Json.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/SafeArea.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Canvas/TimeManager.h"
#include "game/ads/API.h"
#include "game/ads/AdsFake.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/DirectAdsManager.h"
#include "game/ads/HalvekSettings.h"
#include "game/ads/MediationAdsManager.h"

namespace Content {
namespace {

using Engine::UI::RectTransform;
using Engine::UI::UiFactory;

// Above every screen and popup of the game.
constexpr int kAdsSortingOrder = 1000;
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kAdBackground{0.07f, 0.08f, 0.13f, 0.96f};
constexpr glm::vec4 kBannerBackground{0.16f, 0.18f, 0.27f, 1.0f};
// Black at 0.55 alpha: with ordinary blending a white pixel below still shows at 0.45 brightness.
constexpr glm::vec4 kLoadingDim{0.0f, 0.0f, 0.0f, 0.55f};

using PopupKit::Art;

RectTransform* Rect(Engine::Component* component) {
    return component->GetComponent<RectTransform>();
}

// Offsets are measured from the anchors, so with the anchors on the parent's corners, zero offsets
// keep the edges on the parent's edges at any screen size.
void Stretch(RectTransform* rect) {
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

// Makes a centred white label with empty text, to be filled in later. It is no raycast target, so
// a tap on the words reaches whatever lies behind them.
Engine::UI::Text* Label(Engine::Transform* parent, const char* name, glm::vec2 size, int fontSize) {
    Engine::UI::UiStyle style;
    style.textColor = kWhite;
    Engine::UI::Text* text = UiFactory::CreateText(parent, name, "", size, style);
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

// A dark full-screen panel that takes every tap: the title at the top, the countdown in the
// middle, the close button in the top right corner.
void BuildFullScreenAd(Engine::GameObject& root) {
    Stretch(root.GetComponent<RectTransform>());
    root.AddComponent<Engine::UI::Image>()->SetColor(kAdBackground);
    Engine::UI::Text* title = Label(root.transform(), "Title", {500, 90}, 48);
    // Both anchors sit on the middle of the top edge, so the -160 below counts down from the top
    // whatever the screen's height.
    Rect(title)->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    Rect(title)->SetAnchoredPosition({0.0f, -160.0f});
    Engine::UI::Text* time =
        Label(root.transform(), "Time", {500, 260}, AdsFake::kCountdownFontSize);
    Engine::UI::UiStyle style;
    style.button = Art("close_x");
    style.buttonColor = kWhite;
    Engine::UI::Button* close =
        UiFactory::CreateButton(root.transform(), "Close", "", {72, 72}, style);
    Rect(close)->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    // With a centred pivot, the 72-unit button reaches 36 units from its centre, which leaves 64 -
    // 36 = 28 units to the top and right edges.
    Rect(close)->SetAnchoredPosition({-64.0f, -64.0f});
    auto* fake = root.AddComponent<AdsFake>();
    fake->titleAds = title;
    fake->timeText = time;
    fake->closeButton = close;
}

// A strip along the bottom of the screen with its title, above the bottom inset (a phone's home
// bar).
void BuildBannerAd(Engine::GameObject& root) {
    auto* rect = root.GetComponent<RectTransform>();
    // The anchors span the bottom edge, so the zero width in the size delta means exactly the
    // parent's width. With the pivot on the lower edge, the 90 units of height grow upwards: 540 x
    // 90 on a parent 540 wide.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    rect->SetSizeDelta({0.0f, 90.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    root.AddComponent<Engine::UI::SafeArea>()->fit = Engine::UI::SafeArea::Fit::BottomEdge;
    root.AddComponent<Engine::UI::Image>()->SetColor(kBannerBackground);
    auto* fake = root.AddComponent<AdsFake>();
    // Only the title is set for a banner. AdsFake must not count on timeText or closeButton here,
    // unlike in the full-screen ad.
    fake->titleAds = Label(root.transform(), "Title", {500, 80}, 32);
}

std::shared_ptr<Engine::Prefab> InterfacePrefab(const char* name,
                                                void (*build)(Engine::GameObject&)) {
    // The last member makes the root's transform a RectTransform. Both builders fetch that
    // component from the root and use it without a null check, so a template registered without
    // this factory would break them.
    return std::make_shared<Engine::Prefab>(
        Engine::Prefab{name, build, [] { return std::make_unique<RectTransform>(); }});
}

}  // namespace

// Both adapters share one object. The direct one is created in either case: it is the main adapter
// for DirectNetwork, while any other mediation type makes it the secondary one in directManager.
// For DirectNetwork, directManager is left untouched.
void WireNetworkAdapters(API& api, Engine::Transform* parent) {
    const std::shared_ptr<const HalvekSettings> settings = api.GetHalvekSettings();
    Engine::GameObject* adapters = Engine::GameObject::Create("AdsManager", parent);
    auto* direct = adapters->AddComponent<DirectAdsManager>();
    if (settings->mediationType == MediationType::DirectNetwork) {
        api.adsManager = direct;
    } else {
        api.adsManager = adapters->AddComponent<MediationAdsManager>();
        api.directManager = direct;
    }
    // The app-open ads keep their launch window and clock for the whole run.
    if (settings->useDirectAppOpen && !AppOpenAdManager::IsInstanceValid()) {
        // Created without the parent, so it does not go away with it. The validity check above
        // keeps a later build of the services from adding a second one while the first is alive.
        Engine::GameObject* appOpen = Engine::GameObject::Create("AppOpenAdManager");
        appOpen->AddComponent<AppOpenAdManager>();
        Engine::DontDestroyOnLoad(appOpen);
    }
}

// Never returns null. Only a JSON error is turned into default settings; any other exception
// passes to the caller.
std::shared_ptr<const HalvekSettings> LoadHalvekSettings() {
    try {
        return std::make_shared<const HalvekSettings>(
            Engine::Json::FromJson<HalvekSettings>(HalvekSettingsText()));
    } catch (const Engine::Json::Error& e) {
        Engine::Log::Error("HalvekSettings.json is not usable: {}", e.what());
        return std::make_shared<const HalvekSettings>();
    }
}

void RegisterAdsContent() {
    Engine::Resources::RegisterLazy<HalvekSettings>(HalvekSettings::kResourcePath, [] {
        // The cast only fits the pointer to the registry's non-const type. The settings object
        // itself is created const, so nothing may write through the pointer.
        return std::const_pointer_cast<HalvekSettings>(LoadHalvekSettings());
    });
    Engine::Resources::Register("FullScreenAdsFake",
                                InterfacePrefab("FullScreenAdsFake", BuildFullScreenAd));
    Engine::Resources::Register("BannerAdsFake", InterfacePrefab("BannerAdsFake", BuildBannerAd));
}

void BuildAdsServices(Engine::Transform* parent) {
    Engine::World::BuildScope scope(Engine::World::Current());
    Engine::GameObject* root = Engine::GameObject::Create("API", parent);
    // The facade's first child: the canvas the simulated ads and the loading overlay go on.
    Engine::GameObject* canvas =
        UiFactory::CreateCanvas("AdsCanvas", {540, 960}, 0.0f, kAdsSortingOrder);
    // Nothing may be parented to the root before this, or the canvas would stop being its first
    // child.
    canvas->transform()->SetParent(root->transform(), false);
    Engine::UI::Image* loading =
        UiFactory::CreateImage(canvas->transform(), "Loading", {0, 0}, nullptr, kLoadingDim);
    // Replaces the zero size given at creation, so the overlay covers the whole canvas.
    Stretch(Rect(loading));
    Engine::UI::Text* caption = Label(loading->transform(), "Caption", {500, 80}, 40);
    // The overlay starts hidden, and its caption with it, since the caption is its child. The API
    // object gets direct pointers to both below.
    loading->gameObject()->SetActive(false);

    API* api = root->AddComponent<API>();
    api->loadingObj = loading->gameObject();
    api->loadingInfoText = caption;
    // Both branches name the adapter object "AdsManager" and set adsManager. Only the device
    // branch can also set directManager or create the app-open manager.
    if (Engine::AdSdk::AdSimulation::adsMode() == Engine::AdSdk::AdsMode::Device) {
        WireNetworkAdapters(*api, parent);
    } else {
        api->adsManager =
            Engine::GameObject::Create("AdsManager", parent)->AddComponent<AdsManager>();
    }
    Engine::GameObject::Create("TimeManager", parent)->AddComponent<TimeManager>();
}

}  // namespace Content
