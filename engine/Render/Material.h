#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace Engine {

class Texture;

// How a surface is shaded. Washable and Foam read the vertex colours the cleaner paints as a
// mask: the green channel is how clean a spot is (red = dirty, green = clean).
enum class MaterialKind {
    Lit,          // base colour (times texture) under the scene light, with gentle specular
    Unlit,        // base colour (times texture), no lighting
    Washable,     // a layer of grime over the lit surface where the vertex colour is not green
    Foam,         // white bubbly foam over the lit surface where the vertex colour is not green
    Finished,     // the lit surface, glossier, with a moving sheen and sparkles
    Transparent,  // lit, blended by alpha, drawn back to front after opaque objects
};

// Draw order buckets: lower queues draw first; queues from kTransparentQueues up are blended
// and sorted back to front, the rest are opaque and sorted front to back.
struct RenderQueue {
    static constexpr int kOpaque = 2000;
    static constexpr int kTransparentQueues = 2500;
    static constexpr int kTransparent = 3000;
};

// A shared surface description (hold it in a std::shared_ptr; renderers reference it). Colours
// are sRGB with straight alpha; lighting is computed in linear space.
class Material {
public:
    Material() = default;
    explicit Material(MaterialKind kind, glm::vec4 color = glm::vec4(1.0f));

    std::string name;
    MaterialKind kind = MaterialKind::Lit;

    // Base colour; alpha is the opacity of Transparent materials.
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> texture;  // multiplied into the base colour when set
    glm::vec2 textureScale{1.0f};
    glm::vec2 textureOffset{0.0f};
    // 0 = matte, 1 = mirror-like highlight.
    float gloss = 0.5f;
    // 0 = plastic or paint, 1 = metal (tinted highlights, no diffuse).
    float metallic = 0.0f;
    // Multiply the base colour by the vertex colour (Lit, Unlit, Transparent).
    bool vertexColorTint = false;
    // Draw both faces (the back faces lit from their side).
    bool doubleSided = false;

    // Washable: the dirt's main colour; the shader varies it with procedural noise.
    glm::vec4 grimeColor{0.40f, 0.30f, 0.20f, 1.0f};
    std::shared_ptr<Texture> grimeTexture;  // multiplied into the grime when set
    // Washable and Foam: features per world unit of the object's own space.
    float grimeScale = 3.0f;
    // Washable, 0..1: how strongly dirt is told from clean by texture and sheen rather than hue
    // (grains of dark and light over a matte crust, the clean surface glossier), so it reads in
    // any colour vision and in greyscale.
    float grimeGrain = 0.0f;
    // Washable, 0..1: a glow of grimeGlowColor over the dirt (points out what is left).
    float grimeGlow = 0.0f;
    glm::vec4 grimeGlowColor{1.0f, 0.85f, 0.35f, 1.0f};

    // Finished: colour of the sweeping sheen and sparkles, and sweeps per second.
    glm::vec4 sheenColor{1.0f, 0.97f, 0.88f, 1.0f};
    float sheenSpeed = 0.5f;

    // -1 takes the kind's queue (Transparent: kTransparent, others: kOpaque).
    int renderQueue = -1;

    int queue() const;
    bool transparent() const { return queue() >= RenderQueue::kTransparentQueues; }
};

}  // namespace Engine
