#pragma once

#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/core/EventDispatcher.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

// One entry of the settings' language list: the language's flag and name, and a check mark on
// the chosen one. Pressing it chooses that language (saved) and posts CheckLanguage, on which
// every entry moves its mark. Main thread only.
class LanguageItem : public Engine::Component {
public:
    // --- Set in the template ---
    Engine::Ref<Engine::UI::Image> flag;
    Engine::Ref<Engine::UI::Text> nameText;
    Engine::Ref<Engine::UI::Button> languageButton;
    Engine::Ref<Engine::GameObject> checkIcon;

    // --- State ---
    int index = 0;
    std::string languageName;

    // Name and flag from entry `index` of the language catalogue; the mark on the saved choice.
    void SetData(int value);
    void ChooseLanguage();
    bool IsChecked() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCheckLanguage(Engine::Component* sender, const std::any& payload);
    void Check();

    Halvek::EventCallback listener_;
    bool listening_ = false;
};
