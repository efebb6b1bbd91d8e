#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Render/Sprite.h"

namespace Engine {

// The interface art by name. A manifest (the built art's sprites.json) lists the sprites:
//   {"sprites": [{"name": "panel", "width": 160, "height": 160,
//                 "border": {"left": 56, "top": 52, "right": 56, "bottom": 60}}, ...]}
// with the picture in "<name>.png" beside the manifest (or in "file" when given) and an optional
// 9-slice border in pixels. Each sprite is registered in Resources under "sprites/<name>" and its
// picture is read on first use; a picture that cannot be read logs an error once and gives a
// magenta placeholder. Main thread only.
class SpriteLibrary {
public:
    // Registers every sprite of `manifest`; returns how many, or -1 (logged) when the manifest
    // is missing or malformed.
    static int LoadManifest(const std::filesystem::path& manifest);
    // The built art: <Application::assetsPath()>/art/sprites.json.
    static int LoadBuiltArt();

    // The sprite called `name`, or null (logged as a warning) when none is registered.
    static SpriteRef Get(std::string_view name);
    // Names from the manifests loaded so far, in manifest order.
    static const std::vector<std::string>& names();
};

}  // namespace Engine
