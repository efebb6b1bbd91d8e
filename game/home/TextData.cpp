/*
 * Keeps a counter text in step with the player data. OnEnable finds the text, writes the value
 * once and subscribes to UpdateData; each event then runs Refresh, which picks the value by
 * textType, until OnDisable unsubscribes.
 */
#include "game/home/TextData.h"
#include "game/Canvas/LocalizedText.h"

#include <string>

#include "engine/Core/GameObject.h"
#include "engine/UI/Text.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/core/EventDispatcher.h"
#include "game/home/AbbrevationUtility.h"

namespace {

// Texts: keys of the string tables.
constexpr const char* kLevelText = "hud.level";

// Registration and removal both build their callback here from the same object and method, so that
// the removal names the listener that was registered.
Halvek::EventCallback Listener(TextData* self,
                               void (TextData::*method)(Engine::Component*, const std::any&)) {
    return Halvek::EventCallback::Bind(self, method);
}

}  // namespace

void TextData::OnEnable() {
    // A text assigned beforehand wins; the lookup on this object is only the fallback.
    if (!txtOut) {
        txtOut = Engine::Ref<Engine::UI::Text>(gameObject()->GetComponent<Engine::UI::Text>());
    }
    // Updates sent while the object was disabled were not heard, so the value is written again
    // each time it is enabled.
    Refresh();
    Halvek::EventDispatcher::RegisterListener(Halvek::EventID::UpdateData,
                                              Listener(this, &TextData::OnUpdateData));
}

void TextData::OnDisable() {
    Halvek::EventDispatcher::RemoveListener(Halvek::EventID::UpdateData,
                                            Listener(this, &TextData::OnUpdateData));
}

void TextData::OnUpdateData(Engine::Component* /*sender*/, const std::any& /*payload*/) {
    Refresh();
}

void TextData::Refresh() {
    Engine::UI::Text* text = txtOut.Get();
    // Without a text or player data the old content stays.
    if (!text || !GameData::IsInstanceValid()) {
        return;
    }
    const GameData* data = GameData::Instance();
    switch (textType) {
        case TextType::Coin:
            text->SetText(AbbrevationUtility::AbbreviateNumber(data->CoinFake));
            break;
        case TextType::Diamond:
            text->SetText(AbbrevationUtility::AbbreviateNumber(data->DiamondFake));
            break;
        case TextType::Level:
            Localize(text, kLevelText, {std::to_string(data->CurrentLevel())});
            break;
    }
}
