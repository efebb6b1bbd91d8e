/*
 * Drives the look of a pooled currency icon: its sprite, its fade in and its landing. Each landing
 * ends in MoveDone, which restores scale and colour before the icon goes back, so the next user
 * gets it in a neutral state.
 */
#include "game/home/ItemShowUIController.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Image.h"
#include "game/home/AddItemEffectManager.h"

void ItemShowUIController::SetItemType(ItemResourceType type) {
    itemResourceType = type;
    if (Engine::UI::Image* image = displayImage.Get()) {
        image->SetSprite(AddItemEffectManager::IsInstanceValid()
                             ? AddItemEffectManager::Instance()->Icon(type)
                             : nullptr);
    }
}

void ItemShowUIController::FadeInEffect() {
    if (Engine::UI::Image* image = displayImage.Get()) {
        // Alpha has to be 0 before the tween starts, since the fade runs from the present colour.
        image->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        Engine::Tween::Fade(image, 1.0f, 0.5f).SetEase(Engine::Ease::Linear);
    }
}

void ItemShowUIController::SetEffectMoveDone(float endScale, float plusValue, bool effectMoveDone) {
    if (!effectMoveDone) {
        MoveDone();
        return;
    }
    // Scale and fade both last 0.5 s, so the fade's completion alone can end the landing. With
    // endScale 1 and plusValue 0.5 the icon grows to 1.5.
    Engine::Tween::Scale(transform(), endScale + plusValue, 0.5f)
        .SetEase(Engine::Ease::Linear)
        .SetRealTime();
    if (Engine::UI::Image* image = displayImage.Get()) {
        Engine::Tween::Fade(image, 0.0f, 0.5f)
            .SetEase(Engine::Ease::Linear)
            .SetRealTime()
            .OnComplete(Engine::Action::Bind(this, &ItemShowUIController::MoveDone));
    } else {
        // Without an image there is no fade to wait for, so the landing ends at once and MoveDone
        // stops the scale tween just started.
        MoveDone();
    }
}

void ItemShowUIController::MoveDone() {
    // Tweens are killed before the reset, as a running one would overwrite the restored scale or
    // colour.
    Engine::Tween::KillObject(gameObject());
    transform()->SetLocalScale(glm::vec3(1.0f));
    if (Engine::UI::Image* image = displayImage.Get()) {
        image->SetColor(glm::vec4(1.0f));
    }
    Disable();
}

void ItemShowUIController::OnDisable() {
    BasePooling::OnDisable();
    Engine::Tween::KillObject(gameObject());
}
