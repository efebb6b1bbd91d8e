/*
 * Turns a number typed into a field into a level start. Start hooks the field's end-of-edit event;
 * the handler parses the text, stores the index in GameData, hides the parent object and then asks
 * the home menu to open the level.
 */
#include "game/home/SelectLevelInputTest.h"

#include <charconv>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/UI/InputField.h"
#include "engine/UI/Text.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/home/HomeMenuBase.h"

void SelectLevelInputTest::Start() {
    if (Engine::UI::InputField* field = inputField.Get()) {
        field->onEndEdit.Add(
            Engine::Callback<void(std::string)>::Bind(this, &SelectLevelInputTest::OnEndEdit));
    }
}

std::optional<int> SelectLevelInputTest::Parse(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The parse must stop exactly at the end, so "12a" is refused. from_chars skips no leading
    // space and takes no plus sign, so " 12" and "+5" fail as well, and an empty text reports an
    // error.
    if (error != std::errc() || stop != end || value < 1 || value > kMaxLevel) {
        return std::nullopt;
    }
    return value;
}

void SelectLevelInputTest::OnEndEdit(std::string text) {
    Engine::Log::Info("SelectLevelInputTest: {}", text);
    const std::optional<int> parsed = Parse(text);
    if (!parsed) {
        return;
    }
    level = *parsed;
    GameData* data = GameData::TryInstance();
    if (!data) {
        return;
    }
    // Typed numbers start at 1 and the stored index at 0: typing 12 stores 11.
    data->SetCurrentLevel(level - 1);
    if (Engine::Transform* parent = transform()->parent()) {
        parent->gameObject()->SetActive(false);
    }
    if (HomeMenuBase* menu = HomeMenuBase::IsInstanceValid() ? HomeMenuBase::Instance() : nullptr) {
        menu->GoToLevel();
    }
}
