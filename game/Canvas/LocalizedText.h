#pragma once

#include <string>
#include <vector>

#include "engine/Core/Component.h"
#include "game/core/EventDispatcher.h"

namespace Engine::UI {
class Text;
}

// Keeps the Text on its object showing the string table's text of `key` (with `args` in its
// "{0}", "{1}"... places) in the current language: it renders when enabled and again on every
// CheckLanguage, so an open screen switches language at once and a hidden one on showing.
// When something else has written the Text since, the key is dropped and the text is left
// alone. Main thread only.
class LocalizedText : public Engine::Component {
public:
    // Shows `key` (formatted with `args`) now and from then on.
    void SetKey(std::string key, std::vector<std::string> args = {});
    const std::string& key() const { return key_; }
    const std::vector<std::string>& args() const { return args_; }
    // Writes the current language's text into the Text (nothing without a key).
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCheckLanguage(Engine::Component* sender, const std::any& payload);

    std::string key_;
    std::vector<std::string> args_;
    std::string shown_;  // what this component last wrote
    bool wrote_ = false;
    Halvek::EventCallback listener_;
    bool listening_ = false;
};

// Gives `text` the string table's `key` (adding the LocalizedText when it has none) and shows it
// now. A null text does nothing. Returns the component.
LocalizedText* Localize(Engine::UI::Text* text, std::string key,
                        std::vector<std::string> args = {});
// Shows `textOrKey` in `text`: the current language's text when it is a key of the string tables
// (from then on, as Localize), else the text as it stands. For names that may be keys (the
// catalogue's item names) and layout captions.
LocalizedText* LocalizeIfKey(Engine::UI::Text* text, const std::string& textOrKey);
