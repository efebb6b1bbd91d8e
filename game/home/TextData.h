#pragma once

#include <any>
#include <cstdint>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine::UI {
class Text;
}

// A counter text: the displayed coin or diamond balance (abbreviated), or the level index. It
// fills itself in when shown and on every UpdateData while shown. Main thread only.
class TextData : public Engine::Component {
public:
    enum class TextType : std::int32_t { Coin = 0, Diamond = 1, Level = 2 };

    TextType textType = TextType::Coin;
    // The text written; unset: the text component on the same object.
    Engine::Ref<Engine::UI::Text> txtOut;

    // Writes the current value.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpdateData(Engine::Component* sender, const std::any& payload);
};
