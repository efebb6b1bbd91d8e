#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Halvek {

// The game's string tables: every text a player sees is looked up here by key in the current
// language. A table is a flat JSON object of key -> UTF-8 text, one per language code
// (<assets>/strings/<code>.json); texts may hold "{0}", "{1}"... where numbers and times go.
// English is built into the program (from content/strings/en.json), so it is always complete
// and is the fallback for any key a language lacks; a language whose table is missing or damaged
// falls back to English as a whole, with one error naming the file. Process-wide, main thread
// only.
class Localization {
public:
    // The text of a table: a language code ("fr") -> the file's text, or nullopt when there is
    // none. The default reads <Application::assetsPath()>/strings/<code>.json. Tests put their
    // own tables here.
    using TableReader = std::function<std::optional<std::string>(const std::string& code)>;

    static constexpr std::string_view kEnglish = "en";

    // Switches to the table of `code` (lower-case letters only, as the catalogue's flags name
    // them). Returns false, staying on English, when the code is malformed or its table is
    // missing or damaged (logged once per code). Tables are read once and kept.
    static bool Use(std::string_view code);
    // The language in use ("en" until another is used).
    static const std::string& Code();

    // The text of `key` in the current language; the English text when the language lacks it
    // (logged once per key); the key itself when English lacks it too (an error, once).
    static const std::string& Text(std::string_view key);
    // Text(key) with "{0}", "{1}"... replaced by `args` in order; a placeholder without an
    // argument stays as written.
    static std::string Format(std::string_view key, std::initializer_list<std::string_view> args);
    static std::string Format(std::string_view key, const std::vector<std::string>& args);
    // The same replacement over any text.
    static std::string Substitute(std::string_view text, const std::vector<std::string>& args);
    // The English text of `key` (the key itself when English lacks it).
    static const std::string& EnglishText(std::string_view key);
    // Whether English has `key`.
    static bool HasKey(std::string_view key);

    // Replaces how tables are read (nullptr restores the files) and forgets every table read.
    static void SetTableReader(TableReader reader);
    // Back to English with the files as the source, every table and logged key forgotten.
    static void Reset();

    // The built-in English table's text.
    static std::string_view BuiltInEnglish();
};

}  // namespace Halvek
