/*
 * Runs the break from opening to removal. Init resets the state, rebuilds the item preview and
 * puts up the medium-rectangle ads; an event of the opening animation then lights the stars
 * through ShowItem. ContinueClick starts the close, and EventEndAnimClosePopup finishes it by
 * asking for the interstitial and popping the view. The closing_ flag ties these last two
 * together, so the end of the clip counts only once a close was asked for.
 */
#include "game/rewards/BreakAdsPopup.h"

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/UI/Button.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/RectTransform.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/ads/API.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/home/SetItemColor.h"

void BreakAdsPopup::Awake() {
    SingletonUI::Awake();
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        if (Engine::Animator* animator = popup->animator.Get()) {
            animator->AddEventHandler(
                "EventEndAnimClosePopup",
                Engine::Action::Bind(this, &BreakAdsPopup::EventEndAnimClosePopup));
        }
        popup->SetEventEndAnimOpenPopup(Engine::Action::Bind(this, &BreakAdsPopup::ShowItem));
    }
}

void BreakAdsPopup::Init(const Halvek::UIManager::UIArgs& args) {
    BaseUI::Init(args);
    closing_ = false;
    // The lit stars go dark first, because ShowItem lights them only when the opening animation
    // reports its end.
    for (const auto& star : litStars) {
        if (Engine::GameObject* lit = star.Get()) {
            lit->SetActive(false);
        }
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }
    // Washing stops while the break is up.
    if (PlayerController* gun = PlayerController::TryInstance()) {
        gun->FingerUp();
    }
    MakePreview();
    if (API* ads = API::TryInstance()) {
        ads->ShowMRECs();
    }
}

// Replaces the preview of an earlier break with a fresh copy of the level's item. The reference is
// cleared before the record is checked, so an early return leaves no pointer to the destroyed
// object.
void BreakAdsPopup::MakePreview() {
    if (Engine::GameObject* previous = itemPreview.Get()) {
        Engine::Destroy(previous);
    }
    itemPreview = nullptr;
    const ItemCollectionInfo* record = GameManager::LevelRecord();
    if (!record || !record->itemUI || !itemPos) {
        Engine::Log::Warning("BreakAdsPopup: no item to show for the current level");
        return;
    }
    Engine::GameObject* element =
        Engine::GameObject::Create<Engine::UI::RectTransform>("ItemPreview", itemPos.Get());
    auto* rect = static_cast<Engine::UI::RectTransform*>(element->transform());
    rect->SetSizeDelta(glm::vec2(itemPreviewSize));
    rect->SetAnchoredPosition(glm::vec2(0.0f));
    auto* preview = element->AddComponent<Engine::UI::PreviewImage>();
    preview->viewDirection = glm::vec3(0.0f, -0.3f, 1.0f);
    preview->margin = 0.75f;
    Engine::GameObject* model = Engine::Instantiate(*record->itemUI, element->transform());
    model->transform()->SetLocalPosition(glm::vec3(0.0f));
    // As dirty as the real item: its look, and the colours the cleaner has painted so far.
    const GameManager* flow = GameManager::TryInstance();
    static const std::vector<glm::vec4> kNone;
    // Both branches name existing vectors, so the reference binds without copying; kNone is static
    // to outlive the expression.
    const std::vector<glm::vec4>& colors = flow ? flow->state.colors : kNone;
    for (Engine::MeshFilter* filter : model->GetComponentsInChildren<Engine::MeshFilter>(true)) {
        // SetItemColor is told not to apply its start colour, which would compete with the washed
        // colours set below.
        if (auto* look = filter->gameObject()->GetComponent<SetItemColor>()) {
            look->setStartColor = false;
        }
        if (auto* renderer = filter->gameObject()->GetComponent<Engine::MeshRenderer>();
            renderer && !record->listDirtyMat.empty()) {
            renderer->SetMaterials(record->listDirtyMat);
        }
        const std::shared_ptr<Engine::Mesh>& mesh = filter->mesh();
        // Colours are matched to vertices by index, so the counts must agree: 1200 saved colours
        // go onto a mesh of 1200 vertices, while one of 300 keeps its own.
        if (mesh && !colors.empty() && mesh->vertices().size() == colors.size()) {
            mesh->SetColors(colors);
        }
    }
    preview->SetTarget(model);
    itemPreview = element;
}

void BreakAdsPopup::ShowItem() {
    const int stars = GameManager::Stars();
    for (std::size_t i = 0; i < litStars.size(); ++i) {
        if (Engine::GameObject* lit = litStars[i].Get()) {
            // With 2 stars earned, indices 0 and 1 are lit and index 2 is switched off.
            lit->SetActive(static_cast<int>(i) < stars);
        }
    }
}

void BreakAdsPopup::ContinueClick() {
    PopupAnimatorController::CloseOnce(popupAnimatorController.Get(), closing_,
                                       [this] { EventEndAnimClosePopup(); });
}

void BreakAdsPopup::EventEndAnimClosePopup() {
    // A clip event that arrives with no close under way must not show an ad or pop the view.
    if (!closing_) {
        return;
    }
    if (API* ads = API::TryInstance()) {
        ads->ShowFull(AdsCallback([](bool) {}),
                      Halvek::Analytics::AnalyticID::LocationTracking::BreakPopup);
        ads->HideMrecs();
    }
    BaseUI::Pop();
}
