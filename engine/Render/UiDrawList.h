#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

class Texture;

// One vertex of interface geometry, in screen pixels (origin bottom-left, y up).
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;  // straight (not premultiplied) alpha
};

// A run of triangles sharing one texture and clip rectangle.
struct UiDrawCommand {
    const Texture* texture = nullptr;  // nullptr draws plain colour
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clip = false;
    glm::vec4 clipRect{0.0f};  // x, y, width, height in screen pixels
    // The texture's alpha is a coverage mask (glyph atlases): colour comes from the vertex.
    bool alphaMask = false;
};

// The interface geometry of one canvas for one frame, drawn over the 3D scene in ascending
// `sortKey` order (ties in submission order). The interface system fills it; the renderer draws it.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    std::int64_t sortKey = 0;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

// Where interface systems hand their draw lists to the renderer each frame. The renderer draws
// and clears them in its Render hook; submit from a Render hook of lower order (or earlier).
class UiDrawQueue {
public:
    static void Submit(const UiDrawList* list);
    static const std::vector<const UiDrawList*>& lists();
    static void Clear();
};

}  // namespace Engine
