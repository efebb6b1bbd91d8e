#pragma once

#include <optional>
#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine::UI {
class InputField;
}

// The testers' level field on the home screen (shown when the remote switch SelectLevelTest is
// on): when editing ends, a number from 1 to kMaxLevel sets CurrentLevel to it - 1 and opens the
// level as the play button does; anything else is ignored. Numbers past the catalogue play its
// last level (the level flow clamps the index). Main thread only.
class SelectLevelInputTest : public Engine::Component {
public:
    static constexpr int kMaxLevel = 60;

    Engine::Ref<Engine::UI::InputField> inputField;
    int level = 0;  // the last number parsed

    // The level number in `text` when it is a whole number from 1 to kMaxLevel.
    static std::optional<int> Parse(const std::string& text);
    void OnEndEdit(std::string text);

protected:
    void Start() override;
};
