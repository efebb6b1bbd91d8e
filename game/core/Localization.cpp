/*
 * Loads string tables by language code and resolves keys against them, with a two-step fallback:
 * the current language's table, then the built-in English one, then the key itself. Use picks the
 * table through Load, which parses each one at most once and remembers codes that failed. Text
 * does the lookup, and Format passes its result through Substitute. They share one State object,
 * where lookups also record what has been logged so that a text drawn every frame does not flood
 * the log.
 */
#include "game/core/Localization.h"

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Serialization/Json.h"

namespace Halvek {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// A null current means English is in use, and code then holds "en"; Use and SetTableReader change
// the two together. The std::less<> comparators let the containers be searched with a string_view
// without building a string.
struct State {
    Localization::TableReader reader;
    std::map<std::string, std::shared_ptr<const Table>, std::less<>> tables;  // read once
    std::set<std::string, std::less<>> failedCodes;  // missing or damaged, logged once
    std::set<std::string, std::less<>> loggedKeys;   // missing keys, logged once
    std::shared_ptr<const Table> english;
    std::shared_ptr<const Table> current;
    std::string code{Localization::kEnglish};
};

// Created on the first call, so it does not depend on the order in which static objects are
// initialised.
State& Shared() {
    static State state;
    return state;
}

// Accepts one to eight letters a to z: "fr" passes, "FR" and "pt-br" do not. The code becomes part
// of a file name, so dots and slashes must not get through.
bool IsLanguageCode(std::string_view code) {
    if (code.empty() || code.size() > 8) {
        return false;
    }
    for (char c : code) {
        if (c < 'a' || c > 'z') {
            return false;
        }
    }
    return true;
}

// Returns nullopt only when the file cannot be opened; an empty file gives an empty text, which
// goes on to the parser.
std::optional<std::string> ReadFile(const std::string& code) {
    const auto path = Engine::Application::assetsPath() / "strings" / (code + ".json");
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The table of `text`; throws Engine::Json::Error when it is not a JSON object. A member that is
// not a string is left out, with an error naming it.
Table ParseTable(std::string_view text, std::string_view source) {
    // A flat object: one level of nesting is all a table may have.
    const Engine::Json::Document document = Engine::Json::Parse(text, 1);
    const Engine::Json::Node root = document.Root();
    root.ExpectObject();
    Table table;
    for (std::size_t i = 0; i < root.MemberCount(); ++i) {
        const Engine::Json::Node value = root.MemberValue(i);
        if (value.kind() != Engine::Json::Kind::String) {
            Engine::Log::Error("Strings {}: \"{}\" is not a text; left out", source,
                               root.MemberName(i));
            continue;
        }
        table[root.MemberName(i)] = value.AsString();
    }
    return table;
}

// Parsed on first use and kept even by SetTableReader, so references to English texts stay valid.
// A parse error passes to the caller.
const Table& English() {
    State& state = Shared();
    if (!state.english) {
        // Built from the repository's own file: a fault here is a build fault, not a player's.
        state.english =
            std::make_shared<const Table>(ParseTable(Localization::BuiltInEnglish(), "en"));
    }
    return *state.english;
}

// Returns null for a failed code. A failure is remembered, so the source is not read again for
// that code until SetTableReader clears the record.
std::shared_ptr<const Table> Load(const std::string& code) {
    State& state = Shared();
    if (auto found = state.tables.find(code); found != state.tables.end()) {
        return found->second;
    }
    if (state.failedCodes.count(code) != 0) {
        return nullptr;
    }
    const auto fail = [&](const std::string& why) -> std::shared_ptr<const Table> {
        Engine::Log::Error("Strings: {}; the game stays in English", why);
        state.failedCodes.insert(code);
        return nullptr;
    };
    std::optional<std::string> text = state.reader ? state.reader(code) : ReadFile(code);
    if (!text) {
        return fail("no table for the language \"" + code + "\" (" +
                    (Engine::Application::assetsPath() / "strings" / (code + ".json")).string() +
                    ")");
    }
    try {
        auto table = std::make_shared<const Table>(ParseTable(*text, code + ".json"));
        // Reached only after the whole text has parsed, so a damaged table is never stored.
        state.tables.emplace(code, table);
        return table;
    } catch (const std::exception& error) {
        return fail("the table " + code + ".json is damaged: " + error.what());
    }
}

}  // namespace

bool Localization::Use(std::string_view code) {
    State& state = Shared();
    English();
    // English never goes through Load, so a custom reader is not asked for "en".
    if (code == kEnglish) {
        state.current.reset();
        state.code = kEnglish;
        return true;
    }
    if (!IsLanguageCode(code)) {
        if (state.failedCodes.insert(std::string(code)).second) {
            Engine::Log::Error("Strings: \"{}\" is not a language code; the game stays in English",
                               code);
        }
        state.current.reset();
        state.code = kEnglish;
        return false;
    }
    std::shared_ptr<const Table> table = Load(std::string(code));
    state.current = table;
    // When Load fails, current is already null, and the code must say "en" to match.
    state.code = table ? std::string(code) : std::string(kEnglish);
    return table != nullptr;
}

const std::string& Localization::Code() {
    return Shared().code;
}

const std::string& Localization::Text(std::string_view key) {
    State& state = Shared();
    if (state.current) {
        if (auto found = state.current->find(key); found != state.current->end()) {
            return found->second;
        }
    }
    const Table& english = English();
    if (auto found = english.find(key); found != english.end()) {
        // The language is part of the logged entry, as in "fr:title", so the same key missing from
        // another language is still reported. With English in use there is nothing to report.
        if (state.current && state.loggedKeys.insert(state.code + ":" + std::string(key)).second) {
            Engine::Log::Warning("Strings: \"{}\" has no {} text; shown in English", key,
                                 state.code);
        }
        return found->second;
    }
    // The bare key is logged here, so a key that English lacks too is reported once, not once per
    // language.
    auto logged = state.loggedKeys.find(key);
    if (logged == state.loggedKeys.end()) {
        Engine::Log::Error("Strings: no text for \"{}\"", key);
        logged = state.loggedKeys.insert(std::string(key)).first;
    }
    // The key itself stands in; the set keeps it alive.
    return *logged;
}

// Scans once from left to right and does not rescan inserted arguments, so an argument containing
// "{0}" appears as it is.
std::string Localization::Substitute(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i + 1);
            // Allows one or two characters between the braces: "{12}" has close - i = 3 and
            // passes, while "{}" and "{123}" are copied as plain text.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
                const std::string_view digits = text.substr(i + 1, close - i - 1);
                bool numeric = true;
                std::size_t index = 0;
                for (char c : digits) {
                    numeric = numeric && c >= '0' && c <= '9';
                    // For a non-digit the index is meaningless, but numeric is then false and the
                    // index goes unused.
                    index = index * 10 + static_cast<std::size_t>(c - '0');
                }
                if (numeric && index < args.size()) {
                    out += args[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only this one character is copied, so in "{{0}" the second brace can still start a
        // placeholder.
        out += text[i];
        ++i;
    }
    return out;
}

std::string Localization::Format(std::string_view key, const std::vector<std::string>& args) {
    return Substitute(Text(key), args);
}

// Copies the views into strings, so the arguments need to live only for the call.
std::string Localization::Format(std::string_view key,
                                 std::initializer_list<std::string_view> args) {
    std::vector<std::string> values;
    values.reserve(args.size());
    for (std::string_view arg : args) {
        values.emplace_back(arg);
    }
    return Format(key, values);
}

const std::string& Localization::EnglishText(std::string_view key) {
    const Table& english = English();
    if (auto found = english.find(key); found != english.end()) {
        return found->second;
    }
    return Text(key);  // logs the missing key once
}

// Looks in English only, whatever language is in use, and logs nothing.
bool Localization::HasKey(std::string_view key) {
    return English().count(key) != 0;
}

// Ends the life of references Text returned from a loaded language or for a missing key; callers
// must fetch those texts again. Call Use afterwards to leave English.
void Localization::SetTableReader(TableReader reader) {
    State& state = Shared();
    state.reader = std::move(reader);
    state.tables.clear();
    state.failedCodes.clear();
    state.loggedKeys.clear();
    state.current.reset();
    state.code = kEnglish;
}

void Localization::Reset() {
    SetTableReader(nullptr);
}

}  // namespace Halvek
