/*
 * Holds the GLSL text for four kinds of drawing, each a vertex and fragment pair: shaded meshes,
 * soft flat shadow discs, a gradient filling the viewport, and textured quads placed in screen
 * units. The stages of a pair meet by name, so an out variable and its matching in must keep the
 * same name and type, and a renamed uniform must also be renamed where its value is set. None of
 * the strings starts with a #version line, which GLSL ES 3.00 wants ahead of everything else, so
 * whoever compiles them puts it in front. Colours come out with straight alpha, so blending has to
 * weight them by source alpha.
 */
#include "engine/Render/GlShaders.h"

namespace Engine::GlShaders {

// Passes on the world position, for the view direction and bump slope, and also the untransformed
// object position, from which the fragment stage makes its noise and cells, so dirt and bubbles
// stay fixed to an object while it moves. Normals have their own matrix because uneven scaling in
// u_model would tilt them off the surface; their length is restored per fragment, after
// interpolation. Texture coordinates are scaled first and shifted second: 0.5 with scale 2 and
// offset 0.25 becomes 1.25.
const char* const kMeshVertex = R"GLSL(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform mat3 u_normalMatrix;
uniform vec4 u_uvTransform;  // scale xy, offset zw

out vec3 v_worldPosition;
out vec3 v_objectPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_objectPosition = a_position;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    v_color = a_color;
    gl_Position = u_viewProjection * world;
}
)GLSL";

const char* const kMeshFragment = R"GLSL(
precision highp float;

in vec3 v_worldPosition;
in vec3 v_objectPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;

uniform mat4 u_model;
uniform vec3 u_cameraPosition;
uniform vec3 u_lightDirection;  // the way the light travels
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform float u_hasTexture;
uniform float u_gloss;
uniform float u_metallic;
uniform float u_vertexTint;
uniform vec4 u_grimeColor;
uniform sampler2D u_grimeTexture;
uniform float u_hasGrimeTexture;
uniform float u_grimeScale;
uniform float u_grimeGrain;
uniform float u_grimeGlow;
uniform vec4 u_grimeGlowColor;
uniform vec4 u_sheenColor;
uniform float u_sheenSpeed;
uniform float u_time;

out vec4 o_color;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) {
    // A soft shoulder keeps highlights from clipping hard.
    c = c / (1.0 + max(c - 0.85, vec3(0.0)) * 0.9);
    return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2));
}

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
vec3 Hash3(vec3 p) {
    return vec3(Hash(p), Hash(p + 19.19), Hash(p + 47.77));
}
float Noise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    vec3 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), u.x),
                   mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), u.x), u.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), u.x),
                   mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), u.x), u.y),
               u.z);
}
float Fbm(vec3 p) {
    float sum = 0.0;
    float amplitude = 0.5;
    for (int i = 0; i < 4; ++i) {
        sum += amplitude * Noise(p);
        p = p * 2.03 + vec3(1.7, 9.2, 4.1);
        amplitude *= 0.5;
    }
    return sum / 0.9375;
}
// The cell points of a jittered grid around p: distances to the nearest and second nearest,
// the nearest one's random id, and p's offset from it.
struct CellHit {
    float d1;
    float d2;
    float id;
    vec3 offset;
};
CellHit Cells(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    CellHit hit = CellHit(8.0, 8.0, 0.0, vec3(0.0));
    for (int z = -1; z <= 1; ++z)
    for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) {
        vec3 cell = vec3(float(x), float(y), float(z));
        vec3 h = Hash3(i + cell);
        vec3 offset = f - (cell + h * 0.8 + 0.1);
        float d = length(offset);
        if (d < hit.d1) {
            hit.d2 = hit.d1;
            hit.d1 = d;
            hit.id = h.x;
            hit.offset = offset;
        } else if (d < hit.d2) {
            hit.d2 = d;
        }
    }
    return hit;
}

// Tilts the normal by the screen-space slope of a height field (no tangents needed).
vec3 Bump(vec3 n, float height, float strength) {
    vec3 dpdx = dFdx(v_worldPosition);
    vec3 dpdy = dFdy(v_worldPosition);
    float dhdx = dFdx(height) * strength;
    float dhdy = dFdy(height) * strength;
    vec3 r1 = cross(dpdy, n);
    vec3 r2 = cross(n, dpdx);
    float det = dot(dpdx, r1);
    if (abs(det) < 1e-12) return n;
    vec3 grad = sign(det) * (dhdx * r1 + dhdy * r2);
    return normalize(abs(det) * n - grad);
}

struct Surface {
    vec3 albedo;     // linear
    float gloss;
    float metallic;
    float specular;  // highlight strength
    vec3 normal;
};

// What a glossy surface mirrors: the ambient sky above, a bright band at the horizon, the
// ambient ground below (a studio-like surround without an environment map).
vec3 Environment(vec3 r) {
    vec3 sky = ToLinear(u_ambientSky) * 1.25;
    vec3 ground = ToLinear(u_ambientGround) * 0.7;
    vec3 env = mix(ground, sky, smoothstep(-0.25, 0.35, r.y));
    env += vec3(0.55) * exp(-r.y * r.y * 28.0);
    return env;
}

vec3 Shade(Surface s, vec3 v) {
    vec3 n = s.normal;
    vec3 l = -u_lightDirection;
    float ndl = dot(n, l);
    // Wrapped diffuse: light reaches a little past the terminator, so shapes stay soft.
    float wrap = clamp((ndl + 0.35) / 1.35, 0.0, 1.0);
    float diffuse = wrap * wrap * (3.0 - 2.0 * wrap) * 0.9 + 0.1 * wrap;
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(l + v);
    float shininess = exp2(mix(2.5, 9.0, s.gloss));
    float nv = max(dot(n, v), 0.0);
    float highlight = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.0;
    highlight *= smoothstep(-0.05, 0.2, ndl);
    vec3 f0 = mix(vec3(0.04), s.albedo, s.metallic);
    vec3 fresnel = f0 + (1.0 - f0) * pow(1.0 - nv, 5.0) * (0.3 + 0.7 * s.gloss);
    vec3 diffuseColor = s.albedo * (1.0 - s.metallic);
    vec3 color = diffuseColor * (ToLinear(ambient) * 0.9 + ToLinear(u_lightColor) * diffuse);
    color += fresnel * highlight * ToLinear(u_lightColor) * s.specular * (0.25 + 0.75 * s.gloss);
    // Reflections: strong on metal, a faint sheen at grazing angles on everything else.
    vec3 r = reflect(-v, n);
    float reflectivity = mix(0.35, 1.0, s.metallic) * mix(0.3, 1.0, s.gloss) * s.specular;
    color += fresnel * Environment(r) * reflectivity;
    return color;
}

vec4 BaseColor() {
    vec4 base = u_color;
    if (u_hasTexture > 0.5) base *= texture(u_texture, v_uv);
    if (u_vertexTint > 0.5) base *= v_color;
    return base;
}

// How much of the covering layer (grime, foam) shows: none where the vertex colour is green.
float Coverage(float green, float noise) {
    float dirty = clamp((0.9 - green) / 0.8, 0.0, 1.0);
    float edge = clamp(noise, 0.14, 0.86);
    return smoothstep(edge - 0.12, edge + 0.12, dirty);
}

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(u_cameraPosition - v_worldPosition);
    vec4 base = BaseColor();

#if defined(KIND_UNLIT)
    o_color = base;
    return;
#else
    Surface s;
    s.albedo = ToLinear(base.rgb);
    s.gloss = u_gloss;
    s.metallic = u_metallic;
    s.specular = 1.0;
    s.normal = n;
    float alpha = 1.0;

#if defined(KIND_TRANSPARENT)
    alpha = base.a;
#endif

#if defined(KIND_WASHABLE)
    vec3 p = v_objectPosition * u_grimeScale;
    float large = Fbm(p);
    float fine = Fbm(p * 4.3 + 13.0);
    vec3 mud = ToLinear(u_grimeColor.rgb);
    vec3 dried = mix(mud, vec3(dot(mud, vec3(0.3, 0.5, 0.2))) * 1.6, 0.55);  // greyish crust
    vec3 grime = mix(mud * 0.45, mud, smoothstep(0.25, 0.7, large));
    grime = mix(grime, dried, smoothstep(0.5, 0.75, fine) * 0.7);
    grime *= 0.8 + 0.4 * Noise(p * 19.0);  // grit
    if (u_hasGrimeTexture > 0.5) grime *= ToLinear(texture(u_grimeTexture, v_uv).rgb);
    float cover = Coverage(v_color.g, large);
    float relief = large * 0.6 + fine * 0.4;
    float grain = 0.0;
    if (u_grimeGrain > 0.0) {
        // Grit: irregular dark flecks and paler sand grains a few pixels wide, so dirt shows as
        // a rough texture in brightness alone, whatever its hue and the surface's.
        float darkFleck = smoothstep(0.66, 0.72, Noise(p * 24.0));
        float sandGrain = smoothstep(0.68, 0.74, Noise(p * 24.0 + 31.7)) * (1.0 - darkFleck);
        vec3 gritty = mix(grime, grime * 0.1, darkFleck);
        gritty = mix(gritty, min(grime * 2.6 + 0.08, vec3(0.75)), sandGrain);
        grime = mix(grime, gritty, u_grimeGrain);
        grain = darkFleck + sandGrain;
        relief += grain * 0.6 * u_grimeGrain;
    }
    vec3 dirtyNormal = Bump(n, relief, 0.22);
    s.albedo = mix(s.albedo, grime, cover);
    // Textured dirt: a dead-matte crust, and the washed surface a clear, glossy shine.
    float cleanGloss = mix(s.gloss, max(s.gloss, 0.85), u_grimeGrain);
    float cleanSpecular = mix(1.0, 1.5, u_grimeGrain);
    s.gloss = mix(cleanGloss, mix(0.12, 0.0, u_grimeGrain), cover);
    s.specular = mix(cleanSpecular, mix(0.25, 0.05, u_grimeGrain), cover);
    s.metallic = mix(s.metallic, 0.0, cover);
    s.normal = normalize(mix(n, dirtyNormal, cover));
#endif

#if defined(KIND_FOAM)
    // Bubbles: domes around jittered cell points, big ones with small ones in the gaps. Each
    // dome tilts the normal away from its centre, so every bubble catches its own highlight.
    vec3 p = v_objectPosition * u_grimeScale * 2.0;
    mat3 toWorld = mat3(u_model);
    CellHit big = Cells(p);
    CellHit small = Cells(p * 2.6 + 7.0);
    float bigRadius = 0.62 + 0.15 * big.id;
    float smallRadius = 0.62;
    float bigInside = big.d1 / bigRadius;
    float smallInside = small.d1 / smallRadius;
    bool onBig = bigInside < 1.0;
    float inside = onBig ? bigInside : smallInside;
    vec3 offset = normalize(toWorld * (onBig ? big.offset : small.offset) + 1e-6);
    vec3 tangent = offset - n * dot(offset, n);
    float dome = sqrt(max(1.0 - min(inside, 1.0) * min(inside, 1.0), 0.0));
    vec3 bubbleNormal = inside < 1.0 ? normalize(n * (dome + 0.15) + tangent * inside) : n;
    // Gaps between bubbles and the rims of bubbles are shaded, the tops are bright white.
    float gap = smoothstep(0.92, 1.05, inside);
    vec3 foam = mix(vec3(0.97, 0.98, 1.0), vec3(0.80, 0.85, 0.93), gap * 0.85);
    foam = mix(foam, vec3(0.88, 0.91, 0.97), smoothstep(0.6, 0.95, inside) * (1.0 - gap) * 0.5);
    float cover = Coverage(v_color.g, Fbm(v_objectPosition * u_grimeScale));
    s.albedo = mix(s.albedo, ToLinear(foam), cover);
    s.gloss = mix(s.gloss, 0.82, cover);
    s.specular = mix(1.0, 1.6, cover);
    s.metallic = mix(s.metallic, 0.0, cover);
    s.normal = normalize(mix(n, bubbleNormal, cover));
#endif

#if defined(KIND_FINISHED)
    s.gloss = max(s.gloss, 0.75);
#endif

    vec3 color = Shade(s, v);

#if defined(KIND_WASHABLE)
    // The dirt left, lit up from within (the remaining-dirt hint).
    color += ToLinear(u_grimeGlowColor.rgb) * cover * u_grimeGlow * (0.75 + 0.5 * large);
#endif

#if defined(KIND_FINISHED)
    // A band of light sweeping across the object, then a pause.
    vec3 sweepAxis = normalize(vec3(0.8, 0.55, 0.25));
    float phase = dot(v_worldPosition, sweepAxis) * 0.6 - u_time * u_sheenSpeed;
    float band = fract(phase) - 0.5;
    float sweep = exp(-band * band * 45.0);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 2.0);
    vec3 sheen = ToLinear(u_sheenColor.rgb);
    color += sheen * sweep * (0.35 + 0.65 * rim) * 0.9;
    // Sparkles: a few cell points twinkle, each on its own beat.
    CellHit cell = Cells(v_objectPosition * 9.0);
    float twinkle = pow(max(sin(u_time * 2.7 + cell.id * 40.0), 0.0), 16.0);
    float point = 1.0 - smoothstep(0.0, 0.12, cell.d1);
    float facing = smoothstep(0.2, 0.9, dot(n, normalize(-u_lightDirection + v)));
    color += sheen * point * twinkle * facing * 2.5 * step(0.82, cell.id);
#endif

    o_color = vec4(ToDisplay(color), alpha);
#endif
}
)GLSL";

// Spreads a unit square flat in the world's xz plane, at the height of u_center, with u_radius as
// half its side. Corner (1, -1) with centre (2, 0, 3) and radius 0.5 lands on (2.5, 0, 2.5). The
// corner itself goes on as v_local, so the falloff in the fragment stage works in -1..1 whatever
// the radius is.
const char* const kShadowVertex = R"GLSL(
layout(location = 0) in vec2 a_corner;  // -1..1
uniform mat4 u_viewProjection;
uniform vec3 u_center;
uniform float u_radius;
out vec2 v_local;
void main() {
    v_local = a_corner;
    vec3 world = u_center + vec3(a_corner.x, 0.0, a_corner.y) * u_radius;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)GLSL";

// Darkness depends on the squared distance from the centre, which saves a square root. The
// exponential alone never reaches zero: at r2 = 1 it would still leave about 4 percent and show a
// hard rim. The smoothstep factor therefore fades the last part, from r2 = 0.7 to 1, down to
// nothing, which also hides the square's corners, where r2 is 2. At r2 = 0.5 the alpha is about a
// fifth of u_strength.
const char* const kShadowFragment = R"GLSL(
precision mediump float;
in vec2 v_local;
uniform float u_strength;
uniform vec3 u_tint;
out vec4 o_color;
void main() {
    float r2 = dot(v_local, v_local);
    float a = u_strength * exp(-r2 * 3.2) * (1.0 - smoothstep(0.7, 1.0, r2));
    o_color = vec4(u_tint, a);
}
)GLSL";

// Needs no vertex attributes: a draw of three vertices makes the corners (-1, -1), (3, -1) and
// (-1, 3) from gl_VertexID 0, 1 and 2, and the parts outside the viewport are clipped. Each corner
// is unprojected at the far plane; with the camera's position left out of the matrix the result is
// a direction from the eye. Depth comes out as 1, the farthest value, so against a depth buffer
// cleared to 1 the draw needs a less-or-equal test, or no depth test, to appear.
const char* const kGradientVertex = R"GLSL(
uniform mat4 u_inverseViewProjection;  // without the camera's position
out vec3 v_direction;
void main() {
    // One triangle over the whole viewport.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = u_inverseViewProjection * vec4(p, 1.0, 1.0);
    v_direction = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";

// The direction is normalized here because interpolation between the corners does not keep its
// length. Only its height matters: at or below the horizon the colour is u_horizon, at up = 0.2 it
// is an even mix, and from 0.4 upwards it is u_zenith.
const char* const kGradientFragment = R"GLSL(
precision mediump float;
in vec3 v_direction;
uniform vec4 u_horizon;
uniform vec4 u_zenith;
out vec4 o_color;
void main() {
    float up = normalize(v_direction).y;
    o_color = mix(u_horizon, u_zenith, smoothstep(0.0, 0.4, up) * smoothstep(-0.4, 0.0, up));
}
)GLSL";

// Maps positions from 0..u_screenSize to clip space without flipping y, so (0, 0) is the lower
// left corner of the viewport. On an 800 by 600 screen, (400, 150) becomes (0, -0.5). Both
// components of u_screenSize must be nonzero because they divide. Depth is the constant 0, so
// overlapping quads are layered by the order they are drawn in.
const char* const kInterfaceVertex = R"GLSL(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// With u_alphaMask above 0.5 only the texture's alpha counts and the colour comes from the
// vertices, which suits textures that store nothing but coverage, such as glyphs. Otherwise all
// four channels multiply, so a white vertex colour shows the texture as it is. In both cases the
// alphas multiply: 0.5 on a texel of 0.5 gives 0.25.
const char* const kInterfaceFragment = R"GLSL(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float u_alphaMask;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    o_color = u_alphaMask > 0.5 ? vec4(v_color.rgb, v_color.a * t.a) : v_color * t;
}
)GLSL";

}  // namespace Engine::GlShaders
