#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SaveFiles.h"
#include "engine/Core/Ref.h"

namespace Engine {
class GameObject;
namespace UI {
class Text;
}
}  // namespace Engine

class SettingPopup;

namespace Shinebox {

// The autoplay bot's language switch, once per run, in the settings popup opened at home: it
// opens the language list as a player does, presses a language other than the saved one (the
// seed picks it), and checks the saves (CurrentLanguage holds the pressed entry's index), the
// check mark, and that the list's texts now show that language's texts, at least one of them
// changed. Then, as the seed says, it switches back the same way (checked again) or plays on in
// the new language. Step leads the open popup one press at a time and says false once it is done.
class LanguageBot {
public:
    struct Hooks {
        // Presses the element as the finger does and logs `what`; false when it is not pressable.
        std::function<bool(Engine::GameObject* element, const std::string& what)> press;
        std::function<std::optional<SaveFiles>()> saves;
        std::function<void(std::string)> fail;
    };

    LanguageBot(Hooks hooks, std::uint32_t seed);

    // One step over the open settings popup: true while the bot still leads it.
    bool Step(SettingPopup& popup);
    bool done() const { return stage_ == Stage::Done; }
    // Languages chosen in the list (the way back counts).
    int switches() const { return switches_; }

private:
    enum class Stage { Open, Choose, CheckChoice, CheckBack, Close, Done };
    struct Shown {
        Engine::Ref<Engine::UI::Text> text;
        std::string key;
        std::string before;
    };

    bool Choose(SettingPopup& popup, int index, const char* what);
    // The saves and the list after choosing `index`; `expectBefore`: the texts are those of the
    // start again.
    void CheckChosen(SettingPopup& popup, int index, bool expectBefore);
    void Check(bool ok, const std::string& what);

    Hooks hooks_;
    std::uint32_t seed_ = 0;
    Stage stage_ = Stage::Open;
    int from_ = 0;
    int to_ = 0;
    int switches_ = 0;
    std::vector<Shown> shown_;
};

}  // namespace Shinebox
