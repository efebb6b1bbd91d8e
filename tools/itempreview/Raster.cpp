/*
 * Draws meshes in software into tiles of a float image, writes text on it and saves it as a PNG.
 * RenderTile frames the mesh by its bounds, projects the vertices, fills triangles against a depth
 * buffer at twice the tile's resolution and averages the samples down. Shade gives each visible
 * sample its colour, with the noise and environment helpers behind it. Colours may exceed 1 until
 * SavePng clamps them. The macro compiles the PNG writer here, so no other source linked with this
 * one may define it.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace Preview {

// Expects width * height pixels, row by row from the top. The bytes are packed RGB without
// padding, hence the stride of width * 3. Returns false when the writer fails.
bool Image::SavePng(const std::string& path) const {
    std::vector<std::uint8_t> bytes(pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            // Rounds to the nearest step: 0.5 gives 127.5 and is stored as 128. Clamping first
            // keeps bright values inside a byte.
            bytes[i * 3 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
                std::lround(std::clamp(pixels[i][c], 0.0f, 1.0f) * 255.0f));
        }
    }
    return stbi_write_png(path.c_str(), width, height, 3, bytes.data(), width * 3) != 0;
}

namespace {

glm::vec3 Sky(float t) {
    return glm::mix(glm::vec3(0.99f, 0.95f, 0.90f), glm::vec3(0.70f, 0.84f, 0.98f), t);
}

// Studio surroundings seen in reflections: bright soft boxes above, warm floor below.
glm::vec3 Environment(const glm::vec3& r) {
    glm::vec3 c = glm::mix(glm::vec3(0.45f, 0.40f, 0.36f), glm::vec3(0.85f, 0.92f, 1.0f),
                           glm::smoothstep(-0.25f, 0.35f, r.y));
    // The second step has its edges in falling order, so it gives 1 for z at or below -0.4 and 0
    // from 0.2 up. The box thus lies high on the -z side, where the eye stands at yaw 0. Inside it
    // the sum passes 1, with blue reaching 2.4.
    const float box = glm::smoothstep(0.55f, 0.75f, r.y) * glm::smoothstep(0.2f, -0.4f, r.z);
    c += glm::vec3(1.4f) * box;
    const float strip = glm::smoothstep(0.08f, 0.0f, std::abs(r.y - 0.15f)) * 0.6f;
    return c + glm::vec3(strip);
}

float Hash(glm::vec3 p) {
    p = glm::fract(p * 0.3183099f + glm::vec3(0.1f, 0.2f, 0.3f));
    p *= 17.0f;
    return glm::fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float Noise(const glm::vec3& x) {
    const glm::vec3 i = glm::floor(x), f = glm::fract(x);
    // Eases f so that the slope is zero at cell borders: 0.25 becomes 0.156 and 0.5 stays.
    // Neighbouring cells share corner values, so no seams show.
    const glm::vec3 u = f * f * (3.0f - 2.0f * f);
    auto h = [&](float a, float b, float c) { return Hash(i + glm::vec3(a, b, c)); };
    return glm::mix(
        glm::mix(glm::mix(h(0, 0, 0), h(1, 0, 0), u.x), glm::mix(h(0, 1, 0), h(1, 1, 0), u.x), u.y),
        glm::mix(glm::mix(h(0, 0, 1), h(1, 0, 1), u.x), glm::mix(h(0, 1, 1), h(1, 1, 1), u.x), u.y),
        u.z);
}

struct Light {
    glm::vec3 dir;
    glm::vec3 color;
};

// n and v must be unit vectors, with v pointing from the surface to the eye. The result is not
// limited to 1.
glm::vec3 Shade(const Content::ItemSurface& s, glm::vec2 uv, glm::vec3 n, const glm::vec3& v,
                const glm::vec3& worldPos, const glm::vec4& vertexColor, bool dirty) {
    glm::vec3 base = glm::vec3(Content::SurfaceColorAt(s, uv));
    float gloss = s.gloss, metallic = s.metallic;
    if (dirty) {
        const float red = vertexColor.r, green = vertexColor.g;
        // The red share of red plus green: 0.6 and 0.2 give 0.75. With both at zero the floor
        // under the divisor avoids 0 / 0 and the result is 0, no dirt.
        const float dirt = std::clamp(red / std::max(red + green, 1e-4f), 0.0f, 1.0f);
        const float grain = Noise(worldPos * 18.0f) * 0.6f + Noise(worldPos * 55.0f) * 0.4f;
        const glm::vec3 grime =
            glm::mix(glm::vec3(0.30f, 0.24f, 0.16f), glm::vec3(0.55f, 0.45f, 0.30f), grain);
        // The offset of 0.25 sets a minimum: where dirt is 1, grain 0 still covers about 17
        // percent after the factor below, and grain from 0.3 up covers fully.
        const float cover = dirt * glm::smoothstep(0.15f, 0.55f, grain + 0.25f);
        base = glm::mix(base, grime, std::min(1.0f, cover * 1.1f));
        gloss *= 1.0f - dirt * 0.9f;
        metallic *= 1.0f - dirt;
    }
    // With culling off, back sides are drawn too; their normal is turned to the viewer, or they
    // would be lit from the wrong side.
    if (glm::dot(n, v) < 0.0f) {
        n = -n;
    }
    static const Light lights[] = {
        {glm::normalize(glm::vec3(-0.55f, 0.75f, -0.55f)), glm::vec3(1.0f, 0.97f, 0.92f)},
        {glm::normalize(glm::vec3(0.7f, 0.25f, -0.45f)), glm::vec3(0.35f, 0.38f, 0.45f)},
        {glm::normalize(glm::vec3(0.1f, 0.4f, 1.0f)), glm::vec3(0.35f, 0.35f, 0.35f)},
    };
    const glm::vec3 ambient =
        glm::mix(glm::vec3(0.42f, 0.38f, 0.34f), glm::vec3(0.62f, 0.68f, 0.78f), n.y * 0.5f + 0.5f);
    glm::vec3 diffuse = ambient * 0.75f;
    glm::vec3 highlight(0.0f);
    // Gloss 0 gives an exponent of 6 and gloss 1 gives 306. The factor (exponent + 8) / 64 below
    // grows with it, so a tighter highlight is also brighter.
    const float exponent = 6.0f + gloss * gloss * 300.0f;
    const glm::vec3 highlightColor = glm::mix(glm::vec3(1.0f), base, metallic);
    for (const Light& l : lights) {
        const float ndl = std::max(0.0f, glm::dot(n, l.dir));
        diffuse += l.color * ndl;
        const glm::vec3 hv = glm::normalize(l.dir + v);
        highlight += l.color * highlightColor *
                     (std::pow(std::max(0.0f, glm::dot(n, hv)), exponent) * (0.05f + gloss * 0.9f) *
                      ndl * (exponent + 8.0f) / 64.0f);
    }
    const float fresnel = std::pow(1.0f - std::max(0.0f, glm::dot(n, v)), 5.0f);
    const glm::vec3 r = glm::reflect(-v, n);
    const glm::vec3 env = Environment(r);
    const glm::vec3 reflect =
        env * (metallic * base + glm::vec3((1.0f - metallic) * gloss * (0.04f + 0.5f * fresnel)));
    // The curve that follows leaves values up to 0.8 alone; 1.0 becomes 0.95 and 1.8 becomes 1.44.
    glm::vec3 c =
        base * diffuse * (1.0f - metallic * 0.8f) + highlight + reflect * (0.35f + 0.65f * gloss);
    // Soft tone curve keeps highlights from clipping hard.
    return c / (1.0f + 0.25f * glm::max(c - glm::vec3(0.8f), glm::vec3(0.0f)));
}

}  // namespace

// Normals, uv and colors are read with the vertex indices, so each needs one entry per vertex,
// while surfaces may be shorter than the sub-mesh list. x0 and y0 must not be negative, since only
// the right and bottom image edges are checked.
void RenderTile(Image& image, int x0, int y0, int size, const Engine::Mesh& mesh,
                const std::vector<Content::ItemSurface>& surfaces,
                const std::vector<glm::vec4>& colors, const View& view) {
    constexpr int kSuper = 2;
    const int S = size * kSuper;
    std::vector<glm::vec3> color(static_cast<std::size_t>(S * S));
    std::vector<float> depth(static_cast<std::size_t>(S * S), 0.0f);  // 1/z, 0 = far
    for (int y = 0; y < S; ++y) {
        const glm::vec3 sky = Sky(1.0f - static_cast<float>(y) / static_cast<float>(S));
        for (int x = 0; x < S; ++x) {
            color[static_cast<std::size_t>(y * S + x)] = sky;
        }
    }

    const Engine::Bounds& b = mesh.bounds();
    const float radius = std::max(glm::length(b.extents), 1e-3f);
    const float yaw = glm::radians(view.yawDegrees), pitch = glm::radians(view.pitchDegrees);
    // Yaw 0 and pitch 0 put the eye on the -z side, looking towards +z. Pitch has to stay off 90
    // degrees, where the view is parallel to the up axis and right has no direction.
    const glm::vec3 toEye(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                          -std::cos(yaw) * std::cos(pitch));
    const float tanHalf = std::tan(glm::radians(15.0f));
    const glm::vec3 target = b.center;
    // At radius / sin(15 degrees) the bounding sphere would just touch the edges of the 30-degree
    // view. The factor 0.92 moves closer: radius 1 gives a distance of about 3.55.
    const glm::vec3 eye = target + toEye * (radius / std::sin(glm::radians(15.0f)) * 0.92f);
    const glm::vec3 fwd = glm::normalize(target - eye);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
    const glm::vec3 up = glm::cross(fwd, right);

    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uvs = mesh.uv();
    struct Projected {
        float x, y, invZ;
    };
    std::vector<Projected> proj(pos.size());
    for (std::size_t i = 0; i < pos.size(); ++i) {
        const glm::vec3 d = pos[i] - eye;
        const float z = std::max(glm::dot(d, fwd), 1e-4f);
        const float sx = glm::dot(d, right) / (z * tanHalf);
        const float sy = glm::dot(d, up) / (z * tanHalf);
        // Maps -1..1 to 0..S, with y turned over because row 0 is at the top. 1/z is kept because
        // it varies linearly across the screen and z does not.
        proj[i] = {(sx * 0.5f + 0.5f) * static_cast<float>(S),
                   (0.5f - sy * 0.5f) * static_cast<float>(S), 1.0f / z};
    }

    // Opaque sub-meshes first; see-through ones after, blended and without writing depth.
    std::vector<int> order;
    for (int pass = 0; pass < 2; ++pass) {
        for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
            const bool clear = sub < static_cast<int>(surfaces.size()) &&
                               surfaces[static_cast<std::size_t>(sub)].baseColor.a < 1.0f;
            if (clear == (pass == 1)) {
                order.push_back(sub);
            }
        }
    }
    for (int sub : order) {
        const Content::ItemSurface fallback;
        const Content::ItemSurface& surface = sub < static_cast<int>(surfaces.size())
                                                  ? surfaces[static_cast<std::size_t>(sub)]
                                                  : fallback;
        const float alpha = surface.baseColor.a;
        const auto& tris = mesh.GetTriangles(sub);
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const std::uint32_t ia = tris[t], ib = tris[t + 1], ic = tris[t + 2];
            const glm::vec3 face = glm::cross(pos[ib] - pos[ia], pos[ic] - pos[ia]);
            if (view.cull && glm::dot(face, pos[ia] - eye) >= 0.0f) {
                continue;
            }
            const Projected &pa = proj[ia], &pb = proj[ib], &pc = proj[ic];
            // Twice the signed area on screen. Dividing the weights by it makes them positive
            // inside for either winding, and a triangle with almost no area is skipped before that
            // division.
            const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
            if (std::abs(area) < 1e-12f) {
                continue;
            }
            const int minX =
                std::max(0, static_cast<int>(std::floor(std::min({pa.x, pb.x, pc.x}))));
            const int maxX =
                std::min(S - 1, static_cast<int>(std::ceil(std::max({pa.x, pb.x, pc.x}))));
            const int minY =
                std::max(0, static_cast<int>(std::floor(std::min({pa.y, pb.y, pc.y}))));
            const int maxY =
                std::min(S - 1, static_cast<int>(std::ceil(std::max({pa.y, pb.y, pc.y}))));
            for (int y = minY; y <= maxY; ++y) {
                for (int x = minX; x <= maxX; ++x) {
                    const float px = static_cast<float>(x) + 0.5f,
                                py = static_cast<float>(y) + 0.5f;
                    float w0 = ((pb.x - px) * (pc.y - py) - (pb.y - py) * (pc.x - px)) / area;
                    float w1 = ((pc.x - px) * (pa.y - py) - (pc.y - py) * (pa.x - px)) / area;
                    float w2 = 1.0f - w0 - w1;
                    if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) {
                        continue;
                    }
                    // Halfway on screen between corners with 1/z of 1 and 0.5, invZ is 0.75. The
                    // corrected weights below become 0.67 and 0.33, so the nearer corner counts
                    // more.
                    const float invZ = w0 * pa.invZ + w1 * pb.invZ + w2 * pc.invZ;
                    float& d = depth[static_cast<std::size_t>(y * S + x)];
                    // Larger means nearer, so the starting value 0 loses to a surface; at equal
                    // depth the opaque one drawn first stays.
                    if (invZ <= d) {
                        continue;
                    }
                    if (alpha >= 1.0f) {
                        d = invZ;
                    }
                    // Perspective-correct weights.
                    w0 *= pa.invZ / invZ;
                    w1 *= pb.invZ / invZ;
                    w2 *= pc.invZ / invZ;
                    const glm::vec3 p = pos[ia] * w0 + pos[ib] * w1 + pos[ic] * w2;
                    const glm::vec3 n = glm::normalize(nrm[ia] * w0 + nrm[ib] * w1 + nrm[ic] * w2);
                    const glm::vec2 uv = uvs[ia] * w0 + uvs[ib] * w1 + uvs[ic] * w2;
                    const glm::vec4 vc = colors[ia] * w0 + colors[ib] * w1 + colors[ic] * w2;
                    const glm::vec3 shaded =
                        Shade(surface, uv, n, glm::normalize(eye - p), p, vc, view.dirtyBlend);
                    glm::vec3& dst = color[static_cast<std::size_t>(y * S + x)];
                    if (alpha >= 1.0f) {
                        dst = shaded;
                    } else {
                        // Grime makes glass cloudy.
                        const float dirt =
                            view.dirtyBlend ? vc.r / std::max(vc.r + vc.g, 1e-4f) : 0.0f;
                        // An alpha of 0.3 with dirt 0.5 gives 0.6. Full dirt gives 0.9, so a
                        // little of the background still shows.
                        const float a = glm::mix(alpha, 0.9f, dirt);
                        dst = glm::mix(dst, shaded, a);
                    }
                }
            }
        }
    }

    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (x0 + x >= image.width || y0 + y >= image.height) {
                continue;
            }
            glm::vec3 sum(0.0f);
            for (int sy = 0; sy < kSuper; ++sy) {
                for (int sx = 0; sx < kSuper; ++sx) {
                    sum += color[static_cast<std::size_t>((y * kSuper + sy) * S + x * kSuper + sx)];
                }
            }
            image.At(x0 + x, y0 + y) = sum / static_cast<float>(kSuper * kSuper);
        }
    }
}

void DrawText(Image& image, int x, int y, const std::string& text, glm::vec3 color, int scale) {
    // Holds 3125 quads of 64 bytes; text that needs more is cut off there. The calls share it, so
    // two must not run at once.
    static char buffer[200000];
    std::string copy = text;
    const int quads = stb_easy_font_print(0.0f, 0.0f, copy.data(), nullptr, buffer, sizeof(buffer));
    // Has to match the 16 bytes per vertex that the font library writes. Its colour bytes go
    // unused, since color decides.
    struct Vertex {
        float x, y, z;
        unsigned char c[4];
    };
    const auto* v = reinterpret_cast<const Vertex*>(buffer);
    for (int q = 0; q < quads; ++q) {
        const Vertex* quad = v + q * 4;
        // Corners 0 and 2 are the top left and bottom right. With x = 10 and scale 2, a quad from
        // 3 to 4 fills pixels 16 and 17, as the end is exclusive.
        const int qx0 = x + static_cast<int>(quad[0].x) * scale,
                  qy0 = y + static_cast<int>(quad[0].y) * scale;
        const int qx1 = x + static_cast<int>(quad[2].x) * scale,
                  qy1 = y + static_cast<int>(quad[2].y) * scale;
        for (int py = qy0; py < qy1; ++py) {
            for (int px = qx0; px < qx1; ++px) {
                if (px >= 0 && py >= 0 && px < image.width && py < image.height) {
                    image.At(px, py) = color;
                }
            }
        }
    }
}

}  // namespace Preview
