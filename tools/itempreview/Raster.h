#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/items/ItemModels.h"
#include "engine/Render/Mesh.h"

namespace Preview {

// An RGB picture in 0..1 floats, row 0 at the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<glm::vec3> pixels;

    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h)) {}
    glm::vec3& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool SavePng(const std::string& path) const;
};

struct View {
    float yawDegrees = 30.0f;    // camera around the item, 0 = straight at its front (-z side)
    float pitchDegrees = 16.0f;  // camera above the item
    bool dirtyBlend = false;     // blend grime over the surface by the vertex colours
    bool cull = true;            // drop back faces (shows winding mistakes as holes)
};

// Renders `mesh` fitted into the square tile at (x0, y0) of `size` pixels, over a sky gradient.
void RenderTile(Image& image, int x0, int y0, int size, const Engine::Mesh& mesh,
                const std::vector<Content::ItemSurface>& surfaces,
                const std::vector<glm::vec4>& colors, const View& view);

// Writes `text` with its top-left corner at (x, y), `scale` pixels per font unit.
void DrawText(Image& image, int x, int y, const std::string& text, glm::vec3 color, int scale = 2);

}  // namespace Preview
