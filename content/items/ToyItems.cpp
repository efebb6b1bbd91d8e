// Toys and keepsakes: duck, piggy bank, robot, present, jack-in-the-box, rocking horse, chess
// king, snow globe, ship in a bottle, music box, carousel.
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "content/items/ItemRecipes.h"

namespace Content::Recipes {

namespace {

// The unnamed namespace gives these constants and the helpers below internal linkage, so another
// recipe file can define the same names without a clash at link time.
constexpr float kPi = std::numbers::pi_v<float>;
// Unit axes for the Rotate and glm::rotate calls below, with angles in radians. A turn of -kPi *
// 0.5f about kX carries +y to -z, the side the duck, pig and robot look towards; about kZ the same
// turn carries +y to +x.
const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// A key is a point plus the rounding of that corner. In the lathe profiles below a point is
// {distance from the y axis, height}, and the first and last keys of a run have rounding 0, which
// keeps the run's ends exact where Join continues with the next one.
Curve2 Rounded(std::initializer_list<CornerKey> keys) {
    return Shapes::RoundedPolyline(keys);
}

// Takes the part by value, so the move happens on the function's own copy and the result can go
// straight into kit.Add. The shift comes after whatever the part has been through already, so turn
// or scale a part before handing it over.
MeshPart At(MeshPart part, const glm::vec3& where) {
    part.Translate(where);
    return part;
}

// Two glossy eyes with a white glint, looking along -z.
void Eyes(ItemKit& kit, const glm::vec3& left, const glm::vec3& right, float size, int dark,
          int glint) {
    // The glint offset is the same for both eyes, not mirrored, so the two highlights sit on the
    // same side as if lit by one lamp. For size 0.045 the eye's half-extents are 0.045, 0.056 and
    // 0.027 and the glint is shifted by (0.0135, 0.018, -0.0225). That point lies just under the
    // eye's surface, so about half of the 0.0144 bead shows.
    const MeshBuilder& mb = kit.mesh;
    for (const glm::vec3& e : {left, right}) {
        kit.Add(At(mb.Ellipsoid({size, size * 1.25f, size * 0.6f}), e), dark);
        kit.Add(At(mb.Sphere(size * 0.32f), e + glm::vec3(size * 0.3f, size * 0.4f, -size * 0.5f)),
                glint);
    }
}

// A small stylised horse along -x (head first), standing on y = 0 with legs `legLength` long.
void LittleHorse(ItemKit& kit, const glm::mat4& frame, int coat, int mane, int saddle) {
    // The horse is built round its own origin and gets its place, heading and size from `frame`
    // alone, so one set of numbers serves for horses of different scale and direction. The caller
    // picks the slots, which lets two horses share a mane but differ in coat.
    const MeshBuilder& mb = kit.mesh;
    // Pieces of the horse go through this lambda, which applies `frame` last. Pose a piece in the
    // horse's own space before calling it; a direct kit.Add would leave that piece behind at the
    // origin. `part` is a copy, so changing it here does not touch the caller's object.
    auto add = [&](MeshPart part, int slot) {
        part.Transform(frame);
        kit.Add(part, slot);
    };
    add(At(mb.Ellipsoid({0.16f, 0.075f, 0.07f}), {0.0f, 0.22f, 0.0f}), coat);
    // The radius callback is given t, the position along the path from 0 to 1, so the neck narrows
    // from 0.055 at the chest to 0.04 where the head covers its end.
    add(mb.Tube(Shapes::Spline(
                    Curve3{{-0.1f, 0.24f, 0.0f}, {-0.16f, 0.32f, 0.0f}, {-0.19f, 0.36f, 0.0f}}),
                [](float t) { return glm::mix(0.055f, 0.04f, t); }),
        coat);
    MeshPart head = mb.Ellipsoid({0.075f, 0.04f, 0.038f});
    // Rotate turns about the origin, so the head is tilted while still centred there and moved
    // into place afterwards. Swapping the two calls would swing it round the horse's origin
    // instead.
    head.Rotate(-0.5f, kZ).Translate({-0.23f, 0.35f, 0.0f});
    add(head, coat);
    for (float x : {-0.09f, 0.09f}) {
        for (float z : {-0.035f, 0.035f}) {
            // The sign of x spreads the legs as in a gallop: the front pair runs from x = -0.09 at
            // the body to -0.12 at the foot, the rear pair from 0.09 to 0.12. The upper ends at y
            // = 0.2 are inside the body ellipsoid, so no joint shows.
            add(mb.Capsule({x, 0.2f, z}, {x + (x < 0 ? -0.03f : 0.03f), 0.06f, z}, 0.018f), coat);
        }
    }
    add(mb.Tube(Shapes::Spline(
                    Curve3{{-0.12f, 0.3f, 0.0f}, {-0.16f, 0.38f, 0.0f}, {-0.2f, 0.4f, 0.0f}}),
                0.018f),
        mane);
    // The tail thins from 0.02 at the rump to 0.02 * (1 - 0.6) = 0.008 at its tip. It shares the
    // mane's slot, so both take one colour.
    add(mb.Tube(
            Shapes::Spline(Curve3{{0.15f, 0.24f, 0.0f}, {0.2f, 0.2f, 0.0f}, {0.21f, 0.12f, 0.0f}}),
            [](float t) { return 0.02f * (1.0f - 0.6f * t); }),
        mane);
    add(At(mb.RoundedBox({0.1f, 0.03f, 0.15f}, 0.012f), {0.0f, 0.29f, 0.0f}), saddle);
}

}  // namespace

void RubberDuck(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    // Surface returns the slot number that kit.Add wants beside a part. Slots are requested before
    // the geometry so that several parts can share one, as the body, head, wings and tuft do here.
    const int yellow = kit.Surface("rubber", Hex(0xFFD23A), 0.8f);
    const int beak = kit.Surface("beak", Hex(0xFF8A2A), 0.75f);
    const int dark = kit.Surface("eyes", Hex(0x1E1E2A), 0.9f);
    const int white = kit.Surface("eye glints", Hex(0xFFFFFF), 0.5f);

    MeshPart body = mb.Ellipsoid({0.48f, 0.34f, 0.6f});
    // The callback maps one vertex at a time in the ellipsoid's own space, centred on the origin
    // with half-extents 0.48, 0.34 and 0.6. That is why (p.y + 0.34) / 0.68 runs from 0 at the
    // belly to 1 at the back, and why the part may be moved only after this step.
    body.Deform([](const glm::vec3& p) {
        glm::vec3 q = p;
        // Vertices with z up to 0.15 have tail = 0 and keep their width and height. At the very
        // back, z = 0.6 and y = 0, tail is 0.45: the vertex rises by 0.9 * 0.2025 * 0.5 + 0.0225 =
        // 0.114, and the width there is multiplied by 1 - 0.2025 = 0.80. The squared term makes
        // the lift start without a crease.
        const float tail = std::max(0.0f, p.z - 0.15f);
        q.y += 0.9f * tail * tail * (p.y + 0.34f) / 0.68f + 0.05f * tail;
        q.x *= 1.0f - 0.45f * tail;
        // Flattens the underside by keeping 30% of the depth below -0.24: the lowest point goes
        // from -0.34 to -0.24 - 0.10 * 0.3 = -0.27. Both sides of the test agree at -0.24, so
        // there is no step. It follows the tail lift because it has to judge the raised height.
        if (q.y < -0.24f) {
            q.y = -0.24f + (q.y + 0.24f) * 0.3f;
        }
        return q;
    });
    body.Translate({0.0f, 0.34f, 0.08f});
    kit.Add(body, yellow);
    // The head spans y = 0.51 to 1.09 and the body reaches 0.68, so the two shapes simply overlap.
    // The recipes here join solids in this way, by sinking one into another, with no cutting or
    // welding.
    kit.Add(At(mb.Sphere(0.29f), {0.0f, 0.8f, -0.25f}), yellow);
    for (float side : {-1.0f, 1.0f}) {
        MeshPart wing = mb.Ellipsoid({0.08f, 0.17f, 0.3f});
        // A mirror image across x = 0 reverses turns about z but not about x. So `side` multiplies
        // the kZ angle and the x position, while the kX angle stays the same for both wings.
        wing.Rotate(side * 0.25f, kZ).Rotate(-0.3f, kX).Translate({side * 0.42f, 0.42f, 0.12f});
        kit.Add(wing, yellow);
    }
    MeshPart upper = mb.Ellipsoid({0.16f, 0.055f, 0.15f});
    upper.Rotate(-0.12f, kX).Translate({0.0f, 0.74f, -0.52f});
    kit.Add(upper, beak);
    kit.Add(At(mb.Ellipsoid({0.12f, 0.04f, 0.11f}), {0.0f, 0.69f, -0.48f}), beak);
    // The eye centres are 0.28 from the head's centre, since sqrt(0.12² + 0.08² + 0.24²) = 0.28,
    // against a head radius of 0.29. They therefore bulge out of the surface. Move or resize the
    // head and these points have to follow by hand.
    Eyes(kit, {-0.12f, 0.88f, -0.49f}, {0.12f, 0.88f, -0.49f}, 0.045f, dark, white);
    // The root at y = 1.06 is 0.03 below the crown of the head, which hides the tube's
    // open-looking start. The radius falls from 0.035 to 0.0105 at the tip.
    MeshPart tuft =
        mb.Tube(Shapes::Spline(
                    Curve3{{0.0f, 1.06f, -0.25f}, {0.02f, 1.14f, -0.22f}, {0.07f, 1.16f, -0.16f}}),
                [](float t) { return 0.035f * (1.0f - 0.7f * t); });
    kit.Add(tuft, yellow);
}

void PiggyBank(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int pink = kit.Surface("glazed pig", Hex(0xFF9EBD), 0.85f);
    const int snout = kit.Surface("snout", Hex(0xFF7FA6), 0.8f);
    const int dark = kit.Surface("eyes and slot", Hex(0x3A2230), 0.8f);
    const int white = kit.Surface("eye glints", Hex(0xFFFFFF), 0.5f);
    const int coin = kit.Surface("gold coin", Hex(0xF6C445), 0.85f, 1.0f);
    const int flower = kit.Surface("painted flowers", Hex(0xFFFFFF), 0.7f);

    kit.Add(At(mb.Ellipsoid({0.42f, 0.38f, 0.55f}), {0.0f, 0.52f, 0.0f}), pink);
    MeshPart nose = mb.Cylinder(0.15f, 0.14f, 0.05f);
    // A cylinder starts at y = 0 and grows upwards. After the quarter turn it grows towards -z
    // instead, so the snout covers z = -0.46 to -0.60: its root is inside the body, whose front is
    // at -0.55, and the nostrils at -0.605 break through its flat face.
    nose.Rotate(-kPi * 0.5f, kX).Translate({0.0f, 0.47f, -0.46f});
    kit.Add(nose, snout);
    for (float side : {-1.0f, 1.0f}) {
        kit.Add(At(mb.Ellipsoid({0.028f, 0.045f, 0.02f}), {side * 0.05f, 0.47f, -0.605f}), dark);
        MeshPart ear = mb.Extrude(
            Shapes::RoundedPolygon(
                {{{-0.11f, 0.0f}, 0.03f}, {{0.11f, 0.0f}, 0.03f}, {{0.0f, 0.2f}, 0.05f}}),
            0.04f, 0.015f, glm::vec2(0.0f, 0.07f));
        // The ear's outline has its base on y = 0, so both turns pivot on the base before the ear
        // is moved to the head. As with the duck's wings, `side` flips the kZ turn but not the kX
        // one.
        ear.Rotate(-0.5f, kX).Rotate(side * 0.45f, kZ).Translate({side * 0.22f, 0.82f, -0.22f});
        kit.Add(ear, pink);
        for (float z : {-0.28f, 0.28f}) {
            // The legs stand on y = 0 and are 0.22 tall, while the belly's lowest point is 0.52 -
            // 0.38 = 0.14, so their tops end inside the body.
            MeshPart leg = mb.Cylinder(0.095f, 0.22f, 0.04f);
            leg.Translate({side * 0.22f, 0.0f, z});
            kit.Add(leg, snout);
        }
        // A painted flower on each flank.
        MeshPart bloom = mb.Extrude(Shapes::Star(5, 0.09f, 0.05f, 0.03f), 0.02f, 0.008f);
        // Place combines a position with a facing direction; here the flower faces straight out
        // along x on either flank. The body's surface at this height is about 0.416 from the
        // middle, so 0.405 beds the flower into the glaze and the dot at 0.415 stands out from it.
        bloom.Transform(Place({side * 0.405f, 0.56f, 0.05f}, {side, 0.0f, 0.0f}));
        kit.Add(bloom, flower);
        MeshPart dot = mb.Sphere(0.025f);
        dot.Translate({side * 0.415f, 0.56f, 0.05f});
        kit.Add(dot, coin);
    }
    Eyes(kit, {-0.14f, 0.66f, -0.45f}, {0.14f, 0.66f, -0.45f}, 0.04f, dark, white);
    // The slot is a dark bar laid into the back, not a hole. It spans y = 0.875 to 0.915 and the
    // back's top is at 0.90, so 0.015 of it shows.
    kit.Add(At(mb.RoundedBox({0.24f, 0.04f, 0.05f}, 0.018f), {0.0f, 0.895f, 0.05f}), dark);
    MeshPart c = mb.Cylinder(0.09f, 0.025f, 0.008f);
    // The coin is turned on edge and then lifted: its centre at 0.96 and radius 0.09 put the lower
    // edge at 0.87, below the slot's top at 0.915, so it looks half dropped in.
    c.Rotate(kPi * 0.5f, kX).Translate({0.0f, 0.96f, 0.0625f});
    kit.Add(c, coin);
    Curve3 curl;
    // The curl is 81 points on a helix of 3.5 * kPi, or 1.75 turns, with radius 0.05. It runs back
    // from z = 0.53, just inside the body's rear end at 0.55, to 0.65 and climbs 0.04 on the way.
    // The <= keeps the last point at t = 1.
    for (int i = 0; i <= 80; ++i) {
        const float t = static_cast<float>(i) / 80.0f;
        const float a = t * 3.5f * kPi;
        curl.push_back(
            {0.05f * std::cos(a), 0.52f + 0.05f * std::sin(a) + 0.04f * t, 0.53f + 0.12f * t});
    }
    kit.Add(mb.Tube(curl, 0.02f), pink);
}

void ToyRobot(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int tin = kit.Surface("tin plate", Hex(0x7DB6EC), 0.85f, 0.55f);
    const int red = kit.Surface("red tin", Hex(0xE9484C), 0.8f, 0.3f);
    const int light = kit.Surface("eye lamps", Hex(0xFFE066), 0.9f);
    const int dark = kit.Surface("grille", Hex(0x2F3442), 0.7f, 0.4f);
    const int chrome = kit.Surface("chrome", Hex(0xDCE2EA), 0.9f, 1.0f);

    // The robot is stacked from the ground by hand-set heights: feet 0 to 0.10, legs 0.10 to 0.40,
    // body 0.40 to 0.90, neck 0.88 to 0.94, head 0.93 to 1.23. Changing one height means shifting
    // what stands on it.
    for (float side : {-1.0f, 1.0f}) {
        kit.Add(At(mb.RoundedBox({0.2f, 0.1f, 0.32f}, 0.04f), {side * 0.15f, 0.05f, -0.03f}), red);
        kit.Add(At(mb.RoundedBox({0.15f, 0.3f, 0.18f}, 0.05f), {side * 0.15f, 0.25f, 0.0f}), tin);
        // Arms hang from the shoulders with ring claws.
        const Curve3 arm = Shapes::Spline(Curve3{{side * 0.34f, 0.78f, 0.0f},
                                                 {side * 0.42f, 0.62f, -0.04f},
                                                 {side * 0.42f, 0.48f, -0.1f}});
        kit.Add(mb.Tube(arm, 0.05f), chrome);
        kit.Add(At(mb.Sphere(0.08f), {side * 0.34f, 0.8f, 0.0f}), red);
        MeshPart claw = mb.Torus(0.055f, 0.02f);
        // A torus lies flat round the y axis, so the quarter turn about kZ stands the ring
        // upright, in the plane x = constant. Its top reaches y = 0.42 + 0.055 + 0.02 = 0.495,
        // overlapping the end of the arm at 0.48.
        claw.Rotate(kPi * 0.5f, kZ).Translate({side * 0.42f, 0.42f, -0.12f});
        kit.Add(claw, red);
        MeshPart ear = mb.Cylinder(0.06f, 0.06f, 0.02f);
        // The factor -side sends the cylinder's +y axis to +x on the right and to -x on the left,
        // so both knobs grow outwards. They start at 0.2, which is 0.01 inside the head's
        // half-width of 0.21.
        ear.Rotate(-side * kPi * 0.5f, kZ).Translate({side * 0.2f, 1.1f, 0.0f});
        kit.Add(ear, red);
    }
    kit.Add(At(mb.RoundedBox({0.58f, 0.5f, 0.4f}, 0.1f), {0.0f, 0.65f, 0.0f}), tin);
    // The front is layered in depth so that nothing shares a plane: the body's face is at z =
    // -0.20, this panel ends at -0.215, the bars at -0.23 and the buttons at -0.24. Each layer
    // begins inside the one behind it.
    kit.Add(At(mb.RoundedBox({0.34f, 0.22f, 0.04f}, 0.03f), {0.0f, 0.66f, -0.195f}), dark);
    const unsigned buttons[3] = {0xE9484C, 0xFFD23A, 0x5BD87A};
    for (int i = 0; i < 3; ++i) {
        // The slot is requested inside the loop because the three buttons differ in colour, though
        // they share a name. Their x positions come out as -0.09, 0 and 0.09.
        const int slot = kit.Surface("button", Hex(buttons[i]), 0.85f);
        MeshPart b = mb.Cylinder(0.035f, 0.03f, 0.01f);
        b.Rotate(-kPi * 0.5f, kX).Translate({-0.09f + 0.09f * static_cast<float>(i), 0.7f, -0.21f});
        kit.Add(b, slot);
    }
    for (int i = 0; i < 3; ++i) {
        kit.Add(At(mb.RoundedBox({0.22f, 0.018f, 0.02f}, 0.008f),
                   {0.0f, 0.6f - 0.035f * static_cast<float>(i), -0.22f}),
                chrome);
    }
    kit.Add(At(mb.Cylinder(0.08f, 0.06f, 0.02f), {0.0f, 0.88f, 0.0f}), chrome);
    kit.Add(At(mb.RoundedBox({0.42f, 0.3f, 0.34f}, 0.09f), {0.0f, 1.08f, 0.0f}), tin);
    for (float side : {-1.0f, 1.0f}) {
        MeshPart socket = mb.Cylinder(0.07f, 0.03f, 0.01f);
        socket.Rotate(-kPi * 0.5f, kX).Translate({side * 0.1f, 1.12f, -0.16f});
        kit.Add(socket, chrome);
        // The lamp's radius of 0.05 inside the socket's 0.07 leaves a chrome ring 0.02 wide, and
        // its centre lies just in front of the socket's face at z = -0.19 so that it domes
        // outwards.
        kit.Add(At(mb.Ellipsoid({0.05f, 0.05f, 0.03f}), {side * 0.1f, 1.12f, -0.195f}), light);
    }
    kit.Add(At(mb.RoundedBox({0.18f, 0.05f, 0.03f}, 0.015f), {0.0f, 1.0f, -0.17f}), dark);
    kit.Add(mb.Capsule({0.0f, 1.22f, 0.0f}, {0.0f, 1.36f, 0.0f}, 0.015f), chrome);
    kit.Add(At(mb.Sphere(0.045f), {0.0f, 1.39f, 0.0f}), red);
}

void PresentBox(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int paper =
        kit.Surface("wrapping paper", Hex(0xF2566A), 0.55f, 0.0f, "dots", Hex(0xFFF1F4), 7);
    const int ribbon = kit.Surface("ribbon", Hex(0xFFD24C), 0.8f, 0.35f);

    kit.Add(At(mb.RoundedBox({0.8f, 0.66f, 0.8f}, 0.04f), {0.0f, 0.33f, 0.0f}), paper);
    kit.Add(At(mb.RoundedBox({0.87f, 0.17f, 0.87f}, 0.05f), {0.0f, 0.71f, 0.0f}), paper);
    // Two crossed bands wrap the box. Their half-length of 0.415 clears the paper's 0.4 by 0.015,
    // and their top at 0.81 clears the lid's at 0.795. The lid's overhang, with a half-width of
    // 0.435, covers them at the sides.
    kit.Add(At(mb.RoundedBox({0.15f, 0.82f, 0.83f}, 0.03f), {0.0f, 0.4f, 0.0f}), ribbon);
    kit.Add(At(mb.RoundedBox({0.83f, 0.82f, 0.15f}, 0.03f), {0.0f, 0.4f, 0.0f}), ribbon);
    // A second pair is therefore needed round the lid: a half-length of 0.45 stands 0.015 outside
    // the lid's 0.435, and the height of 0.19 covers its 0.17 with 0.01 to spare above and below.
    kit.Add(At(mb.RoundedBox({0.16f, 0.19f, 0.9f}, 0.03f), {0.0f, 0.71f, 0.0f}), ribbon);
    kit.Add(At(mb.RoundedBox({0.9f, 0.19f, 0.16f}, 0.03f), {0.0f, 0.71f, 0.0f}), ribbon);
    for (float side : {-1.0f, 1.0f}) {
        MeshPart loop = mb.Torus(0.15f, 0.045f);
        // The squash is applied while the ring still lies flat, so that z, which the quarter turn
        // then makes vertical, is the axis that shrinks. The bow loop ends up wide and low.
        // Scaling after the turn would thin its depth and leave it round.
        loop.Scale({1.0f, 1.0f, 0.55f})
            .Rotate(kPi * 0.5f, kX)
            .Rotate(side * 0.5f, kZ)
            .Translate({side * 0.15f, 0.93f, 0.0f});
        kit.Add(loop, ribbon);
        const Curve3 tail = Shapes::Spline(Curve3{
            {0.0f, 0.84f, 0.0f}, {side * 0.14f, 0.82f, -0.08f}, {side * 0.24f, 0.81f, -0.2f}});
        MeshPart t = mb.Tube(tail, 0.035f);
        // Halving y turns the round tube into a flat ribbon but also halves its height above the
        // ground, and the shift of 0.42 makes up for it: the start at 0.84 becomes 0.42 + 0.42 =
        // 0.84 again, and the end at 0.81 becomes 0.825.
        t.Scale({1.0f, 0.5f, 1.0f}).Translate({0.0f, 0.42f, 0.0f});
        kit.Add(t, ribbon);
    }
    kit.Add(At(mb.Ellipsoid({0.09f, 0.075f, 0.075f}), {0.0f, 0.86f, 0.0f}), ribbon);
}

void JackInTheBox(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int box =
        kit.Surface("painted box", Hex(0x5B7CFA), 0.7f, 0.0f, "checker", Hex(0xFFD23A), 4);
    const int trim = kit.Surface("red trim", Hex(0xEF4C5A), 0.75f);
    const int spring = kit.Surface("spring", Hex(0xDCE2EA), 0.9f, 1.0f);
    const int face = kit.Surface("clown face", Hex(0xFFE3D0), 0.6f);
    const int nose = kit.Surface("clown nose", Hex(0xFF3B4A), 0.9f);
    const int dark = kit.Surface("eyes", Hex(0x1E1E2A), 0.9f);
    const int white = kit.Surface("eye glints", Hex(0xFFFFFF), 0.5f);
    const int hat = kit.Surface("hat", Hex(0x49C98A), 0.6f, 0.0f, "dots", Hex(0xFFFFFF), 6);

    kit.Add(At(mb.RoundedBox({0.66f, 0.62f, 0.66f}, 0.05f), {0.0f, 0.31f, 0.0f}), box);
    kit.Add(At(mb.RoundedBox({0.7f, 0.06f, 0.7f}, 0.025f), {0.0f, 0.61f, 0.0f}), trim);
    kit.Add(At(mb.RoundedBox({0.7f, 0.06f, 0.7f}, 0.025f), {0.0f, 0.03f, 0.0f}), trim);
    MeshPart lid = mb.RoundedBox({0.7f, 0.05f, 0.7f}, 0.025f);
    // The first move puts the lid's rear edge on the origin, which makes that edge the pivot of
    // the turn. The second carries the pivot to the box's top rear edge at y = 0.64, z = 0.35. To
    // change how far the lid opens, change the angle alone.
    lid.Translate({0.0f, 0.0f, -0.35f}).Rotate(-1.9f, kX).Translate({0.0f, 0.64f, 0.35f});
    kit.Add(lid, box);
    Curve3 coil;
    // The spring makes 7 turns in 400 steps, about 57 points a turn, while its radius shrinks from
    // 0.13 to 0.10. It climbs from y = 0.6, under the box's top, to 1.02, inside the head. The
    // term with sin(t * kPi) bows it sideways by 0.04 halfway up and by nothing at its ends.
    for (int i = 0; i <= 400; ++i) {
        const float t = static_cast<float>(i) / 400.0f;
        const float a = t * 7.0f * 2.0f * kPi;
        const float r = 0.13f - 0.03f * t;
        coil.push_back(
            {r * std::cos(a) + 0.04f * std::sin(t * kPi), 0.6f + 0.42f * t, r * std::sin(a)});
    }
    kit.Add(mb.Tube(coil, 0.02f), spring);
    // The face, ruff, hat and bobble are offset from this point and move with it. The spring is
    // not, so a new head position needs the coil's end height checked as well.
    const glm::vec3 head(0.04f, 1.18f, 0.0f);
    kit.Add(At(mb.Sphere(0.2f), head), face);
    kit.Add(At(mb.Sphere(0.05f), head + glm::vec3(0.0f, -0.01f, -0.2f)), nose);
    // The offsets have length sqrt(0.07² + 0.06² + 0.17²) = 0.193, just inside the head's radius
    // of 0.2, so the eyes sit half sunk in the face.
    Eyes(kit, head + glm::vec3(-0.07f, 0.06f, -0.17f), head + glm::vec3(0.07f, 0.06f, -0.17f),
         0.03f, dark, white);
    kit.Add(mb.Tube(Shapes::Spline(Curve3{head + glm::vec3(-0.09f, -0.07f, -0.16f),
                                          head + glm::vec3(0.0f, -0.11f, -0.185f),
                                          head + glm::vec3(0.09f, -0.07f, -0.16f)}),
                    0.012f),
            nose);
    // The ruff: a wavy ring under the head.
    Curve3 ruff;
    // The loop stops before 120 because the tube is closed: point 120 would repeat point 0 and
    // leave a zero-length piece at the seam. The factor 10 in the wave has to be a whole number
    // for the height to meet itself there. It gives 10 waves of 12 points each.
    for (int i = 0; i < 120; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 120.0f;
        const float r = 0.17f;
        ruff.push_back(head + glm::vec3(r * std::cos(a), -0.17f + 0.025f * std::sin(a * 10.0f),
                                        r * std::sin(a)));
    }
    TubeOptions loop;
    loop.closed = true;
    kit.Add(mb.Tube(ruff, 0.045f, loop), trim);
    MeshPart cone = mb.Cone(0.14f, 0.02f, 0.26f, 0.015f);
    // Tilting by 0.25 about kZ moves the hat's tip, 0.26 above its base, to about (-0.064, 0.252).
    // Adding the 0.15 lift gives (-0.064, 0.402) from the head's centre, which is why the bobble
    // goes at (-0.07, 0.42). Change the tilt or height and the bobble has to follow.
    cone.Rotate(0.25f, kZ).Translate(head + glm::vec3(0.0f, 0.15f, 0.0f));
    kit.Add(cone, hat);
    kit.Add(At(mb.Sphere(0.045f), head + glm::vec3(-0.07f, 0.42f, 0.0f)), white);
    // The crank on the right side.
    kit.Add(mb.Capsule({0.33f, 0.32f, 0.0f}, {0.42f, 0.32f, 0.0f}, 0.02f), spring);
    // The crank's shaft, arm and handle share their end points, (0.42, 0.32) and then (0.42, 0.2),
    // so the capsules' rounded ends form the elbows. The shaft starts at x = 0.33, on the box's
    // side.
    kit.Add(mb.Capsule({0.42f, 0.32f, 0.0f}, {0.42f, 0.2f, 0.0f}, 0.02f), spring);
    kit.Add(mb.Capsule({0.42f, 0.2f, 0.0f}, {0.5f, 0.2f, 0.0f}, 0.035f), trim);
}

void RockingHorse(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int coat =
        kit.Surface("dappled paint", Hex(0xFFF4E6), 0.75f, 0.0f, "dots", Hex(0xC9B8A8), 9);
    const int mane = kit.Surface("mane", Hex(0x7A4A2C), 0.4f);
    const int rocker = kit.Surface("rockers", Hex(0xD8473F), 0.75f);
    const int saddle = kit.Surface("saddle", Hex(0x3C6FD8), 0.6f);
    const int gold = kit.Surface("brass studs", Hex(0xF0BE55), 0.85f, 1.0f);
    const int dark = kit.Surface("eyes", Hex(0x1E1E2A), 0.9f);

    for (float z : {-0.17f, 0.17f}) {
        // A rocker is the bottom piece of a circle centred at y = 1.5 with radius 1.45. The lowest
        // point is at 0.05, and with the tube's 0.04 the underside is 0.01 above the ground. The
        // 0.42 radians either way reach x = ±0.59, where the rail has risen to 0.18.
        MeshPart arc = mb.Tube(
            Shapes::ArcPath({0.0f, 1.5f, z}, 1.45f, -kPi * 0.5f - 0.42f, -kPi * 0.5f + 0.42f, 48),
            0.04f);
        arc.Scale({1.0f, 1.0f, 1.0f});
        kit.Add(arc, rocker);
    }
    for (float x : {-0.4f, 0.0f, 0.4f}) {
        // Solves the rockers' circle for the height at x, so the cross bars follow the curve: 0.07
        // at x = 0 and about 0.126 at x = ±0.4, including the 0.02 lift. The values 1.5 and 1.45
        // must match the arc above, and |x| must stay below 1.45 for the square root.
        const float y = 1.5f - std::sqrt(1.45f * 1.45f - x * x) + 0.02f;
        kit.Add(mb.Capsule({x, y, -0.17f}, {x, y, 0.17f}, 0.025f), rocker);
    }
    for (float x : {-0.26f, 0.26f}) {
        for (float z : {-0.1f, 0.1f}) {
            // Uses the same circle for the feet. The factor 1.6 allows for the foot being further
            // out than x: for x = 0.26 the result is about 0.128, close to the rail's upper edge
            // at the foot's position of 0.299.
            const float y = 1.5f - std::sqrt(1.45f * 1.45f - x * x * 1.6f) + 0.04f;
            // The leg runs from the foot up into the belly and leans outwards going down, since
            // the foot uses 1.15x and 1.5z and the top 0.85x and z. The radius grows from 0.045 to
            // 0.065, and the top at y = 0.64 is inside the body.
            kit.Add(mb.Tube(Curve3{{x * 1.15f, y, z * 1.5f}, {x * 0.85f, 0.64f, z}},
                            [](float t) { return glm::mix(0.045f, 0.065f, t); }),
                    coat);
            kit.Add(At(mb.Ellipsoid({0.06f, 0.035f, 0.05f}), {x * 1.15f, y + 0.02f, z * 1.5f}),
                    mane);
        }
    }
    kit.Add(At(mb.Ellipsoid({0.38f, 0.17f, 0.16f}), {0.0f, 0.68f, 0.0f}), coat);
    kit.Add(mb.Tube(Shapes::Spline(Curve3{
                        {-0.26f, 0.72f, 0.0f}, {-0.38f, 0.86f, 0.0f}, {-0.44f, 0.98f, 0.0f}}),
                    [](float t) { return glm::mix(0.12f, 0.09f, t); }),
            coat);
    MeshPart head = mb.Ellipsoid({0.18f, 0.09f, 0.085f});
    head.Rotate(-0.6f, kZ).Translate({-0.54f, 0.98f, 0.0f});
    kit.Add(head, coat);
    kit.Add(At(mb.Ellipsoid({0.06f, 0.05f, 0.07f}), {-0.64f, 0.88f, 0.0f}), coat);
    // This horse looks along -x, so left and right are on z here and `side` multiplies the z
    // coordinate, unlike in the items that face -z.
    for (float side : {-1.0f, 1.0f}) {
        MeshPart ear = mb.Cone(0.035f, 0.0f, 0.1f, 0.01f);
        ear.Rotate(0.3f, kZ).Translate({-0.44f, 1.06f, side * 0.045f});
        kit.Add(ear, coat);
        kit.Add(At(mb.Sphere(0.022f), {-0.56f, 1.02f, side * 0.075f}), dark);
        kit.Add(At(mb.Sphere(0.02f), {-0.02f, 0.77f, side * 0.165f}), gold);
    }
    for (int i = 0; i < 6; ++i) {
        // Dividing by 5 for 6 tufts makes t reach both 0 and 1, so the mane covers the whole line
        // along the neck. Neighbours are 0.046 apart in height and each tuft is 0.12 tall, so they
        // merge into one crest. The 0.04 shift puts them at the back of the neck.
        const float t = static_cast<float>(i) / 5.0f;
        const glm::vec3 p =
            glm::mix(glm::vec3(-0.3f, 0.85f, 0.0f), glm::vec3(-0.46f, 1.08f, 0.0f), t);
        kit.Add(At(mb.Ellipsoid({0.05f, 0.06f, 0.03f}), p + glm::vec3(0.04f, 0.0f, 0.0f)), mane);
    }
    kit.Add(mb.Tube(Shapes::Spline(Curve3{{0.36f, 0.72f, 0.0f},
                                          {0.46f, 0.7f, 0.0f},
                                          {0.5f, 0.55f, 0.0f},
                                          {0.52f, 0.42f, 0.0f}}),
                    [](float t) { return 0.04f * (1.0f - 0.5f * t); }),
            mane);
    kit.Add(At(mb.RoundedBox({0.26f, 0.06f, 0.36f}, 0.025f), {0.02f, 0.84f, 0.0f}), saddle);
}

void ChessKing(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int ivory = kit.Surface("lacquered ivory", Hex(0xF6EEDC), 0.85f);
    const int gold = kit.Surface("gold cross", Hex(0xF0BE55), 0.85f, 1.0f);
    const int felt = kit.Surface("green felt", Hex(0x2F8F5B), 0.1f);

    // The outline is chained from rounded runs for the mouldings and splines for the smooth
    // stretches. A piece starts on the exact point where the last one ended, such as (0.25, 0.23),
    // so edit such a point in both places. The outline begins at height 0.03 to leave room for the
    // felt disc and finishes on the axis, which closes the top.
    Curve2 body = Rounded({{{0.0f, 0.03f}, 0.0f},
                           {{0.36f, 0.03f}, 0.02f},
                           {{0.37f, 0.09f}, 0.03f},
                           {{0.3f, 0.13f}, 0.015f},
                           {{0.33f, 0.17f}, 0.02f},
                           {{0.25f, 0.23f}, 0.0f}});
    body = Join(body,
                Shapes::Spline(Curve2{
                    {0.25f, 0.23f}, {0.19f, 0.35f}, {0.15f, 0.6f}, {0.13f, 0.82f}, {0.14f, 0.9f}}));
    body = Join(body, Rounded({{{0.14f, 0.9f}, 0.0f},
                               {{0.25f, 0.93f}, 0.02f},
                               {{0.25f, 0.97f}, 0.02f},
                               {{0.14f, 1.0f}, 0.0f}}));
    body = Join(body, Shapes::Spline(Curve2{{0.14f, 1.0f}, {0.19f, 1.1f}, {0.25f, 1.2f}}));
    body = Join(body, Rounded({{{0.25f, 1.2f}, 0.0f},
                               {{0.24f, 1.25f}, 0.03f},
                               {{0.1f, 1.28f}, 0.03f},
                               {{0.0f, 1.29f}, 0.0f}}));
    kit.Add(mb.Lathe(body), ivory);
    kit.Add(mb.Cylinder(0.35f, 0.03f, 0.01f), felt);
    // The ball's lowest point is at 1.26, sunk 0.03 into the king's top at 1.29, and the upright
    // of the cross starts at 1.36 inside the ball, which reaches 1.40.
    kit.Add(At(mb.Sphere(0.07f), {0.0f, 1.33f, 0.0f}), gold);
    kit.Add(At(mb.RoundedBox({0.06f, 0.24f, 0.06f}, 0.02f), {0.0f, 1.48f, 0.0f}), gold);
    kit.Add(At(mb.RoundedBox({0.18f, 0.06f, 0.06f}, 0.02f), {0.0f, 1.5f, 0.0f}), gold);
    for (float y : {0.16f, 0.95f}) {
        // The test only tells the two heights apart. The ring at 0.16 needs 0.32 because the base
        // is about that wide there, and the ring at 0.95 needs 0.25, the radius of the collar.
        kit.Add(At(mb.Torus(y < 0.5f ? 0.32f : 0.25f, 0.012f), {0.0f, y, 0.0f}), gold);
    }
}

void SnowGlobe(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int base = kit.Surface("red lacquer base", Hex(0xD8403C), 0.8f);
    const int gold = kit.Surface("gold trim", Hex(0xF0BE55), 0.85f, 1.0f);
    const int glass = kit.Glass("glass dome", Hex(0xE6F4FF), 0.22f);
    const int snow = kit.Surface("snow", Hex(0xFFFFFF), 0.35f);
    const int pine = kit.Surface("pine trees", Hex(0x2F9E5B), 0.5f);
    const int house = kit.Surface("cottage", Hex(0xF5C16C), 0.5f);
    const int roof = kit.Surface("cottage roof", Hex(0x7D4A2C), 0.5f);

    kit.Add(mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                              {{0.42f, 0.0f}, 0.03f},
                              {{0.4f, 0.08f}, 0.03f},
                              {{0.33f, 0.26f}, 0.04f},
                              {{0.3f, 0.3f}, 0.01f},
                              {{0.0f, 0.3f}, 0.0f}})),
            base);
    kit.Add(At(mb.Torus(0.41f, 0.02f), {0.0f, 0.05f, 0.0f}), gold);
    kit.Add(At(mb.Torus(0.3f, 0.022f), {0.0f, 0.3f, 0.0f}), gold);
    // The globe's underside is at 0.66 - 0.42 = 0.24, below the base's top at 0.3, so it looks
    // seated in the base and no gap shows behind the gold ring.
    kit.Add(At(mb.Sphere(0.42f), {0.0f, 0.66f, 0.0f}), glass);
    MeshPart mound = mb.Ellipsoid({0.33f, 0.08f, 0.33f});
    mound.Translate({0.0f, 0.33f, 0.0f});
    kit.Add(mound, snow);
    const glm::vec3 trees[3] = {{-0.16f, 0.36f, 0.06f}, {0.17f, 0.36f, 0.1f}, {0.05f, 0.36f, 0.2f}};
    for (const glm::vec3& t : trees) {
        for (int tier = 0; tier < 3; ++tier) {
            // The three tiers shrink to 1, 0.75 and 0.5 and start 0.07 apart. The first is 0.14
            // tall and the second starts at 0.07, so they overlap like boughs. The top tier ends
            // at 0.14 + 0.07 = 0.21, inside the snow cap that spans 0.19 to 0.24.
            const float s = 1.0f - 0.25f * static_cast<float>(tier);
            kit.Add(At(mb.Cone(0.09f * s, 0.0f, 0.14f * s, 0.01f),
                       t + glm::vec3(0.0f, 0.07f * static_cast<float>(tier), 0.0f)),
                    pine);
        }
        kit.Add(At(mb.Cone(0.035f, 0.0f, 0.05f, 0.005f), t + glm::vec3(0.0f, 0.19f, 0.0f)), snow);
    }
    kit.Add(At(mb.RoundedBox({0.2f, 0.15f, 0.16f}, 0.02f), {0.0f, 0.44f, -0.08f}), house);
    for (float side : {-1.0f, 1.0f}) {
        MeshPart slab = mb.RoundedBox({0.16f, 0.025f, 0.2f}, 0.01f);
        // Opposite tilts make the gable. The inner end of a slab, 0.08 from its middle, lands near
        // x = 0 at about y = 0.61, where both slabs meet as the ridge. The outer end reaches about
        // 0.11, past the wall at 0.1, as an eave.
        slab.Rotate(side * -0.75f, kZ).Translate({side * 0.055f, 0.56f, -0.08f});
        kit.Add(slab, roof);
    }
    kit.Add(At(mb.RoundedBox({0.05f, 0.08f, 0.02f}, 0.01f), {0.0f, 0.41f, -0.165f}), roof);
    // Drifting snowflakes on a fixed pattern.
    for (int i = 0; i < 28; ++i) {
        // Steps of 2.39996 radians, the golden angle, keep flakes from lining up in spokes. The
        // fmod terms act as fixed pseudo-random fractions, so the globe comes out the same on each
        // build, and the square root spreads the flakes evenly over the area instead of crowding
        // the middle.
        const float a = static_cast<float>(i) * 2.39996f;
        const float h = 0.48f + 0.4f * std::fmod(static_cast<float>(i) * 0.618f, 1.0f);
        const float r = 0.3f * std::sqrt(std::fmod(static_cast<float>(i) * 0.37f + 0.1f, 1.0f));
        // Limits the flake to a sphere of radius 0.36 about the globe's centre, 0.06 inside the
        // glass. At h = 0.88 the limit would be 0.285, less than the largest r of 0.3, so it
        // matters near the top. Flake 1 has h = 0.727 and r = 0.206 against a limit of 0.354 and
        // keeps its r.
        const float limit = std::sqrt(std::max(0.0f, 0.36f * 0.36f - (h - 0.66f) * (h - 0.66f)));
        const float rr = std::min(r, limit);
        kit.Add(At(mb.Sphere(0.014f), {rr * std::cos(a), h, rr * std::sin(a)}), snow);
    }
}

void ShipInBottle(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int glass = kit.Glass("bottle glass", Hex(0xDDF5E8), 0.25f);
    const int wood =
        kit.Surface("wooden stand", Hex(0x9C5F35), 0.6f, 0.0f, "wood", Hex(0x6E3E1F), 5);
    const int cork = kit.Surface("cork", Hex(0xC99A63), 0.2f, 0.0f, "dots", Hex(0xA87A48), 30);
    const int hull = kit.Surface("hull", Hex(0x7A3F22), 0.6f, 0.0f, "stripes", Hex(0xF2C25A), 5);
    const int sail = kit.Surface("sails", Hex(0xFFF8EA), 0.3f);
    const int sea = kit.Surface("painted sea", Hex(0x2E8BD8), 0.8f);
    const int flag = kit.Surface("flag", Hex(0xE8484C), 0.5f);

    // Height of the lying bottle's centre line. The bottle, cork, sea, ship and masts are set from
    // it, but the stand is not, so raising the bottle means raising its rests too.
    const float axisY = 0.4f;
    MeshPart bottle = mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                                        {{0.3f, 0.0f}, 0.06f},
                                        {{0.3f, 0.78f}, 0.18f},
                                        {{0.1f, 0.98f}, 0.04f},
                                        {{0.1f, 1.1f}, 0.0f},
                                        {{0.125f, 1.12f}, 0.015f},
                                        {{0.11f, 1.15f}, 0.0f},
                                        {{0.0f, 1.15f}, 0.0f}}));
    // The profile was drawn standing up, 1.15 tall. The turn lays it along +x, so the base is at x
    // = -0.58 and the mouth at 0.57. The cork starts at 0.52 and so reaches 0.05 into the neck.
    bottle.Rotate(-kPi * 0.5f, kZ).Translate({-0.58f, axisY, 0.0f});
    kit.Add(bottle, glass);
    MeshPart stopper = mb.Cylinder(0.095f, 0.2f, 0.02f);
    stopper.Rotate(-kPi * 0.5f, kZ).Translate({0.52f, axisY, 0.0f});
    kit.Add(stopper, cork);
    kit.Add(At(mb.RoundedBox({1.1f, 0.06f, 0.42f}, 0.025f), {-0.05f, 0.03f, 0.0f}), wood);
    for (float x : {-0.35f, 0.2f}) {
        kit.Add(At(mb.RoundedBox({0.1f, 0.1f, 0.38f}, 0.03f), {x, 0.11f, 0.0f}), wood);
    }
    // At 0.2 below the centre line the bottle's inside is sqrt(0.3² - 0.2²) = 0.22 wide to either
    // side, so the sea's half-width of 0.2 fits.
    MeshPart water = mb.Ellipsoid({0.42f, 0.05f, 0.2f});
    water.Deform([](const glm::vec3& p) {
        // The ripples move vertices up and down by at most 0.012 and leave x and z alone, so the
        // sea's outline still fits the bottle.
        return glm::vec3(p.x, p.y + 0.012f * std::sin(p.x * 40.0f) * std::cos(p.z * 30.0f), p.z);
    });
    water.Translate({-0.13f, axisY - 0.2f, 0.0f});
    kit.Add(water, sea);
    MeshPart ship = mb.Ellipsoid({0.3f, 0.09f, 0.08f});
    ship.Deform([](const glm::vec3& p) {
        glm::vec3 q = p;
        // Vertices above the middle are pressed to a quarter, which turns the upper half into a
        // nearly flat deck 0.0225 high. The upward sweep comes second, so it is not flattened too:
        // it adds 0.04 at the bow and stern, where |x| = 0.3, and nothing amidships.
        if (q.y > 0.0f) {
            q.y *= 0.25f;
        }
        q.y += 0.04f * (p.x / 0.3f) * (p.x / 0.3f);
        return q;
    });
    ship.Translate({-0.13f, axisY - 0.13f, 0.0f});
    kit.Add(ship, hull);
    for (const auto& [x, h] :
         {std::pair{-0.25f, 0.3f}, std::pair{-0.08f, 0.36f}, std::pair{0.08f, 0.26f}}) {
        // The masts start at 0.28, a little below the deck, and end at 0.28 + h, the tallest at
        // 0.64. The bottle's wall is at 0.70 above the centre line, so h has to stay well below
        // 0.42.
        const float bottom = axisY - 0.12f;
        kit.Add(mb.Capsule({x, bottom, 0.0f}, {x, bottom + h, 0.0f}, 0.008f), hull);
        for (int s = 0; s < 2; ++s) {
            // The lower sail is 0.15 wide and the upper 0.11. Centred at 0.3h and 0.68h with a
            // height of 0.36h, they cover 0.12h to 0.48h and 0.50h to 0.86h, leaving a narrow gap
            // and a free masthead for the pennant.
            const float w = 0.15f - 0.04f * static_cast<float>(s);
            MeshPart cloth = mb.RoundedBox({w, h * 0.36f, 0.012f}, 0.005f);
            cloth.Deform(
                [](const glm::vec3& p) { return glm::vec3(p.x, p.y, p.z - 2.0f * p.x * p.x); });
            cloth.Rotate(kPi * 0.5f, kY)
                .Rotate(0.3f, kY)
                .Translate({x, bottom + h * (0.3f + 0.38f * static_cast<float>(s)), -0.02f});
            kit.Add(cloth, sail);
        }
        MeshPart pennant =
            mb.Extrude(Shapes::RoundedPolygon(
                           {{{0.0f, -0.02f}, 0.0f}, {{0.07f, 0.0f}, 0.0f}, {{0.0f, 0.02f}, 0.0f}}),
                       0.006f, 0.0f, glm::vec2(0.02f, 0.0f));
        pennant.Translate({x, bottom + h - 0.02f, 0.0f});
        kit.Add(pennant, flag);
    }
}

void MusicBox(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int lacquer = kit.Surface("pink lacquer", Hex(0xF7A6C4), 0.85f);
    const int gold = kit.Surface("gold trim", Hex(0xF0BE55), 0.85f, 1.0f);
    const int mirror = kit.Surface("mirror", Hex(0xE9F1FA), 0.98f, 1.0f);
    const int tutu = kit.Surface("tutu", Hex(0xFFC6DC), 0.45f);
    const int skin = kit.Surface("dancer", Hex(0xFFE0CC), 0.55f);
    const int hair = kit.Surface("hair", Hex(0x6B3E26), 0.5f);
    const int velvet = kit.Surface("velvet lining", Hex(0x9C3D6B), 0.2f);

    kit.Add(At(mb.RoundedBox({0.86f, 0.36f, 0.6f}, 0.06f), {0.0f, 0.2f, 0.0f}), lacquer);
    kit.Add(At(mb.RoundedBox({0.9f, 0.05f, 0.64f}, 0.025f), {0.0f, 0.025f, 0.0f}), gold);
    kit.Add(At(mb.RoundedBox({0.9f, 0.035f, 0.64f}, 0.017f), {0.0f, 0.38f, 0.0f}), gold);
    kit.Add(At(mb.RoundedBox({0.76f, 0.02f, 0.5f}, 0.01f), {0.0f, 0.39f, 0.0f}), velvet);
    // The lid stands open at the back with a mirror inside.
    const glm::mat4 hinge = Turn({0.0f, 0.4f, 0.3f}, glm::radians(100.0f), kX);
    MeshPart lid = mb.RoundedBox({0.86f, 0.06f, 0.6f}, 0.03f);
    // The lid is first laid shut with its lower rear edge on the origin, the line it swings about.
    // The mirror gets the same treatment at y = -0.003, where it sticks out 0.008 below the lid's
    // inner face.
    lid.Translate({0.0f, 0.03f, -0.3f}).Transform(hinge);
    kit.Add(lid, lacquer);
    MeshPart glassPane = mb.RoundedBox({0.6f, 0.01f, 0.42f}, 0.005f);
    glassPane.Translate({0.0f, -0.003f, -0.3f}).Transform(hinge);
    kit.Add(glassPane, mirror);
    kit.Add(At(mb.Cylinder(0.08f, 0.05f, 0.01f), {0.0f, 0.4f, -0.02f}), gold);
    // The dancer is built upwards from this point, which is the top of the small turntable: 0.4 +
    // 0.05 = 0.45. Moving it moves her whole figure.
    const glm::vec3 feet(0.0f, 0.45f, -0.02f);
    kit.Add(mb.Capsule(feet, feet + glm::vec3(0.0f, 0.2f, 0.0f), 0.02f), skin);
    kit.Add(mb.Capsule(feet + glm::vec3(0.0f, 0.12f, 0.0f), feet + glm::vec3(0.1f, 0.18f, 0.0f),
                       0.018f),
            skin);
    MeshPart skirt = mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                                       {{0.15f, 0.0f}, 0.02f},
                                       {{0.16f, 0.02f}, 0.01f},
                                       {{0.04f, 0.05f}, 0.0f},
                                       {{0.0f, 0.05f}, 0.0f}}));
    skirt.Translate(feet + glm::vec3(0.0f, 0.2f, 0.0f));
    kit.Add(skirt, tutu);
    kit.Add(At(mb.Ellipsoid({0.045f, 0.08f, 0.035f}), feet + glm::vec3(0.0f, 0.3f, 0.0f)), tutu);
    kit.Add(At(mb.Sphere(0.045f), feet + glm::vec3(0.0f, 0.42f, 0.0f)), skin);
    kit.Add(At(mb.Sphere(0.025f), feet + glm::vec3(0.0f, 0.46f, 0.03f)), hair);
    kit.Add(
        mb.Tube(Shapes::Spline(Curve3{
                    feet + glm::vec3(-0.03f, 0.35f, 0.0f), feet + glm::vec3(-0.08f, 0.44f, 0.0f),
                    feet + glm::vec3(0.0f, 0.52f, 0.0f), feet + glm::vec3(0.08f, 0.44f, 0.0f),
                    feet + glm::vec3(0.03f, 0.35f, 0.0f)}),
                0.012f),
        skin);
    // Winding key on the right.
    kit.Add(mb.Capsule({0.43f, 0.2f, 0.0f}, {0.52f, 0.2f, 0.0f}, 0.018f), gold);
    for (float side : {-1.0f, 1.0f}) {
        MeshPart wing = mb.Torus(0.045f, 0.014f);
        // The rings are stood upright and set 0.05 above and below the shaft. With a ring radius
        // of 0.045 and a thickness of 0.014 they touch in the middle and read as a butterfly key.
        wing.Rotate(kPi * 0.5f, kZ).Translate({0.54f, 0.2f + side * 0.05f, 0.0f});
        kit.Add(wing, gold);
    }
    MeshPart heart = mb.Extrude(Shapes::Heart(0.14f), 0.03f, 0.012f);
    heart.Rotate(kPi, kY).Translate({0.0f, 0.2f, -0.305f});
    kit.Add(heart, gold);
}

void Carousel(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int gold = kit.Surface("gilded trim", Hex(0xF2C04F), 0.85f, 1.0f);
    const int canopy =
        kit.Surface("striped canopy", Hex(0xF25C6E), 0.7f, 0.0f, "bands", Hex(0xFFF5EA), 16);
    const int deck = kit.Surface("deck", Hex(0x6FC6E8), 0.7f, 0.0f, "bands", Hex(0xFFFFFF), 24);
    const int pole = kit.Surface("poles", Hex(0xFFF5EA), 0.8f, 0.0f, "stripes", Hex(0xF25C6E), 10);
    const int coatA = kit.Surface("white horses", Hex(0xFFF8F0), 0.75f);
    const int coatB = kit.Surface("lilac horses", Hex(0xC8A6F2), 0.75f);
    const int mane = kit.Surface("manes", Hex(0xF2C04F), 0.6f, 0.5f);
    const int saddle = kit.Surface("saddles", Hex(0x49C98A), 0.6f);
    const int bulbs = kit.Surface("lights", Hex(0xFFF0B0), 0.9f);

    kit.Add(mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                              {{0.6f, 0.0f}, 0.03f},
                              {{0.62f, 0.1f}, 0.03f},
                              {{0.58f, 0.14f}, 0.01f},
                              {{0.0f, 0.14f}, 0.0f}})),
            deck);
    kit.Add(At(mb.Torus(0.61f, 0.025f), {0.0f, 0.07f, 0.0f}), gold);
    // The column runs from the deck's top at 0.14 to 1.24, ending 0.04 inside the canopy, whose
    // underside is at 1.2. The thin poles further down end exactly on that underside.
    kit.Add(At(mb.Cylinder(0.09f, 1.1f, 0.02f), {0.0f, 0.14f, 0.0f}), gold);
    kit.Add(mb.Lathe(Rounded({{{0.0f, 1.2f}, 0.0f},
                              {{0.66f, 1.2f}, 0.02f},
                              {{0.66f, 1.28f}, 0.04f},
                              {{0.3f, 1.46f}, 0.1f},
                              {{0.08f, 1.58f}, 0.02f},
                              {{0.0f, 1.6f}, 0.0f}})),
            canopy);
    kit.Add(At(mb.Torus(0.66f, 0.03f), {0.0f, 1.22f, 0.0f}), gold);
    kit.Add(At(mb.Sphere(0.06f), {0.0f, 1.64f, 0.0f}), gold);
    for (int i = 0; i < 16; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 16.0f;
        // The circle of 0.69 is the gold ring's 0.66 plus its thickness of 0.03, so the bulbs are
        // centred on the ring's outer edge, one every 22.5 degrees.
        kit.Add(At(mb.Sphere(0.03f), {0.69f * std::cos(a), 1.22f, 0.69f * std::sin(a)}), bulbs);
    }
    for (int i = 0; i < 4; ++i) {
        // Four poles stand at 45, 135, 225 and 315 degrees on a circle of 0.42. `at` has the
        // deck's height in y, so pole and horse both start from the deck.
        const float a = kPi * 0.25f + kPi * 0.5f * static_cast<float>(i);
        const glm::vec3 at(0.42f * std::cos(a), 0.14f, 0.42f * std::sin(a));
        kit.Add(At(mb.Cylinder(0.018f, 1.06f, 0.005f), at), pole);
        // Horses ride round the pole, facing along the turn.
        const glm::vec3 heading(-std::sin(a), 0.0f, std::cos(a));
        const glm::mat4 frame =
            Place(at + glm::vec3(0.0f, 0.3f + 0.08f * static_cast<float>(i % 2), 0.0f), heading) *
            glm::rotate(glm::mat4(1.0f), kPi * 0.5f, kY) *
            glm::scale(glm::mat4(1.0f), glm::vec3(1.3f));
        LittleHorse(kit, frame, i % 2 == 0 ? coatA : coatB, mane, saddle);
    }
}

}  // namespace Content::Recipes
