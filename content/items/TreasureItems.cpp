// Treasures and relics: trophy, crown, magic lamp, jewellery box, treasure chest, and the relics
// found in rocks (idol, amulet, emerald statue, jade cat, chalice, scarab).
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "content/items/ItemRecipes.h"

namespace Content::Recipes {

namespace {

// This constant, the axes and the two small helpers are private to this file through the unnamed
// namespace, so their twins in another recipe file do not collide with them.
constexpr float kPi = std::numbers::pi_v<float>;
const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Gives the recipes a short way to write a profile as {{distance from the axis, height}, rounding}
// keys. The order of the keys is the order of the outline.
Curve2 Rounded(std::initializer_list<CornerKey> keys) {
    return Shapes::RoundedPolyline(keys);
}

// Works on its own copy and returns it moved. Since the move is the last step, a part that needs a
// turn or a scale gets it before this call.
MeshPart At(MeshPart part, const glm::vec3& where) {
    part.Translate(where);
    return part;
}

// A cut gem (faceted, pointed below) facing `facing`, sitting with its table at `at`.
MeshPart Gem(const MeshBuilder& mb, const glm::vec3& at, const glm::vec3& facing, float size) {
    // The profile has a point 0.55 * size below zero, its widest ring at zero and a flat top 0.35
    // * size above. The corners have rounding 0, which keeps the edges of the cut sharp.
    MeshPart gem = mb.Lathe(Rounded({{{0.0f, -0.55f * size}, 0.0f},
                                     {{size, 0.0f}, 0.0f},
                                     {{0.62f * size, 0.35f * size}, 0.0f},
                                     {{0.0f, 0.35f * size}, 0.0f}}),
                            LatheOptions{8, 30.0f, true, true, true});
    // Read from right to left: the quarter turn brings the gem's top from +y to +z, then Place
    // aims and moves it. `at` receives the widest ring, so for size 0.06 the top stands 0.021 in
    // front of `at` and the point reaches 0.033 behind it, into whatever holds the gem. `facing`
    // is a unit vector in the calls below.
    gem.Transform(Place(at, facing, glm::vec3(0.0f, 0.0f, 1.0f) + facing * 0.01f) *
                  glm::rotate(glm::mat4(1.0f), kPi * 0.5f, kX));
    return gem;
}

// A string of beads along `path`.
MeshPart Beads(const MeshBuilder& mb, const Curve3& path, float radius, int count) {
    // The lambda captures copies of radius and count, so it does not depend on this function's
    // variables staying alive.
    return mb.Tube(path, [radius, count](float t) {
        // |cos| peaks at t = 0, 1/count, 2/count and so on, and drops to 0 halfway between, so the
        // string starts and ends on half a bead. The absolute value also keeps the square root
        // below from getting a negative number.
        const float wave = std::abs(std::cos(kPi * static_cast<float>(count) * t));
        // The square root fattens the beads and makes the gaps short. The thread never gets
        // thinner than 0.35 of the radius: with 0.032 the string varies between 0.0112 and 0.032,
        // so it stays in one piece.
        return radius * (0.35f + 0.65f * std::sqrt(wave));
    });
}

}  // namespace

void Trophy(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int gold = kit.Surface("polished gold", Hex(0xF5C542), 0.9f, 1.0f);
    const int plinth =
        kit.Surface("marble plinth", Hex(0x2E3A59), 0.8f, 0.0f, "marble", Hex(0x6B7BA8), 3);
    const int plate = kit.Surface("name plate", Hex(0xE3E8EF), 0.85f, 1.0f);

    // Two steps, 0 to 0.16 and 0.16 to 0.28, carry the cup, whose outline starts at height 0.28.
    // Change a step and the cup's heights have to move as well.
    kit.Add(At(mb.RoundedBox({0.62f, 0.16f, 0.62f}, 0.03f), {0.0f, 0.08f, 0.0f}), plinth);
    kit.Add(At(mb.RoundedBox({0.5f, 0.12f, 0.5f}, 0.03f), {0.0f, 0.22f, 0.0f}), plinth);
    kit.Add(At(mb.RoundedBox({0.3f, 0.07f, 0.02f}, 0.01f), {0.0f, 0.08f, -0.315f}), plate);
    // One outline describes the whole cup: foot, stem, outer wall, lip, then down the inner wall
    // to the axis. Join continues from (0.06, 0.36) and (0.37, 1.3), and those points are written
    // at the end of one run and the start of the next, so keep the pairs equal.
    Curve2 cup = Rounded({{{0.0f, 0.28f}, 0.0f},
                          {{0.17f, 0.28f}, 0.02f},
                          {{0.17f, 0.31f}, 0.02f},
                          {{0.06f, 0.36f}, 0.03f}});
    cup = Join(cup, Shapes::Spline(Curve2{{0.06f, 0.36f},
                                          {0.045f, 0.5f},
                                          {0.085f, 0.58f},
                                          {0.045f, 0.64f},
                                          {0.07f, 0.74f},
                                          {0.22f, 0.82f},
                                          {0.32f, 1.0f},
                                          {0.36f, 1.2f},
                                          {0.37f, 1.3f}}));
    // Turns over the lip at 1.33 and comes back down inside, which makes the cup hollow. At height
    // 1.2 the outside is at 0.36 and the inside at 0.33, a wall of 0.03. The inner floor meets the
    // axis at 0.88.
    cup = Join(cup, Rounded({{{0.37f, 1.3f}, 0.0f},
                             {{0.39f, 1.33f}, 0.012f},
                             {{0.35f, 1.33f}, 0.012f},
                             {{0.33f, 1.2f}, 0.05f},
                             {{0.24f, 0.98f}, 0.06f},
                             {{0.0f, 0.88f}, 0.0f}}));
    kit.Add(mb.Lathe(cup), gold);
    for (float side : {-1.0f, 1.0f}) {
        // The upper end at x = 0.33 lies within the thickness of the cup's wall at that height, so
        // the handle seems to grow out of it. `side` mirrors the curve for the other handle.
        const Curve3 handle = Shapes::Spline(Curve3{{side * 0.33f, 1.18f, 0.0f},
                                                    {side * 0.52f, 1.2f, 0.0f},
                                                    {side * 0.5f, 0.98f, 0.0f},
                                                    {side * 0.28f, 0.86f, 0.0f}});
        kit.Add(mb.Tube(handle, 0.03f), gold);
    }
    MeshPart star = mb.Extrude(Shapes::Star(5, 0.12f, 0.055f, 0.012f), 0.04f, 0.015f);
    star.Translate({0.0f, 1.05f, -0.3f});
    kit.Add(star, plate);
}

void RoyalCrown(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int gold = kit.Surface("crown gold", Hex(0xF6C445), 0.9f, 1.0f);
    const int velvet = kit.Surface("red velvet", Hex(0xC8233F), 0.3f);
    const int cushion = kit.Surface("purple cushion", Hex(0x7B4FD6), 0.35f);
    const int ermine = kit.Surface("ermine", Hex(0xFFFBF2), 0.25f, 0.0f, "dots", Hex(0x1E1E2A), 12);
    const int ruby = kit.Surface("rubies", Hex(0xE0203A), 0.95f);
    const int sapphire = kit.Surface("sapphires", Hex(0x2F6BFF), 0.95f);
    const int pearl = kit.Surface("pearls", Hex(0xFFF6EE), 0.8f);

    kit.Add(At(mb.RoundedBox({0.95f, 0.2f, 0.95f}, 0.09f), {0.0f, 0.1f, 0.0f}), cushion);
    for (float x : {-0.44f, 0.44f}) {
        for (float z : {-0.44f, 0.44f}) {
            kit.Add(At(mb.Cone(0.035f, 0.06f, 0.1f, 0.015f), {x, 0.0f, z}), gold);
        }
    }
    // Top of the cushion, 0.1 + 0.2 / 2. The crown's heights are counted from here, so a thicker
    // cushion needs just this number changed along with its own box.
    const float base = 0.2f;
    kit.Add(At(mb.Torus(0.33f, 0.05f), {0.0f, base + 0.04f, 0.0f}), ermine);
    // Unlike the other profiles in this recipe file, this one stays clear of the axis and returns
    // to its first point, (0.33, 0). Spun round, that closed loop gives a ring with thickness, not
    // a solid disc. It flares from 0.35 to 0.37 over its height of 0.2.
    MeshPart band = mb.Lathe(Rounded({{{0.33f, 0.0f}, 0.0f},
                                      {{0.35f, 0.0f}, 0.01f},
                                      {{0.37f, 0.2f}, 0.01f},
                                      {{0.35f, 0.2f}, 0.0f},
                                      {{0.31f, 0.0f}, 0.0f},
                                      {{0.33f, 0.0f}, 0.0f}}),
                             LatheOptions{0, 40.0f, false, false});
    band.Translate({0.0f, base + 0.06f, 0.0f});
    kit.Add(band, gold);
    // The cap's lower part goes down to 0.14, inside the cushion, and its top is at 0.74, just
    // under the arches, so the crown has no visible hollow.
    kit.Add(At(mb.Ellipsoid({0.32f, 0.3f, 0.32f}), {0.0f, base + 0.24f, 0.0f}), velvet);
    for (int i = 0; i < 8; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 8.0f;
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        // The spikes are rooted at y = 0.44, inside the band, which ends at 0.46. `dir` has length
        // 1, so the factor 0.355 is the distance from the axis.
        const glm::vec3 root = dir * 0.355f + glm::vec3(0.0f, base + 0.24f, 0.0f);
        kit.Add(mb.Tube(Curve3{root, root + dir * 0.03f + glm::vec3(0.0f, 0.17f, 0.0f)},
                        [](float t) { return glm::mix(0.055f, 0.018f, t); }),
                gold);
        // The spike ends 0.17 above its root and the pearl's centre is at 0.20. With a radius of
        // 0.035 the pearl reaches down to 0.165 and swallows the tip.
        kit.Add(At(mb.Sphere(0.035f), root + dir * 0.03f + glm::vec3(0.0f, 0.2f, 0.0f)), pearl);
        // The gem sits at y = 0.36, the middle of the band, and faces outwards. Rubies take the
        // even places and sapphires the odd ones; the count of 8 is even, so the pattern also
        // alternates where the circle closes.
        kit.Add(Gem(mb, dir * 0.372f + glm::vec3(0.0f, base + 0.16f, 0.0f), dir, 0.045f),
                i % 2 == 0 ? ruby : sapphire);
    }
    // Two arches cross over the velvet cap to the orb.
    for (int i = 0; i < 2; ++i) {
        // The arch is almost a half circle, stopping 0.05 radians short at both ends. It is
        // squashed to 0.85 of its height while centred on the origin, then turned by 45 or 135
        // degrees, so the two cross at right angles, and lifted last.
        MeshPart arch =
            mb.Tube(Shapes::ArcPath(glm::vec3(0.0f), 0.34f, 0.05f, kPi - 0.05f, 40), 0.03f);
        arch.Scale({1.0f, 0.85f, 1.0f})
            .Rotate(kPi * 0.5f * static_cast<float>(i) + kPi * 0.25f, kY)
            .Translate({0.0f, base + 0.26f, 0.0f});
        kit.Add(arch, gold);
    }
    // Repeats the arch's lift and squashed radius: 0.46 + 0.34 * 0.85 = 0.749. The orb and cross
    // stand on this value, so it has to change together with the arch. The orb's lowest point is
    // 0.739, which buries the crossing.
    const float top = base + 0.26f + 0.34f * 0.85f;
    kit.Add(At(mb.Sphere(0.07f), {0.0f, top + 0.06f, 0.0f}), gold);
    kit.Add(At(mb.RoundedBox({0.04f, 0.16f, 0.04f}, 0.015f), {0.0f, top + 0.18f, 0.0f}), gold);
    kit.Add(At(mb.RoundedBox({0.12f, 0.04f, 0.04f}, 0.015f), {0.0f, top + 0.2f, 0.0f}), gold);
}

void MagicLamp(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int gold = kit.Surface("lamp gold", Hex(0xF3BE45), 0.9f, 1.0f);
    const int gem = kit.Surface("amethyst", Hex(0x9B4DFF), 0.95f);
    const int smoke = kit.Surface("magic smoke", Hex(0xC9A6FF), 0.4f);

    MeshPart body = mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                                      {{0.17f, 0.0f}, 0.02f},
                                      {{0.18f, 0.04f}, 0.02f},
                                      {{0.1f, 0.08f}, 0.03f},
                                      {{0.3f, 0.2f}, 0.12f},
                                      {{0.28f, 0.36f}, 0.1f},
                                      {{0.12f, 0.42f}, 0.02f},
                                      {{0.0f, 0.43f}, 0.0f}}));
    // Stretches the round body into an oval along x, from 0.3 to 0.39 at its widest, and leaves z
    // as it was. This is why the gem on the front is placed at z = -0.3.
    body.Scale({1.3f, 1.0f, 1.0f});
    kit.Add(body, gold);
    MeshPart lid = mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                                     {{0.14f, 0.0f}, 0.02f},
                                     {{0.1f, 0.08f}, 0.04f},
                                     {{0.03f, 0.12f}, 0.0f},
                                     {{0.0f, 0.12f}, 0.0f}}));
    lid.Translate({0.0f, 0.41f, 0.0f});
    kit.Add(lid, gold);
    kit.Add(Gem(mb, {0.0f, 0.6f, 0.0f}, kY, 0.06f), gem);
    kit.Add(Gem(mb, {0.0f, 0.24f, -0.3f}, -kZ, 0.07f), gem);
    const Curve3 spout = Shapes::Spline(Curve3{
        {-0.25f, 0.25f, 0.0f}, {-0.45f, 0.3f, 0.0f}, {-0.62f, 0.4f, 0.0f}, {-0.74f, 0.5f, 0.0f}});
    MeshPart s = mb.Tube(
        spout, [](float t) { return glm::mix(0.13f, 0.035f, std::sqrt(t)); },
        TubeOptions{0, false, CapStyle::Flat, CapStyle::Round});
    // This scales about y = 0, so it lowers the spout as well as flattening it: a point at height
    // 0.5 ends up at 0.4. Take that into account when editing the curve.
    s.Scale({1.0f, 0.8f, 1.0f});
    kit.Add(s, gold);
    const Curve3 handle = Shapes::Spline(Curve3{
        {0.32f, 0.34f, 0.0f}, {0.55f, 0.42f, 0.0f}, {0.6f, 0.25f, 0.0f}, {0.36f, 0.12f, 0.0f}});
    kit.Add(mb.Tube(handle, 0.035f), gold);
    // Puffs of smoke curling up from the spout.
    for (int i = 0; i < 9; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        // The smoke makes 1.1 turns over its 9 puffs. The sideways terms are multiplied by t, so
        // the trail starts at (-0.78, 0.56, 0) with no swing and widens as it climbs to 1.06. The
        // puffs grow from 0.035 to 0.085.
        const float a = t * 2.2f * kPi;
        const glm::vec3 at(-0.78f + 0.12f * std::sin(a) * t, 0.56f + 0.5f * t,
                           0.12f * (std::cos(a) - 1.0f) * t);
        // Using cos(a) - 1 keeps z at or below 0, so the smoke curls towards the front of the
        // lamp.
        kit.Add(At(mb.Sphere(0.035f + 0.05f * t), at), smoke);
    }
}

void JewelleryBox(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int lacquer = kit.Surface("teal lacquer", Hex(0x2BB3B1), 0.85f);
    const int gold = kit.Surface("gold fittings", Hex(0xF3C24C), 0.9f, 1.0f);
    const int ruby = kit.Surface("ruby heart", Hex(0xE8264A), 0.95f);
    const int pearl = kit.Surface("pearls", Hex(0xFFF7EF), 0.85f);

    // The case spans 0.08 to 0.48 and stands on four balls that reach from the ground up to 0.12,
    // so they overlap its underside by 0.04.
    kit.Add(At(mb.RoundedBox({0.86f, 0.4f, 0.56f}, 0.05f), {0.0f, 0.28f, 0.0f}), lacquer);
    kit.Add(At(mb.RoundedBox({0.9f, 0.05f, 0.6f}, 0.02f), {0.0f, 0.1f, 0.0f}), gold);
    kit.Add(At(mb.RoundedBox({0.9f, 0.04f, 0.6f}, 0.02f), {0.0f, 0.48f, 0.0f}), gold);
    for (float x : {-0.38f, 0.38f}) {
        for (float z : {-0.23f, 0.23f}) {
            kit.Add(At(mb.Sphere(0.06f), {x, 0.06f, z}), gold);
        }
    }
    // Cross-section of the lid, seen from the end: flat below, rounded above, 0.58 wide and 0.19
    // tall. It is symmetric in x, so the quarter turn below may send x to either side.
    const Curve2 dome = Shapes::RoundedPolygon({{{-0.29f, 0.0f}, 0.02f},
                                                {{0.29f, 0.0f}, 0.02f},
                                                {{0.29f, 0.05f}, 0.05f},
                                                {{0.2f, 0.15f}, 0.1f},
                                                {{0.0f, 0.19f}, 0.15f},
                                                {{-0.2f, 0.15f}, 0.1f},
                                                {{-0.29f, 0.05f}, 0.05f}});
    MeshPart lid = mb.Extrude(dome, 0.86f, 0.04f, glm::vec2(0.0f, 0.07f));
    // Extrude gives the outline its 0.86 of length along z. The quarter turn swings that length
    // onto x, to match the case, and the lid then rests at 0.5, the top of the gold trim.
    lid.Rotate(kPi * 0.5f, kY).Translate({0.0f, 0.5f, 0.0f});
    kit.Add(lid, lacquer);
    MeshPart heart = mb.Extrude(Shapes::Heart(0.22f), 0.06f, 0.025f);
    // The half turn about y comes first, then Place tips the heart so that it looks up and
    // forwards. The raw direction (0, 0.8, -1) has length 1.28, so it is normalised to (0, 0.625,
    // -0.781).
    heart.Transform(Place({0.0f, 0.72f, -0.05f}, glm::normalize(glm::vec3(0.0f, 0.8f, -1.0f))) *
                    glm::rotate(glm::mat4(1.0f), kPi, kY));
    kit.Add(heart, ruby);
    kit.Add(At(mb.RoundedBox({0.1f, 0.12f, 0.03f}, 0.012f), {0.0f, 0.44f, -0.285f}), gold);
    // A pearl necklace spilling over the front edge.
    const Curve3 string = Shapes::Spline(Curve3{{-0.3f, 0.5f, -0.1f},
                                                {-0.26f, 0.46f, -0.3f},
                                                {-0.12f, 0.3f, -0.31f},
                                                {0.05f, 0.24f, -0.31f},
                                                {0.2f, 0.33f, -0.3f},
                                                {0.28f, 0.48f, -0.22f},
                                                {0.25f, 0.51f, -0.05f}});
    kit.Add(Beads(mb, string, 0.032f, 22), pearl);
}

void TreasureChest(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int wood = kit.Surface("oak planks", Hex(0xA8683A), 0.5f, 0.0f, "wood", Hex(0x7A4523), 4);
    const int iron = kit.Surface("gold bands", Hex(0xE9B443), 0.85f, 1.0f);
    const int coin = kit.Surface("gold coins", Hex(0xFFD34D), 0.9f, 1.0f);
    const int ruby = kit.Surface("rubies", Hex(0xE8264A), 0.95f);
    const int emerald = kit.Surface("emeralds", Hex(0x21C27A), 0.95f);
    const int dark = kit.Surface("keyhole", Hex(0x2A1E1A), 0.5f);

    kit.Add(At(mb.RoundedBox({0.94f, 0.46f, 0.6f}, 0.04f), {0.0f, 0.23f, 0.0f}), wood);
    // The lid and both straps are extruded from this one outline, so reshaping the dome here
    // reshapes the metal with it.
    const Curve2 dome = Shapes::RoundedPolygon({{{-0.3f, 0.0f}, 0.02f},
                                                {{0.3f, 0.0f}, 0.02f},
                                                {{0.3f, 0.04f}, 0.05f},
                                                {{0.21f, 0.2f}, 0.12f},
                                                {{0.0f, 0.27f}, 0.2f},
                                                {{-0.21f, 0.2f}, 0.12f},
                                                {{-0.3f, 0.04f}, 0.05f}});
    MeshPart lid = mb.Extrude(dome, 0.94f, 0.04f, glm::vec2(0.0f, 0.1f));
    lid.Rotate(kPi * 0.5f, kY).Translate({0.0f, 0.46f, 0.0f});
    kit.Add(lid, wood);
    for (float x : {-0.33f, 0.33f}) {
        MeshPart strap = mb.Extrude(dome, 0.07f, 0.015f, glm::vec2(0.0f, 0.1f));
        // The strap is enlarged while the outline still lies in x and y: the half-width goes from
        // 0.3 to 0.312 and the height from 0.27 to 0.292, and the factor 1 keeps its 0.07 of
        // breadth. Scaled after the turn, those factors would hit other directions. The strap thus
        // stands a little proud of the wood and does not fight it for the same surface.
        strap.Scale({1.04f, 1.08f, 1.0f}).Rotate(kPi * 0.5f, kY).Translate({x, 0.455f, 0.0f});
        kit.Add(strap, iron);
        // Carries the strap on down the box. The depth of 0.63 against the wood's 0.6 leaves 0.015
        // showing at front and back, and the top at 0.47 overlaps the strap on the lid, which
        // starts at 0.455.
        kit.Add(At(mb.RoundedBox({0.07f, 0.47f, 0.63f}, 0.015f), {x, 0.235f, 0.0f}), iron);
    }
    kit.Add(At(mb.RoundedBox({0.97f, 0.05f, 0.63f}, 0.015f), {0.0f, 0.035f, 0.0f}), iron);
    kit.Add(At(mb.RoundedBox({0.16f, 0.2f, 0.04f}, 0.02f), {0.0f, 0.44f, -0.31f}), iron);
    // The lock plate's face is at z = -0.33, so a centre of -0.333 lets the keyhole show as a thin
    // dark dome.
    kit.Add(At(mb.Ellipsoid({0.025f, 0.04f, 0.01f}), {0.0f, 0.43f, -0.333f}), dark);
    // Coins and gems spilled in front.
    const glm::vec3 coins[7] = {{-0.3f, 0.0f, -0.45f},  {-0.16f, 0.0f, -0.5f},
                                {0.02f, 0.0f, -0.46f},  {0.2f, 0.0f, -0.52f},
                                {0.33f, 0.0f, -0.42f},  {-0.05f, 0.025f, -0.48f},
                                {0.12f, 0.025f, -0.44f}};
    // The bound is the length of `coins`, so change both together. The tilt cycles through -0.1,
    // 0.05 and 0.2 radians with i % 3, which makes the spill look untidy yet the same each time.
    for (int i = 0; i < 7; ++i) {
        MeshPart c = mb.Cylinder(0.07f, 0.022f, 0.006f);
        c.Rotate(0.15f * static_cast<float>(i % 3) - 0.1f, kX).Translate(coins[i]);
        kit.Add(c, coin);
    }
    // The gems lean upwards and slightly to the front so that their flat tops catch the eye. The
    // directions are normalised before they reach Gem, which uses `facing` as it comes.
    kit.Add(Gem(mb, {-0.22f, 0.06f, -0.38f}, glm::normalize(glm::vec3(0.0f, 1.0f, -0.5f)), 0.06f),
            ruby);
    kit.Add(Gem(mb, {0.27f, 0.06f, -0.34f}, glm::normalize(glm::vec3(0.3f, 1.0f, -0.4f)), 0.055f),
            emerald);
}

void GoldenIdol(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int gold = kit.Surface("idol gold", Hex(0xF2BD3F), 0.85f, 1.0f);
    const int stone =
        kit.Surface("temple stone", Hex(0x8F8170), 0.3f, 0.0f, "marble", Hex(0x6D6052), 4);
    const int emerald = kit.Surface("emerald eyes", Hex(0x1FD08A), 0.95f);
    const int ruby = kit.Surface("ruby", Hex(0xE8264A), 0.95f);

    // The stone is 0.16 tall and the gold slab covers 0.16 to 0.22, the height at which the body's
    // outline begins.
    kit.Add(At(mb.RoundedBox({0.7f, 0.16f, 0.55f}, 0.04f), {0.0f, 0.08f, 0.0f}), stone);
    kit.Add(At(mb.RoundedBox({0.56f, 0.06f, 0.44f}, 0.02f), {0.0f, 0.19f, 0.0f}), gold);
    // A squat seated body with folded arms.
    MeshPart body = mb.Lathe(Shapes::Spline(Curve2{{0.0f, 0.22f},
                                                   {0.22f, 0.23f},
                                                   {0.27f, 0.36f},
                                                   {0.24f, 0.52f},
                                                   {0.16f, 0.62f},
                                                   {0.0f, 0.64f}}));
    // Presses the round body to 0.8 of its depth: the widest part stays 0.27 to the sides but is
    // 0.216 to the front. The arms' last points, at z = -0.22, are chosen for that flattened
    // belly.
    body.Scale({1.0f, 1.0f, 0.8f});
    kit.Add(body, gold);
    for (float side : {-1.0f, 1.0f}) {
        // Each arm ends 0.05 from the middle with a thickness of 0.055, so the two hands run into
        // each other and read as folded.
        kit.Add(mb.Tube(Shapes::Spline(Curve3{{side * 0.22f, 0.55f, -0.02f},
                                              {side * 0.25f, 0.45f, -0.14f},
                                              {side * 0.05f, 0.42f, -0.22f}}),
                        0.055f),
                gold);
        kit.Add(At(mb.Ellipsoid({0.12f, 0.07f, 0.14f}), {side * 0.13f, 0.27f, -0.16f}), gold);
    }
    // The big head with a stern face.
    const glm::vec3 head(0.0f, 0.86f, 0.0f);
    kit.Add(At(mb.RoundedBox({0.44f, 0.4f, 0.36f}, 0.13f), head), gold);
    kit.Add(At(mb.RoundedBox({0.38f, 0.06f, 0.06f}, 0.025f), head + glm::vec3(0.0f, 0.07f, -0.17f)),
            gold);
    for (float side : {-1.0f, 1.0f}) {
        kit.Add(
            At(mb.Ellipsoid({0.06f, 0.04f, 0.03f}), head + glm::vec3(side * 0.1f, 0.02f, -0.175f)),
            emerald);
        kit.Add(At(mb.Ellipsoid({0.05f, 0.1f, 0.06f}), head + glm::vec3(side * 0.235f, 0.0f, 0.0f)),
                gold);
    }
    kit.Add(
        At(mb.RoundedBox({0.07f, 0.12f, 0.07f}, 0.03f), head + glm::vec3(0.0f, -0.04f, -0.185f)),
        gold);
    kit.Add(
        At(mb.RoundedBox({0.18f, 0.035f, 0.04f}, 0.015f), head + glm::vec3(0.0f, -0.13f, -0.17f)),
        ruby);
    // A fan of rays behind the head.
    for (int i = 0; i < 9; ++i) {
        // Nine rays from -80 to +80 degrees in steps of 20. The angle is measured from straight
        // up, which is why sin goes to x and cos to y; ray 4 has angle 0 and points up.
        const float a = glm::radians(-80.0f + 20.0f * static_cast<float>(i));
        const glm::vec3 dir(std::sin(a), std::cos(a), 0.0f);
        MeshPart ray = mb.Extrude(Shapes::Leaf(0.26f, 0.12f), 0.05f, 0.02f, glm::vec2(0.0f, 0.1f));
        // The third argument of Place is the direction used as up, so the leaf shape stands along
        // its ray while its flat side looks along z. The shift of 0.12 puts the fan in the rear
        // half of the head.
        ray.Transform(Place(head + dir * 0.16f + glm::vec3(0.0f, 0.0f, 0.12f), kZ, dir));
        kit.Add(ray, gold);
    }
    kit.Add(Gem(mb, head + glm::vec3(0.0f, 0.2f, -0.16f), -kZ, 0.05f), ruby);
}

void AncientAmulet(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int gold = kit.Surface("old gold", Hex(0xE8B23E), 0.85f, 1.0f);
    const int turquoise = kit.Surface("turquoise", Hex(0x36CFC9), 0.8f);
    const int ruby = kit.Surface("ruby heart", Hex(0xE0203A), 0.95f);
    const int stand = kit.Surface("ebony stand", Hex(0x3A2A2A), 0.7f);

    kit.Add(mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                              {{0.3f, 0.0f}, 0.03f},
                              {{0.3f, 0.06f}, 0.03f},
                              {{0.12f, 0.1f}, 0.03f},
                              {{0.07f, 0.2f}, 0.02f},
                              {{0.0f, 0.2f}, 0.0f}})),
            stand);
    // Centre of the disc. The rim, sun, beads, heart and hanging ring are placed from it, but the
    // cradle repeats 0.62 and the radius 0.4 as plain numbers, so move both together.
    const glm::vec3 center(0.0f, 0.62f, 0.0f);
    MeshPart disc = mb.Extrude(Shapes::Circle(0.4f, 96), 0.08f, 0.03f);
    disc.Translate(center);
    kit.Add(disc, gold);
    MeshPart rim = mb.Torus(0.4f, 0.035f);
    // The torus starts flat round the y axis; the quarter turn about kX stands it up so that it
    // frames the disc's edge.
    rim.Rotate(kPi * 0.5f, kX).Translate(center);
    kit.Add(rim, gold);
    MeshPart sun = mb.Extrude(Shapes::Star(12, 0.3f, 0.2f, 0.01f), 0.04f, 0.012f);
    // The disc is 0.08 thick and centred, so its front face is at z = -0.04. The sun's centre at
    // -0.045 leaves its front half raised above the disc.
    sun.Translate(center + glm::vec3(0.0f, 0.0f, -0.045f));
    kit.Add(sun, gold);
    for (int i = 0; i < 12; ++i) {
        // The added kPi / 12 shifts the beads by half a step, so they sit at 15, 45, 75 degrees
        // and so on. Their circle of 0.34 runs between the sun's tips at 0.3 and the disc's edge
        // at 0.4.
        const float a = 2.0f * kPi * static_cast<float>(i) / 12.0f + kPi / 12.0f;
        kit.Add(At(mb.Ellipsoid({0.03f, 0.03f, 0.02f}),
                   center + glm::vec3(std::cos(a) * 0.34f, std::sin(a) * 0.34f, -0.045f)),
                turquoise);
    }
    MeshPart heart = mb.Extrude(Shapes::Heart(0.2f), 0.05f, 0.022f);
    // The half turn makes the heart face -z. Its back lies at -0.045 and the sun's front at
    // -0.065, so it is set into the sun and not floating before it.
    heart.Rotate(kPi, kY).Translate(center + glm::vec3(0.0f, -0.02f, -0.07f));
    kit.Add(heart, ruby);
    MeshPart bail = mb.Torus(0.07f, 0.02f);
    // Turned about kZ, the ring stands at right angles to the disc. It spans about 1.0 to 1.14 in
    // height and the disc's top is at 1.02, so it bites into the rim.
    bail.Rotate(kPi * 0.5f, kZ).Translate(center + glm::vec3(0.0f, 0.45f, 0.0f));
    kit.Add(bail, gold);
    // A cradle holds the disc upright on its stand.
    kit.Add(mb.Tube(Shapes::ArcPath({0.0f, 0.62f, 0.04f}, 0.4f, -kPi * 0.5f - 0.6f,
                                    -kPi * 0.5f + 0.6f, 24),
                    0.025f),
            stand);
    // Links the stand to the cradle: the lower end is inside the stand, which reaches 0.2, and the
    // upper end meets the cradle's lowest point at 0.62 - 0.4 = 0.22.
    kit.Add(mb.Capsule({0.0f, 0.15f, 0.0f}, {0.0f, 0.24f, 0.04f}, 0.04f), stand);
}

void GemStatue(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int emerald = kit.Surface("emerald", Hex(0x1FCB7C), 0.97f);
    const int gold = kit.Surface("gold pedestal", Hex(0xF2BE45), 0.9f, 1.0f);
    const int sapphire = kit.Surface("sapphires", Hex(0x3F7BFF), 0.95f);

    // The pedestal's outline is made of three runs, joined at (0.24, 0.1) and (0.2, 0.5). Those
    // points appear twice and must stay equal, or the surface gets a step.
    Curve2 pedestal = Rounded({{{0.0f, 0.0f}, 0.0f},
                               {{0.34f, 0.0f}, 0.03f},
                               {{0.34f, 0.06f}, 0.03f},
                               {{0.24f, 0.1f}, 0.04f}});
    pedestal = Join(pedestal, Shapes::Spline(Curve2{{0.24f, 0.1f},
                                                    {0.12f, 0.2f},
                                                    {0.09f, 0.3f},
                                                    {0.13f, 0.36f},
                                                    {0.1f, 0.42f},
                                                    {0.2f, 0.5f}}));
    pedestal = Join(
        pedestal, Rounded({{{0.2f, 0.5f}, 0.0f}, {{0.22f, 0.54f}, 0.01f}, {{0.0f, 0.54f}, 0.0f}}));
    kit.Add(mb.Lathe(pedestal), gold);
    // As in Gem, rounding 0 at each key keeps the crystal's edges hard. It is pointed at both
    // ends, which lie on the axis at 0 and 0.92.
    MeshPart crystal = mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                                         {{0.2f, 0.12f}, 0.0f},
                                         {{0.27f, 0.32f}, 0.0f},
                                         {{0.27f, 0.6f}, 0.0f},
                                         {{0.19f, 0.82f}, 0.0f},
                                         {{0.0f, 0.92f}, 0.0f}}),
                                LatheOptions{8, 20.0f, true, true, true});
    // The lower point goes to 0.5, under the pedestal's top at 0.54, so the crystal is planted
    // 0.04 deep and doesn't balance on its tip.
    crystal.Translate({0.0f, 0.5f, 0.0f});
    kit.Add(crystal, emerald);
    for (int i = 0; i < 4; ++i) {
        const float a = kPi * 0.25f + kPi * 0.5f * static_cast<float>(i);
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        // The claws start at the pedestal's rim, bow out to 0.29 and close again to 0.26 at height
        // 0.86. The crystal is 0.27 wide there, so the tips press into it and seem to hold it.
        kit.Add(mb.Tube(Shapes::Spline(Curve3{dir * 0.2f + glm::vec3(0, 0.52f, 0),
                                              dir * 0.29f + glm::vec3(0, 0.68f, 0),
                                              dir * 0.26f + glm::vec3(0, 0.86f, 0)}),
                        [](float t) { return glm::mix(0.03f, 0.016f, t); }),
                gold);
        // Set on the foot of the pedestal at the same four angles as the claws, so stones and
        // claws line up.
        kit.Add(At(mb.Sphere(0.035f), dir * 0.3f + glm::vec3(0.0f, 0.06f, 0.0f)), sapphire);
    }
}

void JadeCat(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int jade =
        kit.Surface("carved jade", Hex(0x4CC38F), 0.88f, 0.0f, "marble", Hex(0xA8EBC9), 3);
    const int gold = kit.Surface("gold collar", Hex(0xF2BE45), 0.9f, 1.0f);
    const int eyes = kit.Surface("amber eyes", Hex(0xFFB020), 0.95f);

    kit.Add(mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                              {{0.4f, 0.0f}, 0.03f},
                              {{0.4f, 0.08f}, 0.03f},
                              {{0.33f, 0.12f}, 0.01f},
                              {{0.0f, 0.12f}, 0.0f}})),
            gold);
    MeshPart body = mb.Lathe(Shapes::Spline(Curve2{{0.0f, 0.12f},
                                                   {0.25f, 0.13f},
                                                   {0.28f, 0.3f},
                                                   {0.2f, 0.55f},
                                                   {0.13f, 0.75f},
                                                   {0.0f, 0.8f}}));
    // The body is flattened to 0.85 of its depth and then set back by 0.04, which leaves room for
    // the front legs. In the other order the offset would shrink to 0.034.
    body.Scale({1.0f, 1.0f, 0.85f}).Translate({0.0f, 0.0f, 0.04f});
    kit.Add(body, jade);
    for (float side : {-1.0f, 1.0f}) {
        kit.Add(At(mb.Ellipsoid({0.12f, 0.16f, 0.2f}), {side * 0.17f, 0.26f, 0.06f}), jade);
        kit.Add(mb.Capsule({side * 0.08f, 0.55f, -0.12f}, {side * 0.09f, 0.17f, -0.2f}, 0.05f),
                jade);
        // The paws' undersides are at 0.11, sunk 0.01 into the gold base, whose top is at 0.12.
        kit.Add(At(mb.Ellipsoid({0.06f, 0.04f, 0.08f}), {side * 0.09f, 0.15f, -0.23f}), jade);
    }
    // The head's lowest point is 0.75 and the body's top 0.80, so they overlap by 0.05. Muzzle,
    // ears and eyes follow this point; the collar further down does not.
    const glm::vec3 head(0.0f, 0.93f, -0.04f);
    kit.Add(At(mb.Ellipsoid({0.21f, 0.18f, 0.18f}), head), jade);
    kit.Add(At(mb.Ellipsoid({0.09f, 0.06f, 0.06f}), head + glm::vec3(0.0f, -0.05f, -0.15f)), jade);
    for (float side : {-1.0f, 1.0f}) {
        MeshPart ear = mb.Cone(0.07f, 0.0f, 0.14f, 0.015f);
        // Flattening comes before the tilt so that the ear gets thin from front to back in its own
        // upright pose. The factor -side then leans both tips outwards, by about 0.05.
        ear.Scale({1.0f, 1.0f, 0.6f})
            .Rotate(-side * 0.35f, kZ)
            .Translate(head + glm::vec3(side * 0.12f, 0.1f, 0.0f));
        kit.Add(ear, jade);
        // The eye's centre lies just beneath the surface of the head, at 0.98 of the way out, so a
        // shallow dome shows.
        kit.Add(At(mb.Ellipsoid({0.035f, 0.045f, 0.02f}),
                   head + glm::vec3(side * 0.08f, 0.03f, -0.16f)),
                eyes);
    }
    // The collar at 0.76 covers the place where head and body meet. Its front is at z = -0.01 -
    // 0.13 = -0.14, and the bell hangs 0.04 below that point.
    kit.Add(At(mb.Torus(0.13f, 0.02f), {0.0f, 0.76f, -0.01f}), gold);
    kit.Add(At(mb.Sphere(0.035f), {0.0f, 0.72f, -0.14f}), gold);
    // The tail leaves from behind at z = 0.28, passes the cat's +x side and ends beside the paw at
    // z = -0.22. Its heights keep it resting on the base, and it thins from 0.05 to 0.035.
    kit.Add(mb.Tube(Shapes::Spline(Curve3{{0.0f, 0.18f, 0.28f},
                                          {0.25f, 0.16f, 0.22f},
                                          {0.33f, 0.15f, -0.05f},
                                          {0.22f, 0.15f, -0.22f}}),
                    [](float t) { return glm::mix(0.05f, 0.035f, t); }),
            jade);
}

void AncientChalice(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int gold = kit.Surface("chalice gold", Hex(0xF0B940), 0.9f, 1.0f);
    const int ruby = kit.Surface("rubies", Hex(0xE0203A), 0.95f);
    const int sapphire = kit.Surface("sapphires", Hex(0x3F7BFF), 0.95f);

    // The outline climbs the foot, stem and outer wall, turns at the lip and returns inside, in
    // the same manner as the trophy's cup. Here the runs meet at (0.2, 0.09) and (0.34, 1.2).
    Curve2 cup = Rounded({{{0.0f, 0.0f}, 0.0f},
                          {{0.3f, 0.0f}, 0.02f},
                          {{0.31f, 0.04f}, 0.02f},
                          {{0.2f, 0.09f}, 0.05f}});
    cup = Join(cup, Shapes::Spline(Curve2{{0.2f, 0.09f},
                                          {0.07f, 0.2f},
                                          {0.05f, 0.35f},
                                          {0.11f, 0.44f},
                                          {0.05f, 0.53f},
                                          {0.06f, 0.64f},
                                          {0.2f, 0.72f},
                                          {0.29f, 0.88f},
                                          {0.32f, 1.08f},
                                          {0.34f, 1.2f}}));
    // The inner wall ends on the axis at 0.8, above the narrow stem, so the bowl is hollow and the
    // stem solid.
    cup = Join(cup, Rounded({{{0.34f, 1.2f}, 0.0f},
                             {{0.355f, 1.23f}, 0.012f},
                             {{0.32f, 1.22f}, 0.0f},
                             {{0.29f, 1.05f}, 0.06f},
                             {{0.2f, 0.85f}, 0.06f},
                             {{0.0f, 0.8f}, 0.0f}}));
    kit.Add(mb.Lathe(cup), gold);
    kit.Add(At(mb.Torus(0.3f, 0.018f), {0.0f, 0.9f, 0.0f}), gold);
    for (int i = 0; i < 8; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 8.0f;
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        // The bowl widens upwards, so its outside looks slightly down. The -0.12 tips the gems the
        // same way, and the sum is normalised because it is a little longer than 1.
        kit.Add(Gem(mb, dir * 0.315f + glm::vec3(0.0f, 1.02f, 0.0f),
                    glm::normalize(dir + glm::vec3(0.0f, -0.12f, 0.0f)), 0.045f),
                i % 2 == 0 ? ruby : sapphire);
    }
    for (int i = 0; i < 4; ++i) {
        // The stones on the stem's knob, which is 0.11 wide at height 0.44, are turned by 0.4
        // radians so that they do not stand directly beneath gems of the ring above, which fall on
        // multiples of 45 degrees.
        const float a = 2.0f * kPi * static_cast<float>(i) / 4.0f + 0.4f;
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        kit.Add(Gem(mb, dir * 0.11f + glm::vec3(0.0f, 0.44f, 0.0f), dir, 0.03f), ruby);
    }
}

void RubyScarab(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int gold = kit.Surface("scarab gold", Hex(0xF2BE45), 0.9f, 1.0f);
    const int ruby = kit.Surface("ruby shell", Hex(0xE2163C), 0.97f);
    const int lapis =
        kit.Surface("lapis pedestal", Hex(0x2D4FB5), 0.7f, 0.0f, "sparkle", Hex(0xF2D27A), 6);

    // A stepped lapis pedestal with a gold edge.
    Curve2 pedestal = Rounded({{{0.0f, 0.0f}, 0.0f},
                               {{0.4f, 0.0f}, 0.02f},
                               {{0.4f, 0.07f}, 0.02f},
                               {{0.31f, 0.07f}, 0.02f},
                               {{0.31f, 0.14f}, 0.02f},
                               {{0.22f, 0.16f}, 0.0f}});
    // A short spline forms the waist between two moulded runs: in to about 0.2 and out again to
    // 0.3. Its end points repeat those of its neighbours.
    pedestal = Join(pedestal, Shapes::Spline(Curve2{{0.22f, 0.16f}, {0.2f, 0.22f}, {0.3f, 0.28f}}));
    pedestal = Join(pedestal, Rounded({{{0.3f, 0.28f}, 0.0f},
                                       {{0.46f, 0.3f}, 0.03f},
                                       {{0.46f, 0.35f}, 0.02f},
                                       {{0.0f, 0.35f}, 0.0f}}));
    kit.Add(mb.Lathe(pedestal), lapis);
    // The gold edges are set at mid-height of the slabs they circle: 0.325 for the top one, which
    // spans 0.30 to 0.35, and 0.035 for the foot, which spans 0 to 0.07. Their radii equal the
    // slabs' own, so half of the ring shows.
    kit.Add(At(mb.Torus(0.46f, 0.018f), {0.0f, 0.325f, 0.0f}), gold);
    kit.Add(At(mb.Torus(0.4f, 0.016f), {0.0f, 0.035f, 0.0f}), gold);
    // Height of the beetle's middle. The shell, head, sun disc and upper legs are set from it,
    // while the feet use a fixed 0.36, close to the pedestal's top at 0.35.
    const float y = 0.5f;
    MeshPart shell = mb.Ellipsoid({0.3f, 0.17f, 0.4f});
    shell.Deform([](const glm::vec3& p) {
        glm::vec3 q = p;
        // Presses the lower half to 0.4 of its depth, from 0.17 to 0.068, for a flat belly under a
        // full dome. The halves agree at y = 0, so no seam opens. This has to run before the move,
        // while y = 0 is still the shell's middle.
        if (q.y < 0.0f) {
            q.y *= 0.4f;
        }
        return q;
    });
    shell.Translate({0.0f, y, 0.08f});
    kit.Add(shell, ruby);
    kit.Add(At(mb.RoundedBox({0.025f, 0.03f, 0.7f}, 0.012f), {0.0f, y + 0.165f, 0.06f}), gold);
    kit.Add(At(mb.Ellipsoid({0.26f, 0.12f, 0.15f}), {0.0f, y, -0.3f}), gold);
    kit.Add(At(mb.Ellipsoid({0.17f, 0.08f, 0.11f}), {0.0f, y - 0.02f, -0.47f}), gold);
    // The sun disc it rolls ahead, held up by the forelegs.
    MeshPart sun = mb.Cylinder(0.15f, 0.05f, 0.02f);
    // The turn points the disc's axis to -z, so it fills z = -0.62 to -0.67. The gem at -0.68
    // reaches 0.0385 backwards, to about -0.64, and is thus set into the disc.
    sun.Rotate(-kPi * 0.5f, kX).Translate({0.0f, y + 0.12f, -0.62f});
    kit.Add(sun, gold);
    kit.Add(Gem(mb, {0.0f, y + 0.12f, -0.68f}, -kZ, 0.07f), ruby);
    for (float side : {-1.0f, 1.0f}) {
        for (int leg = 0; leg < 3; ++leg) {
            const float z = -0.28f + 0.22f * static_cast<float>(leg);
            // The splay is -0.1, 0 and 0.1 for front, middle and rear legs. With roots at z =
            // -0.28, -0.06 and 0.16 the feet land at -0.44, -0.06 and 0.32, so the outer pairs
            // spread away from the middle one.
            const float splay = 0.1f * static_cast<float>(leg - 1);
            kit.Add(mb.Tube(Shapes::Spline(Curve3{{side * 0.16f, y - 0.04f, z},
                                                  {side * 0.34f, y + 0.0f, z + splay},
                                                  {side * 0.4f, 0.36f, z + splay * 1.6f}}),
                            0.025f),
                    gold);
        }
        kit.Add(mb.Tube(Shapes::Spline(Curve3{{side * 0.05f, y + 0.02f, -0.55f},
                                              {side * 0.12f, y + 0.1f, -0.62f},
                                              {side * 0.2f, y + 0.12f, -0.64f}}),
                        0.015f),
                gold);
    }
}

}  // namespace Content::Recipes
