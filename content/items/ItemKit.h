#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/items/ItemModels.h"
#include "content/items/MeshBuilder.h"

namespace Content {

// What an item or prop recipe works with: a mesh builder at the model's density and its list of
// surfaces (one material slot each). Recipes model in world units with the front facing -z.
class ItemKit {
public:
    explicit ItemKit(float edgeLength, FlatSpans flatSpans = FlatSpans::Sampled)
        : mesh(edgeLength, flatSpans) {}

    // Adds a surface and returns its material slot.
    int Surface(std::string name, glm::vec3 color, float gloss, float metallic = 0.0f,
                std::string pattern = "", glm::vec3 patternColor = glm::vec3(1.0f),
                float patternScale = 8.0f);
    // A see-through surface (glass): baseColor alpha below 1.
    int Glass(std::string name, glm::vec3 tint, float alpha, float gloss = 0.95f);
    // Adds a part to a slot.
    void Add(const MeshPart& part, int slot) { mesh.Add(part, slot); }

    // Centres the model on x/z, stands it on y = 0 and scales it to `height` (when > 0); returns
    // the matrix applied so recipes can move their anchor points along.
    glm::mat4 Normalize(float height);

    // Normalize(height), then Build.
    ItemModel Finish(const std::string& name, float height);
    // The mesh as modelled, with one sub-mesh per surface.
    ItemModel Build(const std::string& name);

    MeshBuilder mesh;
    std::vector<ItemSurface> surfaces;
};

// A frame that carries a part's +z to `forward` and its +y towards `up`, then moves it to
// `position` (for flat parts built facing +z).
glm::mat4 Place(const glm::vec3& position, const glm::vec3& forward,
                const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));
// A rotation about `axis` (radians) followed by a move to `position`.
glm::mat4 Turn(const glm::vec3& position, float radians, const glm::vec3& axis);
// Joins two curves (the first point of `b` is dropped when it repeats the end of `a`).
Curve2 Join(Curve2 a, const Curve2& b);

// sRGB-ish hex colour helper: Hex(0xRRGGBB).
glm::vec3 Hex(unsigned rgb);

// Vertex spacing for a model of the given size class at a detail level (below 0: shelf models).
float EdgeFor(float height, int detail);

}  // namespace Content
