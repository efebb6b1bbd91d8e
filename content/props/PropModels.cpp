/*
 * Builds the workshop props (table, turntables, guns, hammers, knives, gift box, cabinet) from
 * simple mesh parts and picks the builder that fits a text key. A recipe registers its surfaces
 * with an ItemKit, then adds parts under the returned surface numbers and records named anchor
 * points. Make runs a recipe, grounds the mesh and carries the anchors along; ToProp then packs
 * the result. The gift box skips Make so that box and lid stay in one shared space. BuildGun,
 * BuildHammer and BuildKnife check the skin number before passing it to the inner builders, which
 * don't.
 */
#include "content/props/PropModels.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "content/items/ItemKit.h"

namespace Content {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

Curve2 Rounded(std::initializer_list<CornerKey> keys) {
    return Shapes::RoundedPolyline(keys);
}

// Takes the part by value and returns it moved, so a freshly built part can be placed inside an
// Add call or have more Rotate and Translate calls chained on it.
MeshPart At(MeshPart part, const glm::vec3& where) {
    part.Translate(where);
    return part;
}

// Moves the surfaces out of the built model but shares its mesh. The anchors must already be in
// the mesh's final space, as nothing is moved here.
PropModel ToProp(ItemKit& kit, const std::string& name, std::map<std::string, glm::vec3> anchors) {
    ItemModel model = kit.Build(name);
    PropModel prop;
    prop.mesh = model.mesh;
    prop.surfaces = std::move(model.surfaces);
    // The top of the bounds is the prop's own height only if its base rests on y = 0. The gift lid
    // starts at 0.66, so its height is measured from the box's floor instead.
    prop.height = model.mesh->bounds().max().y;
    prop.anchors = std::move(anchors);
    return prop;
}

// Builds with `recipe` in design space, then centres and grounds the mesh and moves the anchors
// along with it.
template <typename Recipe>
PropModel Make(const std::string& name, float size, int detail, Recipe recipe) {
    // The size feeds only EdgeFor and doesn't scale the parts, so a recipe has to model the prop
    // at that size itself.
    ItemKit kit(EdgeFor(size, detail));
    std::map<std::string, glm::vec3> anchors;
    recipe(kit, anchors);
    // Must follow the recipe, since it moves the parts added so far. The returned matrix is what
    // keeps the anchors on the mesh.
    const glm::mat4 moved = kit.Normalize(0.0f);
    for (auto& [anchorName, point] : anchors) {
        // The name decides how an anchor is moved. With w = 0 a direction ignores the shift, so
        // "muzzleDirection" still points along +z while the point "muzzle" rises with the mesh. A
        // new direction needs "Direction" in its name, or it is moved like a position.
        if (anchorName.find("Direction") != std::string::npos) {
            point = glm::normalize(glm::vec3(moved * glm::vec4(point, 0.0f)));
        } else {
            point = glm::vec3(moved * glm::vec4(point, 1.0f));
        }
    }
    return ToProp(kit, name, std::move(anchors));
}

using Anchors = std::map<std::string, glm::vec3>;

PropModel WorkTable(int detail) {
    return Make("work_table", 4.4f, detail, [](ItemKit& kit, Anchors& anchors) {
        const MeshBuilder& mb = kit.mesh;
        const int wood =
            kit.Surface("table top", Hex(0xC98B55), 0.55f, 0.0f, "wood", Hex(0xA86D3C), 3);
        const int legs =
            kit.Surface("table legs", Hex(0xA86D3C), 0.5f, 0.0f, "wood", Hex(0x85522A), 4);
        const int knob = kit.Surface("drawer knobs", Hex(0xF0BE55), 0.85f, 1.0f);
        // Level of the table's upper face. The top is 0.2 thick and centred at 1.5, so it spans
        // 1.4 to 1.6. The apron spans 1.12 to 1.42 and sinks 0.02 into it, which leaves no gap.
        const float height = 1.6f;
        kit.Add(At(mb.RoundedBox({4.4f, 0.2f, 2.8f}, 0.09f), {0.0f, height - 0.1f, 0.0f}), wood);
        kit.Add(At(mb.RoundedBox({4.0f, 0.3f, 2.4f}, 0.06f), {0.0f, height - 0.33f, 0.0f}), legs);
        for (float x : {-1.85f, 1.85f}) {
            for (float z : {-1.05f, 1.05f}) {
                // height - 0.2 is the underside of the top, so a leg standing on y = 0 ends right
                // there.
                MeshPart leg = mb.Cone(0.12f, 0.16f, height - 0.2f, 0.05f);
                leg.Translate({x, 0.0f, z});
                kit.Add(leg, legs);
            }
        }
        for (float x : {-1.0f, 1.0f}) {
            // The apron's face is at z = -1.2. A drawer front 0.04 deep and centred at -1.21
            // stands 0.03 proud of it, which makes -z the drawer side.
            kit.Add(At(mb.RoundedBox({1.2f, 0.2f, 0.04f}, 0.02f), {x, height - 0.33f, -1.21f}),
                    wood);
            kit.Add(At(mb.Sphere(0.05f), {x, height - 0.33f, -1.25f}), knob);
        }
        // Three names for one point, the centre of the upper face, so one turntable's place can be
        // changed without moving the other's.
        anchors["top"] = {0.0f, height, 0.0f};
        anchors["bigTurntable"] = {0.0f, height, 0.0f};
        anchors["smallTurntable"] = {0.0f, height, 0.0f};
    });
}

PropModel Turntable(bool big, int detail) {
    // The proportions follow from this radius: h becomes 0.16 for the big turntable and 0.085 for
    // the small one.
    const float radius = big ? 1.6f : 0.85f;
    return Make(
        big ? "turntable_big" : "turntable_small", radius * 2.0f, detail,
        [radius](ItemKit& kit, Anchors& anchors) {
            const MeshBuilder& mb = kit.mesh;
            const int base = kit.Surface("turntable base", Hex(0xF4F6FA), 0.7f);
            const int rim =
                kit.Surface("platter rim", Hex(0x5FD3C6), 0.8f, 0.0f, "bands", Hex(0x8EE6DC), 24);
            const int mat =
                kit.Surface("rubber mat", Hex(0xDDE3EC), 0.3f, 0.0f, "bands", Hex(0xC9D1DD), 48);
            const float h = radius * 0.1f;
            // A lathe profile runs from the axis outwards and back to the axis, which closes the
            // shape at both ends. Each entry is a point and the rounding of its corner.
            kit.Add(mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                                      {{radius * 0.92f, 0.0f}, h * 0.4f},
                                      {{radius * 0.86f, h}, h * 0.4f},
                                      {{0.0f, h}, 0.0f}})),
                    base);
            // Starts at 0.9 h, below the base's top at h, so the two bodies overlap and no slit
            // shows.
            kit.Add(mb.Lathe(Rounded({{{0.0f, h * 0.9f}, 0.0f},
                                      {{radius, h * 0.9f}, h * 0.3f},
                                      {{radius, h * 1.7f}, h * 0.3f},
                                      {{radius * 0.95f, h * 1.7f}, 0.0f},
                                      {{0.0f, h * 1.7f}, 0.0f}})),
                    rim);
            // The mat starts 0.05 h below the rim's top at 1.7 h and ends at 1.8 h. The "top"
            // anchor repeats that 1.8 h (0.288 for the big turntable), so change both together.
            kit.Add(At(mb.Cylinder(radius * 0.93f, h * 0.15f, h * 0.05f), {0.0f, h * 1.65f, 0.0f}),
                    mat);
            anchors["top"] = {0.0f, h * 1.8f, 0.0f};
        });
}

// How one gun skin looks: colours and the few shape choices that set the skins apart.
struct GunStyle {
    unsigned body, accent, nozzle, tank;
    int tankShape;  // 0 capsule on top, 1 round ball, 2 twin cans, 3 big drum at the back
    // Measured from the collar's base to where the tip begins to flare; bulk doesn't scale it.
    float nozzleLength;
    float bulk;  // body size factor
};

// The row number is the skin number. Raising kGunSkinCount without adding a row still compiles and
// leaves a row of zeros, whose bulk of 0 would shrink the body to nothing.
constexpr GunStyle kGunStyles[kGunSkinCount] = {
    {0xFFC93C, 0x3F7BF0, 0x2F3442, 0x3F7BF0, 0, 0.42f, 1.0f},
    {0xF04B55, 0xFFFFFF, 0xDCE2EA, 0xFFFFFF, 1, 0.36f, 1.05f},
    {0x69D9B5, 0xFF8FB8, 0xFFFFFF, 0xFF8FB8, 1, 0.3f, 1.1f},
    {0x8E5BE8, 0xF6C445, 0xF6C445, 0xF6C445, 3, 0.55f, 0.95f},
    {0x2F3442, 0xFF8A2A, 0xDCE2EA, 0xFF8A2A, 2, 0.46f, 1.0f},
};

PropModel Gun(int skin, int detail) {
    const GunStyle& st = kGunStyles[skin];
    return Make("gun_" + std::to_string(skin), 1.0f, detail, [&st](ItemKit& kit, Anchors& anchors) {
        const MeshBuilder& mb = kit.mesh;
        const int body = kit.Surface("gun body", Hex(st.body), 0.8f);
        // The fourth argument depends on the exact colour: 0xF6C445, the trim of skin 3, gives 1
        // and the other trims give 0. Changing that shade in the table means changing this test
        // too.
        const int accent =
            kit.Surface("gun trim", Hex(st.accent), 0.8f, st.accent == 0xF6C445 ? 1.0f : 0.0f);
        // The same kind of colour test, reversed: the dark 0x2F3442 nozzle of skin 0 gets 0 and
        // the other four get 1.
        const int nozzle =
            kit.Surface("nozzle", Hex(st.nozzle), 0.9f, st.nozzle == 0x2F3442 ? 0.0f : 1.0f);
        const int tank = kit.Glass("water tank", Hex(st.tank), 0.85f);
        const int grip =
            kit.Surface("rubber grip", Hex(0x2F3442), 0.35f, 0.0f, "stripes", Hex(0x454B5C), 10);
        const float b = st.bulk;
        // Pointing along +z; the body's centre is the pivot.
        kit.Add(
            At(mb.RoundedBox(glm::vec3(0.22f, 0.24f, 0.52f) * b, 0.09f * b), {0.0f, 0.0f, 0.0f}),
            body);
        kit.Add(At(mb.RoundedBox(glm::vec3(0.24f, 0.07f, 0.3f) * b, 0.03f * b),
                   {0.0f, 0.13f * b, -0.05f}),
                accent);
        MeshPart handle = mb.RoundedBox(glm::vec3(0.16f, 0.38f, 0.19f) * b, 0.07f * b);
        // Rotating before translating tilts the handle about its own centre. The other way round,
        // it would swing about the gun's pivot and end up elsewhere.
        handle.Rotate(glm::radians(-18.0f), kX).Translate(glm::vec3(0.0f, -0.26f, -0.14f) * b);
        kit.Add(handle, grip);
        // The trigger guard's curve begins inside the body and ends inside the handle, so its ends
        // don't show.
        kit.Add(mb.Tube(Shapes::Spline(Curve3{glm::vec3(0.0f, -0.1f, 0.02f) * b,
                                              glm::vec3(0.0f, -0.24f, 0.04f) * b,
                                              glm::vec3(0.0f, -0.27f, -0.06f) * b}),
                        0.022f * b),
                accent);
        MeshPart trigger = mb.RoundedBox(glm::vec3(0.05f, 0.1f, 0.05f) * b, 0.02f * b);
        trigger.Rotate(0.3f, kX).Translate(glm::vec3(0.0f, -0.15f, -0.02f) * b);
        kit.Add(trigger, accent);
        // Nozzle: a collar, the lance and a flared tip.
        const float front = 0.26f * b;
        const float len = st.nozzleLength;
        // Modelled upright along +y, with the collar at the bottom and the tip's end at len + 0.1.
        // Its widths are fixed, so a bulkier skin keeps the same lance.
        MeshPart lance = mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                                           {{0.09f, 0.0f}, 0.02f},
                                           {{0.09f, 0.08f}, 0.02f},
                                           {{0.04f, 0.1f}, 0.0f},
                                           {{0.035f, len}, 0.0f},
                                           {{0.06f, len + 0.03f}, 0.01f},
                                           {{0.065f, len + 0.1f}, 0.01f},
                                           {{0.0f, len + 0.1f}, 0.0f}}));
        // The quarter turn about x takes +y to +z. The 0.02 sinks the collar into the body's front
        // face, which lies at half the body's length, 0.26 b.
        lance.Rotate(kPi * 0.5f, kX).Translate({0.0f, 0.0f, front - 0.02f});
        kit.Add(lance, nozzle);
        kit.Add(At(mb.Torus(0.065f, 0.015f), {0.0f, 0.0f, 0.0f})
                    .Rotate(kPi * 0.5f, kX)
                    .Translate({0.0f, 0.0f, front + len + 0.07f}),
                accent);
        // Shape 3 is handled by the default label, which also catches unknown values. It declares
        // drum without braces, so a case added after it wouldn't compile; put new cases before it
        // or add a scope.
        switch (st.tankShape) {
            case 0:
                // The tank's underside at 0.14 b lies below the trim plate's top at 0.165 b, so it
                // looks seated rather than floating.
                kit.Add(mb.Capsule(glm::vec3(0.0f, 0.24f, -0.2f) * b,
                                   glm::vec3(0.0f, 0.24f, 0.14f) * b, 0.1f * b),
                        tank);
                break;
            case 1:
                kit.Add(At(mb.Sphere(0.16f * b), glm::vec3(0.0f, 0.3f, -0.06f) * b), tank);
                kit.Add(At(mb.Cylinder(0.05f * b, 0.06f * b, 0.015f),
                           glm::vec3(0.0f, 0.45f, -0.06f) * b),
                        accent);
                break;
            case 2:
                for (float side : {-1.0f, 1.0f}) {
                    kit.Add(mb.Capsule(glm::vec3(side * 0.09f, 0.22f, -0.22f) * b,
                                       glm::vec3(side * 0.09f, 0.22f, 0.1f) * b, 0.075f * b),
                            tank);
                }
                break;
            default:
                MeshPart drum = mb.Cylinder(0.17f * b, 0.3f * b, 0.05f * b);
                // The drum reaches from -0.52 b to -0.22 b and so overlaps the body's back at
                // -0.26 b. The ring at -0.37 b marks its middle.
                drum.Rotate(kPi * 0.5f, kX).Translate(glm::vec3(0.0f, 0.06f, -0.52f) * b);
                kit.Add(drum, tank);
                kit.Add(At(mb.Torus(0.17f * b, 0.02f * b), {0.0f, 0.0f, 0.0f})
                            .Rotate(kPi * 0.5f, kX)
                            .Translate(glm::vec3(0.0f, 0.06f, -0.37f) * b),
                        accent);
                break;
        }
        // A hose stub under the grip.
        kit.Add(mb.Tube(Shapes::Spline(Curve3{glm::vec3(0.0f, -0.42f, -0.2f) * b,
                                              glm::vec3(0.0f, -0.52f, -0.26f) * b,
                                              glm::vec3(0.0f, -0.56f, -0.4f) * b}),
                        0.035f * b),
                grip);
        // Written as the origin, but Make shifts it with the mesh, so in the finished prop it lies
        // wherever the body's centre ends up.
        anchors["pivot"] = {0.0f, 0.0f, 0.0f};
        // The end of the lance: its base at front - 0.02 plus its length of len + 0.1. For skin 0
        // that is 0.26 + 0.42 + 0.08 = 0.76.
        anchors["muzzle"] = {0.0f, 0.0f, front + len + 0.08f};
        anchors["muzzleDirection"] = kZ;
        // The same offset as the handle's Translate; keep the two equal.
        anchors["grip"] = glm::vec3(0.0f, -0.26f, -0.14f) * b;
    });
}

struct HammerStyle {
    unsigned head, handle, grip;
    int kind;  // 0 claw hammer, 1 mallet, 2 golden sledge
};

// The row number is the skin number. Hammer treats a kind other than 0 or 1 as the sledge.
constexpr HammerStyle kHammerStyles[kHammerSkinCount] = {
    {0xC9D2DE, 0xC98B55, 0xF04B55, 0},
    {0xF04B55, 0xE6B27A, 0x3F7BF0, 1},
    {0xF6C445, 0x8E5BE8, 0x2F3442, 2},
};

PropModel Hammer(int skin, int detail) {
    const HammerStyle& st = kHammerStyles[skin];
    return Make(
        "hammer_" + std::to_string(skin), 1.0f, detail, [&st](ItemKit& kit, Anchors& anchors) {
            const MeshBuilder& mb = kit.mesh;
            const int head =
                kit.Surface("hammer head", Hex(st.head), 0.9f, st.kind == 1 ? 0.0f : 1.0f);
            // The second colour is the handle's own at 80 percent, so a row needs no extra entry
            // for it. The grip does the same.
            const int shaft = kit.Surface("handle", Hex(st.handle), 0.6f, 0.0f,
                                          st.kind == 2 ? "" : "wood", Hex(st.handle) * 0.8f, 3);
            const int grip =
                kit.Surface("grip", Hex(st.grip), 0.45f, 0.0f, "stripes", Hex(st.grip) * 0.8f, 12);
            const int trim = kit.Surface("trim", Hex(0xDCE2EA), 0.9f, 1.0f);
            kit.Add(mb.Cylinder(0.045f, 0.8f, 0.02f), shaft);
            kit.Add(At(mb.Cylinder(0.058f, 0.3f, 0.03f), {0.0f, 0.02f, 0.0f}), grip);
            const float y = 0.82f;
            // Distance along z from the shaft to the striking face. Each branch has to set it to
            // match its own head, because the strike anchor is placed with it.
            float face = 0.0f;
            if (st.kind == 0) {
                MeshPart block = mb.RoundedBox({0.14f, 0.16f, 0.3f}, 0.04f);
                block.Translate({0.0f, y, 0.04f});
                kit.Add(block, head);
                MeshPart striker = mb.Cylinder(0.08f, 0.12f, 0.02f);
                // Starts at 0.17, inside the block that ends at 0.19, and is 0.12 long. Its face
                // is therefore at 0.29.
                striker.Rotate(kPi * 0.5f, kX).Translate({0.0f, y, 0.17f});
                kit.Add(striker, head);
                for (float side : {-1.0f, 1.0f}) {
                    // Each claw starts just inside the block's back at z = -0.11 and thins from
                    // radius 0.04 to 0.015 at the tip.
                    kit.Add(mb.Tube(Shapes::Spline(Curve3{{side * 0.03f, y + 0.02f, -0.1f},
                                                          {side * 0.035f, y - 0.02f, -0.22f},
                                                          {side * 0.04f, y - 0.12f, -0.3f}}),
                                    [](float t) { return glm::mix(0.04f, 0.015f, t); }),
                            head);
                }
                face = 0.29f;
            } else if (st.kind == 1) {
                MeshPart drum = mb.Cylinder(0.15f, 0.44f, 0.05f);
                // A cylinder grows from its base, so it is shifted back by half its 0.44 length.
                // That centres the drum on the shaft and puts its face at 0.22.
                drum.Rotate(kPi * 0.5f, kX).Translate({0.0f, y, -0.22f});
                kit.Add(drum, head);
                for (float z : {-0.22f, 0.22f}) {
                    MeshPart band = mb.Torus(0.15f, 0.02f);
                    band.Rotate(kPi * 0.5f, kX).Translate({0.0f, y, z * 0.8f});
                    kit.Add(band, trim);
                }
                face = 0.22f;
            } else {
                MeshPart block = mb.RoundedBox({0.24f, 0.24f, 0.5f}, 0.07f);
                block.Translate({0.0f, y + 0.02f, 0.0f});
                kit.Add(block, head);
                for (float side : {-1.0f, 1.0f}) {
                    MeshPart star = mb.Extrude(Shapes::Star(5, 0.08f, 0.04f, 0.01f), 0.03f, 0.01f);
                    // Placed 0.005 outside the block's side at x = 0.12, with a direction that
                    // points away from the shaft on either side.
                    star.Transform(Place({side * 0.125f, y + 0.02f, 0.0f}, {side, 0.0f, 0.0f}));
                    kit.Add(star, grip);
                }
                face = 0.25f;
            }
            kit.Add(At(mb.Sphere(0.06f), {0.0f, 0.0f, 0.0f}), trim);
            anchors["grip"] = {0.0f, 0.17f, 0.0f};
            anchors["strike"] = {0.0f, y, face};
            anchors["strikeDirection"] = kZ;
        });
}

PropModel Knife(int skin, int detail) {
    return Make(
        "knife_" + std::to_string(skin), 1.0f, detail, [skin](ItemKit& kit, Anchors& anchors) {
            const MeshBuilder& mb = kit.mesh;
            // Skin 1 is the fancy knife and any other number gives the plain one. There is no
            // style table, so a further skin needs its own choices in this function.
            const bool fancy = skin == 1;
            const int blade = kit.Surface("blade", Hex(fancy ? 0xE8ECF5 : 0xD3DAE4), 0.95f, 1.0f);
            const int handle = kit.Surface("knife handle", Hex(fancy ? 0x8E5BE8 : 0x9C5F35), 0.7f,
                                           0.0f, fancy ? "" : "wood", Hex(0x6E3E1F), 3);
            const int metal = kit.Surface("guard", Hex(fancy ? 0xF6C445 : 0xDCE2EA), 0.9f, 1.0f);
            const int gem = kit.Surface("pommel gem", Hex(fancy ? 0xE0203A : 0xDCE2EA), 0.95f,
                                        fancy ? 0.0f : 1.0f);
            const float length = fancy ? 0.62f : 0.55f;
            const Curve2 outline = Shapes::RoundedPolygon({{{-0.05f, 0.0f}, 0.01f},
                                                           {{0.06f, 0.0f}, 0.01f},
                                                           {{0.065f, length * 0.55f}, 0.1f},
                                                           {{0.0f, length}, 0.005f},
                                                           {{-0.05f, length * 0.7f}, 0.08f}});
            MeshPart b = mb.Extrude(outline, 0.025f, 0.01f, glm::vec2(0.0f, length * 0.35f));
            // Raises the blade, outlined from y = 0, above the handle. The "tip" anchor adds the
            // same 0.32 to the length: 0.87 for the plain knife, 0.94 for the fancy one.
            b.Translate({0.0f, 0.32f, 0.0f});
            kit.Add(b, blade);
            // The guard spans 0.29 to 0.33 and hides the gap between the handle's end at 0.30 and
            // the blade's start at 0.32.
            kit.Add(At(mb.RoundedBox({fancy ? 0.22f : 0.15f, 0.04f, 0.06f}, 0.018f),
                       {0.0f, 0.31f, 0.0f}),
                    metal);
            MeshPart grip = mb.Cylinder(0.04f, 0.28f, 0.03f);
            // Flattens the round handle from 0.04 to 0.028 in z, giving it an oval section.
            grip.Scale({1.0f, 1.0f, 0.7f}).Translate({0.0f, 0.02f, 0.0f});
            kit.Add(grip, handle);
            for (float y : {0.1f, 0.22f}) {
                kit.Add(At(mb.Ellipsoid({0.015f, 0.015f, 0.03f}), {0.0f, y, 0.0f}), metal);
            }
            kit.Add(At(mb.Sphere(fancy ? 0.05f : 0.035f), {0.0f, 0.02f, 0.0f}), gem);
            anchors["grip"] = {0.0f, 0.15f, 0.0f};
            anchors["tip"] = {0.0f, 0.32f + length, 0.0f};
        });
}

// The gift box and its lid are built in one space so the lid sits closed on the box.
void GiftBoxParts(ItemKit& kit, bool lid, Anchors& anchors) {
    const MeshBuilder& mb = kit.mesh;
    const int paper =
        kit.Surface("gift paper", Hex(0x8E5BE8), 0.6f, 0.0f, "dots", Hex(0xFFD24C), 6);
    const int ribbon = kit.Surface("gift ribbon", Hex(0xFF8FB8), 0.75f, 0.2f);
    // The box's height and the level the lid is built from. Both halves must use the same value to
    // fit.
    const float h = 0.7f;
    if (!lid) {
        kit.Add(At(mb.RoundedBox({0.9f, h, 0.9f}, 0.04f), {0.0f, h * 0.5f, 0.0f}), paper);
        kit.Add(At(mb.RoundedBox({0.16f, h, 0.92f}, 0.02f), {0.0f, h * 0.5f, 0.0f}), ribbon);
        kit.Add(At(mb.RoundedBox({0.92f, h, 0.16f}, 0.02f), {0.0f, h * 0.5f, 0.0f}), ribbon);
    } else {
        // Spans 0.67 to 0.85, so it reaches 0.03 down over the box and overhangs it by 0.04 on
        // each side.
        kit.Add(At(mb.RoundedBox({0.98f, 0.18f, 0.98f}, 0.05f), {0.0f, h + 0.06f, 0.0f}), paper);
        kit.Add(At(mb.RoundedBox({0.17f, 0.2f, 1.0f}, 0.03f), {0.0f, h + 0.06f, 0.0f}), ribbon);
        kit.Add(At(mb.RoundedBox({1.0f, 0.2f, 0.17f}, 0.03f), {0.0f, h + 0.06f, 0.0f}), ribbon);
        for (float side : {-1.0f, 1.0f}) {
            MeshPart loop = mb.Torus(0.16f, 0.05f);
            // The order matters: the ring is squashed while lying flat, stood upright so that it
            // becomes low rather than thin, tilted to its side and only then moved into place.
            loop.Scale({1.0f, 1.0f, 0.55f})
                .Rotate(kPi * 0.5f, kX)
                .Rotate(side * 0.5f, kZ)
                .Translate({side * 0.16f, h + 0.3f, 0.0f});
            kit.Add(loop, ribbon);
        }
        kit.Add(At(mb.Ellipsoid({0.1f, 0.08f, 0.08f}), {0.0f, h + 0.2f, 0.0f}), ribbon);
        // The lower edge of the lid's paper on the +z side, where a turn about the x axis opens
        // it. Only the lid has this anchor.
        anchors["hinge"] = {0.0f, h - 0.03f, 0.49f};
    }
    anchors["lidRest"] = {0.0f, h, 0.0f};
}

PropModel Cabinet(int detail) {
    return Make("cabinet", 5.6f, detail, [](ItemKit& kit, Anchors& anchors) {
        const MeshBuilder& mb = kit.mesh;
        const int frame = kit.Surface("cabinet frame", Hex(0xFFF8EE), 0.7f);
        const int back =
            kit.Surface("cabinet back", Hex(0x9ED8E8), 0.4f, 0.0f, "stripes", Hex(0xB7E4F0), 20);
        const int shelf =
            kit.Surface("shelves", Hex(0xD9A468), 0.55f, 0.0f, "wood", Hex(0xB47E46), 3);
        const int knob = kit.Surface("brass feet", Hex(0xF0BE55), 0.85f, 1.0f);
        const float width = 4.2f, height = 5.6f, depth = 1.2f, wall = 0.14f;
        const int rows = 4, columns = 3;
        kit.Add(At(mb.RoundedBox({width, wall, depth}, 0.05f), {0.0f, height - wall * 0.5f, 0.0f}),
                frame);
        // The cornice is wider than the frame and tops out at 5.68, so the finished prop is a
        // little taller than height.
        kit.Add(At(mb.RoundedBox({width + 0.15f, 0.12f, depth + 0.1f}, 0.05f),
                   {0.0f, height + 0.02f, 0.0f}),
                frame);
        kit.Add(At(mb.RoundedBox({width, 0.3f, depth}, 0.05f), {0.0f, 0.3f, 0.0f}), frame);
        for (float side : {-1.0f, 1.0f}) {
            kit.Add(At(mb.RoundedBox({wall, height - 0.15f, depth}, 0.05f),
                       {side * (width - wall) * 0.5f, 0.15f + (height - 0.15f) * 0.5f, 0.0f}),
                    frame);
            for (float z : {-0.45f, 0.45f}) {
                kit.Add(At(mb.Sphere(0.1f), {side * (width * 0.5f - 0.2f), 0.1f, z}), knob);
            }
        }
        // Fills the opening from the plinth's top at 0.45 to the underside of the top board. It
        // sits near +z, which leaves -z as the open front.
        kit.Add(At(mb.RoundedBox({width - 2.0f * wall, height - 0.45f - wall, 0.06f}, 0.02f),
                   {0.0f, 0.45f + (height - 0.45f - wall) * 0.5f, depth * 0.5f - 0.05f}),
                back);
        // Top of the plinth, which is 0.3 high and centred at 0.3. The back panel spells out the
        // same 0.45, so change them together.
        const float floorY = 0.45f;
        const float rowHeight = (height - wall - floorY) / static_cast<float>(rows);
        // Starts at 1 because the bottom shelf is added after the loop, and stops before rows
        // because the frame closes the top. The rows are 5.01 / 4 = 1.2525 apart.
        for (int r = 1; r < rows; ++r) {
            kit.Add(At(mb.RoundedBox({width - 2.0f * wall, 0.1f, depth - 0.1f}, 0.03f),
                       {0.0f, floorY + rowHeight * static_cast<float>(r), 0.0f}),
                    shelf);
        }
        kit.Add(At(mb.RoundedBox({width - 2.0f * wall, 0.1f, depth - 0.1f}, 0.03f),
                   {0.0f, floorY, 0.0f}),
                shelf);
        const float slotWidth = (width - 2.0f * wall) / static_cast<float>(columns);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const int index = r * columns + c;
                // Rows count from the top while y grows upwards, hence rows - 1 - r; the 0.05 is
                // half a shelf's thickness. Slot 0 is in the top row at y = 4.2575 and the lowest
                // x, slot 11 in the bottom row at y = 0.5 and the highest x.
                const float y = floorY + 0.05f + rowHeight * static_cast<float>(rows - 1 - r);
                anchors["slot" + std::to_string(index)] = {
                    -width * 0.5f + wall + slotWidth * (static_cast<float>(c) + 0.5f), y, -0.05f};
            }
        }
    });
}

}  // namespace

const std::vector<std::string>& PropKeys() {
    // Filled once on the first call, so the returned reference stays valid and later calls cost
    // nothing. BuildProp has to accept each key listed here.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k{"work_table", "turntable_big", "turntable_small"};
        for (int i = 0; i < kGunSkinCount; ++i) {
            k.push_back("gun_" + std::to_string(i));
        }
        for (int i = 0; i < kHammerSkinCount; ++i) {
            k.push_back("hammer_" + std::to_string(i));
        }
        for (int i = 0; i < kKnifeSkinCount; ++i) {
            k.push_back("knife_" + std::to_string(i));
        }
        k.insert(k.end(), {"gift_box", "gift_box_lid", "cabinet"});
        return k;
    }();
    return keys;
}

PropModel BuildGun(int skin, int detail) {
    // Gun indexes its style table with no check of its own. With a count of 5, skin 5 throws "gun
    // skin 5 outside 0..4".
    if (skin < 0 || skin >= kGunSkinCount) {
        throw std::out_of_range("gun skin " + std::to_string(skin) + " outside 0.." +
                                std::to_string(kGunSkinCount - 1));
    }
    return Gun(skin, detail);
}

PropModel BuildHammer(int skin, int detail) {
    if (skin < 0 || skin >= kHammerSkinCount) {
        throw std::out_of_range("hammer skin " + std::to_string(skin) + " outside 0.." +
                                std::to_string(kHammerSkinCount - 1));
    }
    return Hammer(skin, detail);
}

PropModel BuildKnife(int skin, int detail) {
    // Knife would quietly build the plain model for a bad number, so the range is enforced here.
    if (skin < 0 || skin >= kKnifeSkinCount) {
        throw std::out_of_range("knife skin " + std::to_string(skin) + " outside 0.." +
                                std::to_string(kKnifeSkinCount - 1));
    }
    return Knife(skin, detail);
}

GiftBoxModel BuildGiftBox(int detail) {
    // The box stands centred on y = 0 as modelled; the lid is modelled closed on top of it.
    ItemKit boxKit(EdgeFor(1.0f, detail));
    // A kit of its own gives the lid a separate mesh and surface list, so it can be moved apart
    // from the box.
    ItemKit lidKit(EdgeFor(1.0f, detail));
    Anchors boxAnchors, lidAnchors;
    GiftBoxParts(boxKit, false, boxAnchors);
    GiftBoxParts(lidKit, true, lidAnchors);
    GiftBoxModel model;
    // Goes straight to ToProp: grounding each half through Make would drop the lid to the floor
    // and break the fit.
    model.box = ToProp(boxKit, "gift_box", boxAnchors);
    model.lid = ToProp(lidKit, "gift_box_lid", lidAnchors);
    return model;
}

PropModel BuildProp(std::string_view key, int detail) {
    const std::string k(key);
    if (k == "work_table") {
        return WorkTable(detail);
    }
    if (k == "turntable_big" || k == "turntable_small") {
        return Turntable(k == "turntable_big", detail);
    }
    if (k == "cabinet") {
        return Cabinet(detail);
    }
    // Builds both halves and keeps one. A caller that needs the pair does half the work by calling
    // BuildGiftBox.
    if (k == "gift_box") {
        return BuildGiftBox(detail).box;
    }
    if (k == "gift_box_lid") {
        return BuildGiftBox(detail).lid;
    }
    // Returns the skin number, or -1 if the key isn't the prefix plus exactly one digit: "gun_3"
    // gives 3, "gun_12" gives -1. More than ten skins of a kind would need a longer number read
    // here.
    auto skinOf = [&](std::string_view prefix) {
        return k.rfind(prefix, 0) == 0 && k.size() == prefix.size() + 1 && std::isdigit(k.back())
                   ? k.back() - '0'
                   : -1;
    };
    if (const int s = skinOf("gun_"); s >= 0 && s < kGunSkinCount) {
        return Gun(s, detail);
    }
    if (const int s = skinOf("hammer_"); s >= 0 && s < kHammerSkinCount) {
        return Hammer(s, detail);
    }
    if (const int s = skinOf("knife_"); s >= 0 && s < kKnifeSkinCount) {
        return Knife(s, detail);
    }
    // A skin number beyond its count also ends here, so a bad key gives invalid_argument where
    // BuildGun would throw out_of_range.
    throw std::invalid_argument("unknown prop key: " + k);
}

}  // namespace Content
