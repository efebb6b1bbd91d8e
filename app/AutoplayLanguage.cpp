/*
 * Exercises the language list of the settings popup: it opens the list, picks another entry and
 * compares the saved index, the check marks, the active language and the visible texts with that
 * choice. Some seeds then switch back and compare again before closing. Step performs one stage
 * per call, and a press is checked in the call after it. The texts captured in shown_ before the
 * first switch serve both comparisons, so they must be taken before any entry is pressed.
 */
#include "app/AutoplayLanguage.h"

#include <cstdio>

#include <fmt/core.h>

#include "app/PopupChoice.h"
#include "engine/Core/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Text.h"
#include "game/Canvas/LocalizedText.h"
#include "game/config/LanguageManager.h"
#include "game/core/Localization.h"
#include "game/rewards/LanguageItem.h"
#include "game/rewards/SettingPopup.h"

namespace Shinebox {
namespace {

bool Showing(const Engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

}  // namespace

LanguageBot::LanguageBot(Hooks hooks, std::uint32_t seed) : hooks_(std::move(hooks)), seed_(seed) {}

// The message is built before the call even when the check passes, so its arguments must be valid
// in either case, a null item included.
void LanguageBot::Check(bool ok, const std::string& what) {
    if (!ok) {
        hooks_.fail("language: " + what);
    }
}

// The index is not tested here; the Choose stage keeps from_ and to_ inside the list. False means
// the entry is null or the press was not made.
bool LanguageBot::Choose(SettingPopup& popup, int index, const char* what) {
    LanguageItem* item = popup.listLanguageItem[static_cast<std::size_t>(index)].Get();
    return item && hooks_.press(item->gameObject(),
                                fmt::format("Setting: {} {} ({})", what, item->languageName,
                                            LanguageManager::CodeAt(index)));
}

void LanguageBot::CheckChosen(SettingPopup& popup, int index, bool expectBefore) {
    // Saves that cannot be read skip only this comparison; the ones below still run.
    if (const std::optional<SaveFiles> saves = hooks_.saves()) {
        Check(saves->Int("CurrentLanguage") == index,
              fmt::format("entry {} was pressed but CurrentLanguage holds {}", index,
                          saves->Int("CurrentLanguage")));
    }
    for (std::size_t i = 0; i < popup.listLanguageItem.size(); ++i) {
        const LanguageItem* item = popup.listLanguageItem[i].Get();
        // Demands the mark on the chosen entry and on no other; a null entry is reported as well.
        Check(item && item->IsChecked() == (static_cast<int>(i) == index),
              fmt::format("entry {} {} its check mark after choosing {}", i,
                          item && item->IsChecked() ? "shows" : "lacks", index));
    }
    Check(Halvek::Localization::Code() == LanguageManager::CodeAt(index),
          fmt::format("the texts are in '{}' after choosing '{}'", Halvek::Localization::Code(),
                      LanguageManager::CodeAt(index)));
    bool changed = false;
    for (const Shown& shown : shown_) {
        const Engine::UI::Text* text = shown.text.Get();
        // The text may have gone since it was captured, in which case there is nothing left to
        // compare.
        if (!text) {
            continue;
        }
        const std::string expected = Halvek::Localization::Text(shown.key);
        Check(text->text() == expected,
              fmt::format("\"{}\" shows \"{}\", not \"{}\"", shown.key, text->text(), expected));
        // One differing text is enough, since two languages may share the same word for some keys.
        changed = changed || text->text() != shown.before;
        if (expectBefore) {
            Check(text->text() == shown.before,
                  fmt::format("\"{}\" shows \"{}\" after switching back, not \"{}\"", shown.key,
                              text->text(), shown.before));
        }
    }
    // Asked only of the first switch, as going back is meant to restore the captured texts. An
    // empty shown_ is reported here too.
    if (!expectBefore) {
        Check(changed, fmt::format("no text of the list changed from '{}' to '{}'",
                                   LanguageManager::CodeAt(from_), LanguageManager::CodeAt(index)));
    }
}

bool LanguageBot::Step(SettingPopup& popup) {
    const int count = static_cast<int>(popup.listLanguageItem.size());
    switch (stage_) {
        case Stage::Open: {
            Engine::UI::Button* open = popup.openChooseLanguageButton.Get();
            // At least two entries are needed to switch at all, and the Choose stage divides by
            // count - 1, which would be zero for a single one.
            if (count < 2 || !open || !Showing(open->gameObject()) ||
                !hooks_.press(open->gameObject(), "Setting: opening the language list")) {
                stage_ = Stage::Done;  // in a level the popup has no language row
                return false;
            }
            stage_ = Stage::Choose;
            return true;
        }
        case Stage::Choose: {
            const std::optional<SaveFiles> saves = hooks_.saves();
            from_ = saves ? static_cast<int>(saves->Int("CurrentLanguage")) : 0;
            // A saved index outside the list counts as entry 0. The target then lies 1 plus a
            // remainder below count - 1 further on, so it wraps round without landing on from_:
            // with 5 entries, from_ 3 and remainder 2, it is (3 + 1 + 2) % 5 = 1.
            if (from_ < 0 || from_ >= count) {
                from_ = 0;
            }
            // Any other language of the list, as the seed says.
            to_ = (from_ + 1 + static_cast<int>((SeedBits(seed_) >> 11) % (count - 1))) % count;
            shown_.clear();
            if (Engine::GameObject* page = popup.chooseLanguageContent.Get()) {
                for (Engine::UI::Text* text : page->GetComponentsInChildren<Engine::UI::Text>()) {
                    const LocalizedText* localized =
                        text->gameObject()->GetComponent<LocalizedText>();
                    // A text without a key has no table entry to be compared with, so it is left
                    // out.
                    if (localized && !localized->key().empty()) {
                        shown_.push_back(
                            {Engine::Ref<Engine::UI::Text>(text), localized->key(), text->text()});
                    }
                }
            }
            Check(!shown_.empty(), "the language list shows no text of the string tables");
            // If the entry could not be pressed there is no switch to check, so the list is just
            // closed.
            if (!Choose(popup, to_, "choosing")) {
                stage_ = Stage::Close;
                return true;
            }
            stage_ = Stage::CheckChoice;
            return true;
        }
        case Stage::CheckChoice: {
            ++switches_;
            CheckChosen(popup, to_, false);
            // Half the seeds go back to where they were; the others play on in the new language.
            const bool back = (SeedBits(seed_) >> 7) % 2 == 0;
            // This choice rests on bit 7 of the seed bits, while the target came from bit 11
            // upwards, so the two do not share bits. If the way back cannot be pressed, the list
            // is closed in the new language.
            if (back && Choose(popup, from_, "back to")) {
                stage_ = Stage::CheckBack;
                return true;
            }
            if (!back) {
                std::printf("autoplay: playing on in %s\n", LanguageManager::CodeAt(to_).c_str());
            }
            stage_ = Stage::Close;
            return true;
        }
        case Stage::CheckBack:
            ++switches_;
            CheckChosen(popup, from_, true);
            stage_ = Stage::Close;
            return true;
        // Closing is tried once; the stage ends as Done whether or not the button was there.
        case Stage::Close: {
            Engine::UI::Button* back = popup.closeChooseLanguageButton.Get();
            if (back) {
                hooks_.press(back->gameObject(), "Setting: closing the language list");
            }
            stage_ = Stage::Done;
            return true;
        }
        // Step does not leave this stage again, so later calls return false and leave the frame to
        // the caller.
        case Stage::Done:
            break;
    }
    return false;
}

}  // namespace Shinebox
