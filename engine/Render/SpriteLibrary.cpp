/*
 * Turns a JSON sprite list into sprites that are built on demand. LoadManifest parses the whole
 * list into entries before it registers anything, so a malformed list leaves Resources and the
 * list of names as they were. Each registration carries its own copy of an entry, from which Build
 * reads the picture when Resources asks for it. Lookups go through Resources by path; the separate
 * list of names serves enumeration.
 */
#include "engine/Render/SpriteLibrary.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "engine/Core/Resources.h"
#include "engine/Platform/Application.h"
#include "engine/Render/TextureFile.h"

namespace Engine {
namespace {

// A function-local static is built at the first call, so it does not depend on the order in which
// globals of other files are initialised. The list outlives worlds and grows with each manifest.
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

struct Entry {
    std::string name;
    std::filesystem::path file;
    int width = 0;
    int height = 0;
    glm::vec4 border{0.0f};  // left, bottom, right, top
};

// Stands in for a picture that failed to load, so callers get something drawable instead of null.
// Point filtering keeps the four squares sharp when stretched; the default bilinear filter would
// blend them. The border stays 0, so it is not sliced.
std::shared_ptr<Sprite> Placeholder(const std::string& name) {
    // Magenta and white squares, two by two (RGBA): plainly a missing picture.
    std::vector<std::uint8_t> pixels = {
        255, 0,   255, 255, 255, 255, 255, 255,  // bottom row
        255, 255, 255, 255, 255, 0,   255, 255,  // top row
    };
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = std::make_shared<Texture>(2, 2, std::move(pixels));
    sprite->texture->filter = TextureFilter::Point;
    sprite->size = glm::vec2(2.0f);
    return sprite;
}

std::shared_ptr<Sprite> Build(const Entry& entry) {
    std::string error;
    std::shared_ptr<Texture> texture = TextureFile::Load(entry.file, error);
    if (!texture) {
        Log::Error("Sprite '{}': {}", entry.name, error);
        return Placeholder(entry.name);
    }
    // Replaces the file stem that TextureFile::Load put there; the two differ when the manifest
    // gives its own "file".
    texture->name = entry.name;
    // Sprites are only drawn: their pixels live on the device once uploaded.
    texture->SetReadable(false);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = entry.name;
    sprite->size = glm::vec2(texture->width(), texture->height());
    // The border was measured on the listed size; follow the picture if it came out another size.
    const glm::vec2 scale = entry.width > 0 && entry.height > 0
                                ? sprite->size / glm::vec2(entry.width, entry.height)
                                : glm::vec2(1.0f);
    // Left and right follow the width, bottom and top the height. Listed as 160x160 with left 56
    // and top 52, a picture of 80x320 gives a scale of (0.5, 2), so left becomes 28 and top 104.
    // Without a listed size the scale is 1 and the border is taken as it stands.
    sprite->border = entry.border * glm::vec4(scale.x, scale.y, scale.x, scale.y);
    // Moved last: the size above is read through `texture`, which is null after this.
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace

int SpriteLibrary::LoadManifest(const std::filesystem::path& manifest) {
    std::ifstream in(manifest);
    if (!in) {
        Log::Error("Cannot read the sprite list {}", manifest.string());
        return -1;
    }
    std::vector<Entry> entries;
    // Parse errors, missing keys and values of the wrong type all arrive as exceptions derived
    // from std::exception, so one handler covers them and the two checks thrown by hand.
    try {
        const nlohmann::json root = nlohmann::json::parse(in);
        const nlohmann::json& sprites = root.at("sprites");
        if (!sprites.is_array()) {
            throw std::runtime_error("\"sprites\" is not an array");
        }
        for (const nlohmann::json& item : sprites) {
            Entry entry;
            entry.name = item.at("name").get<std::string>();
            if (entry.name.empty()) {
                throw std::runtime_error("a sprite has an empty name");
            }
            // The path is taken from the manifest's folder, not the working directory. An absolute
            // "file" replaces that folder altogether.
            entry.file = manifest.parent_path() / item.value("file", entry.name + ".png");
            entry.width = item.value("width", 0);
            entry.height = item.value("height", 0);
            // The border may be partial: a side that is not given counts as 0.
            if (const auto border = item.find("border"); border != item.end()) {
                entry.border = glm::vec4(border->value("left", 0.0f), border->value("bottom", 0.0f),
                                         border->value("right", 0.0f), border->value("top", 0.0f));
            }
            entries.push_back(std::move(entry));
        }
    } catch (const std::exception& e) {
        Log::Error("The sprite list {} is malformed: {}", manifest.string(), e.what());
        return -1;
    }
    auto& names = Names();
    for (const Entry& entry : entries) {
        // The entry is captured by value because `entries` is gone by the time the factory runs.
        Resources::RegisterLazy<Sprite>("sprites/" + entry.name, [entry] { return Build(entry); });
        if (std::find(names.begin(), names.end(), entry.name) == names.end()) {
            names.push_back(entry.name);
        }
    }
    // Counts list entries, so a name listed twice counts twice here but appears once in names().
    return static_cast<int>(entries.size());
}

int SpriteLibrary::LoadBuiltArt() {
    return LoadManifest(Application::assetsPath() / "art" / "sprites.json");
}

SpriteRef SpriteLibrary::Get(std::string_view name) {
    std::string path = "sprites/";
    path += name;
    auto sprite = Resources::Load<Sprite>(path);
    if (!sprite) {
        Log::Warning("There is no sprite named '{}'", name);
    }
    return sprite;
}

const std::vector<std::string>& SpriteLibrary::names() {
    return Names();
}

}  // namespace Engine
