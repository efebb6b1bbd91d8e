/*
 * Turns JSON text into checked promotion records in two stages. The size check, the parse and the
 * search for the list array come first, and a failure there throws Error for the whole text.
 * ReadEntries then reads each element on its own and turns a failure into a warning, so one bad
 * game costs only itself. Both public readers share these stages and differ in the entry reader
 * they pass in, ReadGame or ReadInfo. The featured game of ReadConfigData is read outside
 * ReadEntries, so a failure there refuses the list.
 */
#include "game/promotion/MoregameListReader.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/Platform/Web.h"
#include "engine/Serialization/Json.h"

namespace MoregameListReader {
namespace {

using Engine::Json::Kind;
using Engine::Json::Node;

// A member that must be text (absent: empty); throws Error with the reason otherwise.
std::string Text(const Node& entry, std::string_view name, const Limits& limits) {
    const std::optional<Node> member = entry.Member(name);
    // An explicit null reads like an absent member. Whether the text may be empty is left to the
    // callers: ReadGame insists on GameName but accepts an empty IconLink.
    if (!member || member->kind() == Kind::Null) {
        return {};
    }
    if (member->kind() != Kind::String) {
        throw Error(std::string(name) + " is not a text");
    }
    std::string value = member->AsString();
    // The limit counts bytes, so a name with multi-byte characters reaches it with fewer letters.
    if (value.size() > limits.maxFieldLength) {
        throw Error(std::string(name) + " is too long");
    }
    return value;
}

bool Flag(const Node& entry, std::string_view name) {
    const std::optional<Node> member = entry.Member(name);
    if (!member || member->kind() == Kind::Null) {
        return false;
    }
    // A number or the text "true" is refused here, not converted.
    if (member->kind() != Kind::Bool) {
        throw Error(std::string(name) + " is not true or false");
    }
    return member->AsBool();
}

void CheckPicture(const std::string& address, std::string_view name) {
    // An empty address passes because pictures are optional, so code that downloads one has to
    // test for empty itself.
    if (!address.empty() && !IsPictureAddress(address)) {
        throw Error(std::string(name) + " is not an http(s) address");
    }
}

Engine::Json::Document ParseList(std::string_view text, const Limits& limits) {
    // Tested before the parse, so an oversized text costs no parsing. A text of exactly
    // maxTextBytes is still accepted.
    if (text.size() > limits.maxTextBytes) {
        throw Error("the list is " + std::to_string(text.size()) + " bytes, more than " +
                    std::to_string(limits.maxTextBytes));
    }
    // The parser's own exception becomes this namespace's Error, so callers meet malformed JSON as
    // the same type as the other refusals.
    try {
        return Engine::Json::Parse(text, limits.maxDepth);
    } catch (const Engine::Json::Error& error) {
        throw Error(error.what());
    }
}

// The array member `name` of the object `root`, or Error.
Node ListOf(const Node& root, std::string_view name) {
    if (root.kind() != Kind::Object) {
        throw Error("the list is not a JSON object");
    }
    const std::optional<Node> list = root.Member(name);
    if (!list || list->kind() != Kind::Array) {
        throw Error(std::string("the list has no array \"") + std::string(name) + "\"");
    }
    return *list;
}

MoregameInfor ReadGame(const Node& entry, const Limits& limits) {
    if (entry.kind() != Kind::Object) {
        throw Error("not an object");
    }
    MoregameInfor game;
    game.GameName = Text(entry, "GameName", limits);
    game.IconLink = Text(entry, "IconLink", limits);
    game.GameLink = Text(entry, "GameLink", limits);
    game.FullLink = Text(entry, "FullLink", limits);
    game.FullPortraitLink = Text(entry, "FullPortraitLink", limits);
    game.AttributionLink = Text(entry, "AttributionLink", limits);
    game.Portrait = Flag(entry, "Portrait");
    game.Feature = Flag(entry, "Feature");
    // Text returns empty for an absent, a null and an empty member alike, so this one test covers
    // all three.
    if (game.GameName.empty()) {
        throw Error("GameName is missing");
    }
    // The package id matters beyond the link itself: MoregameManager uses it for the installed
    // check and as the key of the icon map, so a game without one could not be handled there.
    if (game.GameLink.empty() || !Engine::Web::IsOpenableAddress(game.GameLink) ||
        PackageIdOf(game.GameLink).empty()) {
        throw Error("GameLink is not a store link with a package id");
    }
    CheckPicture(game.IconLink, "IconLink");
    CheckPicture(game.FullLink, "FullLink");
    CheckPicture(game.FullPortraitLink, "FullPortraitLink");
    // When set, this link takes the place of GameLink in MoregameManager::GameLinkOf and is handed
    // to the platform, hence a check of its own.
    if (!game.AttributionLink.empty() && !IsPictureAddress(game.AttributionLink)) {
        throw Error("AttributionLink is not an http(s) address");
    }
    return game;
}

MoreGameInfo ReadInfo(const Node& entry, const Limits& limits) {
    if (entry.kind() != Kind::Object) {
        throw Error("not an object");
    }
    MoreGameInfo info;
    info.bundleID = Text(entry, "bundleID", limits);
    info.name = Text(entry, "name", limits);
    info.icon = Text(entry, "icon", limits);
    info.cover = Text(entry, "cover", limits);
    // An absent bundleID arrives here as empty text, which IsPackageId refuses. The name, in
    // contrast, may stay empty.
    if (!IsPackageId(info.bundleID)) {
        throw Error("bundleID is not a package id");
    }
    CheckPicture(info.icon, "icon");
    CheckPicture(info.cover, "cover");
    return info;
}

// The index counts from 0, so a nameless second element is reported as "entry 1: GameName is
// missing".
std::string EntryLabel(std::size_t index) {
    return "entry " + std::to_string(index) + ": ";
}

// The usable entries of `list` read by `read`, up to limits.maxGames; an entry that fails to read
// and the entries past the cap are reported in `warnings`.
template <class Read>
auto ReadEntries(const Node& list, const Limits& limits, std::vector<std::string>& warnings,
                 Read read) {
    // The element type follows from what `read` returns, which lets one loop serve both kinds of
    // game.
    std::vector<decltype(read(list, limits))> entries;
    const std::size_t count = list.ArraySize();
    for (std::size_t i = 0; i < count; ++i) {
        // The cap counts kept entries, not visited ones. With maxGames at 50 and a list of 60
        // whose first 5 are unusable, entries 5 to 54 are kept and the loop stops at index 55. A
        // list that ends just as the cap is reached gives no warning.
        if (entries.size() == limits.maxGames) {
            warnings.push_back("the list has " + std::to_string(count) + " games; only the first " +
                               std::to_string(limits.maxGames) + " usable ones are kept");
            break;
        }
        // Catches std::exception, which is wider than Error, so a failure of another standard type
        // inside `read` also drops just this entry.
        try {
            entries.push_back(read(list.Item(i), limits));
        } catch (const std::exception& error) {
            warnings.push_back(EntryLabel(i) + error.what());
        }
    }
    return entries;
}

}  // namespace

// Accepts 1 to 256 characters. The cast is needed because std::isalnum is undefined for negative
// values, which a plain char can hold for bytes above 127.
bool IsPackageId(std::string_view id) {
    return !id.empty() && id.size() <= 256 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    });
}

// For a link ending in "?id=com.a.b&hl=en" the text after "id=" is "com.a.b&hl=en", and the cut at
// '&' leaves "com.a.b". Without an '&', find gives npos and substr keeps the whole rest.
std::string PackageIdOf(std::string_view gameLink) {
    std::string_view id = gameLink;
    if (const std::size_t at = gameLink.find("id="); at != std::string_view::npos) {
        id = gameLink.substr(at + 3);
        id = id.substr(0, id.find('&'));
    }
    return IsPackageId(id) ? std::string(id) : std::string();
}

// The comparison is case-sensitive, so a scheme written in capitals is refused.
bool IsPictureAddress(std::string_view address) {
    return address.starts_with("https://") || address.starts_with("http://");
}

MoregameInfors ReadMoregameInfors(std::string_view text, std::vector<std::string>& warnings,
                                  const Limits& limits) {
    const Engine::Json::Document document = ParseList(text, limits);
    const Node list = ListOf(document.Root(), "Moregames");
    MoregameInfors infors;
    infors.Moregames = ReadEntries(list, limits, warnings, ReadGame);
    return infors;
}

ConfigData ReadConfigData(std::string_view text, std::vector<std::string>& warnings,
                          const Limits& limits) {
    const Engine::Json::Document document = ParseList(text, limits);
    const Node root = document.Root();
    // ListOf also checks that the root is an object, so the lookup of "featured" below never meets
    // another kind of node.
    const Node list = ListOf(root, "moreGames");
    ConfigData data;
    const std::optional<Node> featured = root.Member("featured");
    if (!featured) {
        throw Error("the list has no featured game");
    }
    // Adds the member's name to the reason, as EntryLabel does for array entries, so the message
    // tells which game was at fault.
    try {
        data.featured = ReadInfo(*featured, limits);
    } catch (const Error& error) {
        throw Error(std::string("featured: ") + error.what());
    }
    data.moreGames = ReadEntries(list, limits, warnings, ReadInfo);
    return data;
}

}  // namespace MoregameListReader
