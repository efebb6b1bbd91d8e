// Household pieces: vase, teapot, clocks, lamps, candelabra, perfume, lantern, globe, gramophone,
// camera.
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "content/items/ItemRecipes.h"

namespace Content::Recipes {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Takes the keys as a braced list, each a point followed by the radius its corner is rounded with.
// Radius 0 keeps the corner sharp, which is what the profiles below use at their ends so that they
// meet the axis or the next curve exactly.
Curve2 Rounded(std::initializer_list<CornerKey> keys) {
    return Shapes::RoundedPolyline(keys);
}

// Takes the part by value and hands it back, so a freshly built shape can be placed and added in a
// single expression.
MeshPart At(MeshPart part, const glm::vec3& where) {
    part.Translate(where);
    return part;
}

// A flower head facing `facing`: rounded petals, a domed centre, on a stem from `stemFrom`.
void Flower(ItemKit& kit, const glm::vec3& head, const glm::vec3& facing, const glm::vec3& stemFrom,
            int petals, int centre, int stem, float size) {
    const MeshBuilder& mb = kit.mesh;
    // All petal measures are multiples of size, so one number scales the whole head. The caller's
    // facing may have any length but must not be zero, because it is normalised below.
    MeshPart flower =
        mb.Extrude(Shapes::Star(6, size, size * 0.55f, size * 0.3f), size * 0.18f, size * 0.07f);
    flower.Transform(Place(head, facing));
    kit.Add(flower, petals);
    // The centre is pushed forward by a tenth of the size so that it domes out of the petals: its
    // front reaches 0.3 of the size, against 0.09 for the petal sheet.
    MeshPart middle = mb.Ellipsoid(glm::vec3(size * 0.38f, size * 0.38f, size * 0.2f));
    middle.Transform(Place(head + glm::normalize(facing) * size * 0.1f, facing));
    kit.Add(middle, centre);
    // The stem bows upwards through a raised midpoint and stops 0.02 behind the head, so its end
    // does not poke through the flower.
    const glm::vec3 bend = glm::mix(stemFrom, head, 0.5f) + glm::vec3(0.0f, 0.05f, 0.0f);
    kit.Add(mb.Tube(Shapes::Spline(Curve3{stemFrom, bend, head - glm::normalize(facing) * 0.02f}),
                    0.014f),
            stem);
}

// Builds the leaf upright from its base at the origin, bends it, and then places it with the base
// at `at` and the tip pointing along `along`. The length must not be zero, since the bend divides
// by it.
MeshPart Leaf(const MeshBuilder& mb, const glm::vec3& at, const glm::vec3& along,
              const glm::vec3& facing, float length) {
    MeshPart leaf = mb.Extrude(Shapes::Leaf(length, length * 0.42f), length * 0.07f, length * 0.03f,
                               glm::vec2(0.0f, length * 0.4f));
    // Curl the leaf a little backwards along its length.
    leaf.Deform([length](const glm::vec3& p) {
        // The offset grows with the square of the distance from the base, so the base stays put
        // and the tip bends most: a 0.2 long leaf moves back 0.05 at its tip. This has to happen
        // before the placing, while Y still runs along the leaf.
        const float t = p.y / length;
        return glm::vec3(p.x, p.y, p.z - 0.25f * length * t * t);
    });
    leaf.Transform(Place(at, facing, along));
    return leaf;
}

// A clock dial facing -z at `center`: face, bezel, twelve marks and two hands.
void Dial(ItemKit& kit, const glm::vec3& center, float radius, int face, int rim, int ink) {
    const MeshBuilder& mb = kit.mesh;
    // The viewer is on the -z side, so each layer of the dial is lifted along this vector. The
    // disc ends at 0.03, the marks are centred at 0.035, the hands at 0.05 and the pin at 0.055;
    // bringing two of these level would make the surfaces fight.
    const glm::vec3 out(0.0f, 0.0f, -1.0f);
    MeshPart disc = mb.Cylinder(radius, 0.03f, 0.01f);
    // A cylinder is built upwards along Y from its base, and a quarter turn back about X points it
    // at -z. The centre passed in is therefore the back of the disc, not its visible face.
    disc.Rotate(-kPi * 0.5f, kX).Translate(center);
    kit.Add(disc, face);
    MeshPart bezel = mb.Torus(radius, radius * 0.1f);
    bezel.Rotate(kPi * 0.5f, kX).Translate(center + out * 0.03f);
    kit.Add(bezel, rim);
    for (int h = 0; h < 12; ++h) {
        const float a = kPi * 2.0f * static_cast<float>(h) / 12.0f;
        // Hours 0, 3, 6 and 9 get the longer marks.
        const float len = (h % 3 == 0) ? radius * 0.2f : radius * 0.12f;
        MeshPart mark = mb.RoundedBox(glm::vec3(radius * 0.05f, len, 0.02f), 0.008f);
        // Angle 0 is at the top and the mark moves by the sine in x and the cosine in y. Turning
        // it by -a makes its long side follow that same radius; with +a the marks between the
        // quarters would lean the wrong way.
        mark.Rotate(-a, kZ).Translate(center + out * 0.035f +
                                      glm::vec3(std::sin(a), std::cos(a), 0.0f) * radius * 0.78f);
        kit.Add(mark, ink);
    }
    // Each pair is the hand's length as a share of the radius and its angle in radians. Seen from
    // -z a positive angle runs clockwise, so 2.0 puts the short hand at 115 degrees, just before
    // four, and -0.6 puts the long hand 34 degrees before twelve: about six minutes to four.
    const float hands[2][2] = {{0.55f, 2.0f}, {0.8f, -0.6f}};
    for (const auto& hand : hands) {
        const float len = radius * hand[0];
        MeshPart h = mb.RoundedBox(glm::vec3(radius * 0.06f, len, 0.015f), 0.007f);
        // The box is centred on the origin, so lifting it by 0.4 of its length before turning
        // leaves a tenth of it behind the pivot as a tail. Turning first would swing the hand off
        // the pin.
        h.Translate(glm::vec3(0.0f, len * 0.4f, 0.0f)).Rotate(hand[1], kZ);
        h.Translate(center + out * 0.05f);
        kit.Add(h, ink);
    }
    MeshPart pin = mb.Sphere(radius * 0.07f);
    pin.Translate(center + out * 0.055f);
    kit.Add(pin, rim);
}

}  // namespace

// The vase is one turned profile with a gold ring at the neck and foot, and the flowers are then
// set in its mouth. Each Surface call returns the number of a material, and every part is added
// under one of those numbers.
void FlowerVase(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int glaze = kit.Surface("glaze", Hex(0x2F6FD0), 0.85f, 0.0f, "dots", Hex(0xF6F2E8), 14);
    const int rim = kit.Surface("gold rim", Hex(0xE8B64C), 0.8f, 1.0f);
    const int stem = kit.Surface("stems", Hex(0x4FAA4A), 0.4f);
    const int pink = kit.Surface("pink petals", Hex(0xFF8FB8), 0.45f);
    const int white = kit.Surface("white petals", Hex(0xFFF4E6), 0.45f);
    const int centre = kit.Surface("flower centres", Hex(0xFFC93C), 0.5f);

    Curve2 body = Rounded({{{0.0f, 0.0f}, 0.0f},
                           {{0.25f, 0.0f}, 0.02f},
                           {{0.27f, 0.03f}, 0.015f},
                           {{0.22f, 0.09f}, 0.0f}});
    // The three runs of the profile share their end points, here (0.22, 0.09) and below (0.25,
    // 1.33). Moving one of these points in a single run would put a step or a gap in the wall.
    body = Join(body, Shapes::Spline(Curve2{{0.22f, 0.09f},
                                            {0.34f, 0.25f},
                                            {0.42f, 0.5f},
                                            {0.39f, 0.74f},
                                            {0.27f, 0.94f},
                                            {0.17f, 1.08f},
                                            {0.155f, 1.18f},
                                            {0.2f, 1.28f},
                                            {0.25f, 1.33f}}));
    // Rolls over the lip and comes back down inside to the axis at height 1.12. The vase is thus
    // hollow just at the top, with a floor hidden below the neck.
    body = Join(body, Rounded({{{0.25f, 1.33f}, 0.0f},
                               {{0.265f, 1.35f}, 0.012f},
                               {{0.235f, 1.355f}, 0.01f},
                               {{0.19f, 1.3f}, 0.03f},
                               {{0.13f, 1.18f}, 0.02f},
                               {{0.0f, 1.12f}, 0.0f}}));
    kit.Add(mb.Lathe(body), glaze);
    MeshPart band = mb.Torus(0.165f, 0.016f);
    band.Translate(glm::vec3(0.0f, 1.15f, 0.0f));
    kit.Add(band, rim);
    MeshPart foot = mb.Torus(0.255f, 0.014f);
    foot.Translate(glm::vec3(0.0f, 0.03f, 0.0f));
    kit.Add(foot, rim);

    // The stems start at height 1.15, just above that inner floor at 1.12 and well below the lip
    // at 1.35, so their ends stay hidden. Each head faces partly towards -z, the side the item is
    // seen from.
    Flower(kit, {-0.2f, 1.62f, -0.08f}, {-0.5f, 0.5f, -1.0f}, {-0.03f, 1.15f, 0.0f}, pink, centre,
           stem, 0.15f);
    Flower(kit, {0.16f, 1.72f, 0.02f}, {0.4f, 0.6f, -1.0f}, {0.03f, 1.15f, 0.0f}, white, centre,
           stem, 0.13f);
    Flower(kit, {0.02f, 1.52f, -0.2f}, {0.0f, 0.3f, -1.0f}, {0.0f, 1.15f, -0.03f}, pink, centre,
           stem, 0.12f);
    kit.Add(Leaf(mb, {-0.05f, 1.3f, -0.04f}, {-1.0f, 0.6f, -0.2f}, {0.0f, 0.3f, -1.0f}, 0.2f),
            stem);
    kit.Add(Leaf(mb, {0.06f, 1.32f, 0.0f}, {1.0f, 0.8f, 0.1f}, {0.2f, 0.3f, -1.0f}, 0.18f), stem);
}

// The body is turned about the Y axis, while the spout leaves towards -x and the handle towards
// +x, both in the plane z = 0.
void Teapot(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int china =
        kit.Surface("porcelain", Hex(0xF7A8C4), 0.85f, 0.0f, "dots", Hex(0xFFFFFF), 16);
    const int gold = kit.Surface("gold trim", Hex(0xEDBE55), 0.85f, 1.0f);
    const int white = kit.Surface("white porcelain", Hex(0xFFF8F2), 0.85f);

    Curve2 body = Rounded({{{0.0f, 0.0f}, 0.0f}, {{0.26f, 0.0f}, 0.02f}, {{0.28f, 0.04f}, 0.0f}});
    body = Join(body, Shapes::Spline(Curve2{{0.28f, 0.04f},
                                            {0.42f, 0.15f},
                                            {0.48f, 0.33f},
                                            {0.43f, 0.52f},
                                            {0.3f, 0.63f},
                                            {0.22f, 0.655f}}));
    // Closes the body with a flat top at the rim. The lid starts slightly lower, at 0.64, so the
    // two overlap and no slit shows between them.
    body.push_back({0.0f, 0.655f});
    kit.Add(mb.Lathe(body), china);
    MeshPart footRing = mb.Torus(0.27f, 0.02f);
    footRing.Translate({0.0f, 0.03f, 0.0f});
    kit.Add(footRing, gold);
    MeshPart rimRing = mb.Torus(0.235f, 0.022f);
    rimRing.Translate({0.0f, 0.655f, 0.0f});
    kit.Add(rimRing, gold);

    Curve2 lid = Rounded({{{0.0f, 0.64f}, 0.0f},
                          {{0.225f, 0.64f}, 0.01f},
                          {{0.22f, 0.68f}, 0.03f},
                          {{0.12f, 0.75f}, 0.04f},
                          {{0.045f, 0.77f}, 0.0f},
                          {{0.04f, 0.8f}, 0.0f},
                          {{0.0f, 0.8f}, 0.0f}});
    kit.Add(mb.Lathe(lid), white);
    // The ball's lowest point is at 0.845 - 0.065 = 0.78, which sinks it 0.02 into the lid's flat
    // top at 0.8.
    MeshPart knob = mb.Sphere(0.065f);
    knob.Translate({0.0f, 0.845f, 0.0f});
    kit.Add(knob, gold);

    // The first point lies well inside the body, which is over 0.4 wide from the axis at that
    // height, so the open root of the spout is never seen.
    const Curve3 spout = Shapes::Spline(Curve3{
        {-0.3f, 0.2f, 0.0f}, {-0.5f, 0.3f, 0.0f}, {-0.6f, 0.48f, 0.0f}, {-0.72f, 0.62f, 0.0f}});
    // The square root makes the spout narrow quickly near the body and slowly towards the tip: a
    // quarter of the way along, the radius is already 0.069, half of the way from 0.1 to 0.038.
    kit.Add(mb.Tube(
                spout, [](float t) { return glm::mix(0.1f, 0.038f, std::sqrt(t)); },
                TubeOptions{0, false, CapStyle::Flat, CapStyle::Round}),
            china);
    // The ring is built lying flat. The right-hand rotation applies first and turns its axis from
    // Y to Z, and Place then aims that Z along the direction in which the spout ends.
    MeshPart spoutTip = mb.Torus(0.04f, 0.012f);
    spoutTip.Transform(Place({-0.722f, 0.622f, 0.0f}, {-0.6f, 0.8f, 0.0f}, kZ) *
                       glm::rotate(glm::mat4(1.0f), kPi * 0.5f, kX));
    kit.Add(spoutTip, gold);

    // The upper end begins inside the body, at 0.38 where the wall is at about 0.43, so the grip
    // seems to grow out of it.
    const Curve3 handle = Shapes::Spline(Curve3{{0.38f, 0.52f, 0.0f},
                                                {0.58f, 0.56f, 0.0f},
                                                {0.68f, 0.4f, 0.0f},
                                                {0.6f, 0.22f, 0.0f},
                                                {0.42f, 0.15f, 0.0f}});
    MeshPart grip = mb.Tube(handle, 0.045f);
    kit.Add(grip, white);
}

// Everything is stacked from the ground up with small overlaps: the feet reach 0.09, the plinth
// spans 0.04 to 0.11 and the case starts at 0.1. A change to one height has to be carried to the
// parts above it.
void MantelClock(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int wood = kit.Surface("mahogany", Hex(0x8A4B2A), 0.7f, 0.0f, "wood", Hex(0x5E2F18), 6);
    const int gold = kit.Surface("brass", Hex(0xE8B64C), 0.85f, 1.0f);
    const int face = kit.Surface("dial", Hex(0xFFF6E0), 0.6f);
    const int ink = kit.Surface("hands", Hex(0x2B2B38), 0.6f);

    // The outline is mirrored by hand about x = 0, so a point changed on one side needs the same
    // change, with the sign of x swapped, on the other.
    const Curve2 hat = Shapes::RoundedPolygon({{{0.6f, 0.0f}, 0.03f},
                                               {{0.63f, 0.12f}, 0.05f},
                                               {{0.47f, 0.23f}, 0.12f},
                                               {{0.32f, 0.55f}, 0.15f},
                                               {{0.0f, 0.68f}, 0.3f},
                                               {{-0.32f, 0.55f}, 0.15f},
                                               {{-0.47f, 0.23f}, 0.12f},
                                               {{-0.63f, 0.12f}, 0.05f},
                                               {{-0.6f, 0.0f}, 0.03f}});
    MeshPart body = mb.Extrude(hat, 0.34f, 0.05f, glm::vec2(0.0f, 0.3f));
    body.Translate({0.0f, 0.1f, 0.0f});
    kit.Add(body, wood);
    MeshPart plinth = mb.RoundedBox({1.38f, 0.07f, 0.46f}, 0.03f);
    plinth.Translate({0.0f, 0.075f, 0.0f});
    kit.Add(plinth, wood);
    for (float x : {-0.6f, 0.6f}) {
        for (float z : {-0.17f, 0.17f}) {
            MeshPart foot = mb.Ellipsoid({0.06f, 0.045f, 0.06f});
            foot.Translate({x, 0.045f, z});
            kit.Add(foot, gold);
        }
    }
    // The case is 0.34 deep and centred on z = 0, so its front is at -0.17, and the back of the
    // dial sits exactly on it.
    Dial(kit, {0.0f, 0.44f, -0.17f}, 0.2f, face, gold, ink);
    MeshPart finial = mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                                        {{0.06f, 0.0f}, 0.02f},
                                        {{0.03f, 0.05f}, 0.0f},
                                        {{0.05f, 0.09f}, 0.02f},
                                        {{0.0f, 0.14f}, 0.0f}}));
    finial.Translate({0.0f, 0.77f, 0.0f});
    kit.Add(finial, gold);
}

// Both arms, their springs and the shade are placed from the three joint positions, so moving a
// joint carries the attached parts along. The joints lie in the plane z = 0, which the spring code
// relies on.
void DeskLamp(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int paint = kit.Surface("mint enamel", Hex(0x5FD3B5), 0.75f);
    const int chrome = kit.Surface("chrome joints", Hex(0xD9DEE6), 0.9f, 1.0f);
    const int bulb = kit.Surface("bulb", Hex(0xFFF3C4), 0.9f);
    const int inner = kit.Surface("shade inside", Hex(0xFFFBEF), 0.3f);

    kit.Add(mb.Cylinder(0.32f, 0.08f, 0.035f), paint);
    MeshPart switchButton = mb.Cylinder(0.045f, 0.04f, 0.015f);
    switchButton.Translate({0.18f, 0.07f, -0.12f});
    kit.Add(switchButton, chrome);
    const glm::vec3 j0(0.0f, 0.12f, 0.0f), j1(0.28f, 0.68f, 0.0f), j2(-0.12f, 1.1f, 0.0f);
    for (const glm::vec3& j : {j0, j1, j2}) {
        MeshPart joint = mb.Sphere(0.06f);
        joint.Translate(j);
        kit.Add(joint, chrome);
    }
    kit.Add(mb.Capsule(j0, j1, 0.035f), paint);
    kit.Add(mb.Capsule(j1, j2, 0.035f), paint);
    // Springs beside the arms.
    for (const auto& [a, b] : {std::pair{j0, j1}, std::pair{j1, j2}}) {
        Curve3 coil;
        const glm::vec3 d = b - a;
        // A vector at right angles to the arm, in the plane of the lamp, that moves the spring to
        // the arm's side. An arm running along z would make the cross product zero and the
        // normalise meaningless.
        const glm::vec3 side = glm::normalize(glm::cross(d, kZ)) * 0.06f;
        for (int i = 0; i <= 160; ++i) {
            // Runs from 0.15 to 0.85, so the spring stops short of both joints.
            const float t = 0.15f + 0.7f * static_cast<float>(i) / 160.0f;
            // The angle goes from 6 to 34 radians, about four and a half turns over 161 points, or
            // some 36 points a turn. Fewer steps would make the coil look angular.
            const float ang = t * 40.0f;
            // The circle is drawn in the plane across the arm, on two perpendicular directions.
            // Its inner edge is at 0.06 - 0.018 - 0.006 = 0.036 from the arm's axis, just outside
            // the arm's radius of 0.035.
            coil.push_back(a + d * t + side +
                           (glm::normalize(glm::cross(d, side)) * std::cos(ang) +
                            glm::normalize(side) * std::sin(ang)) *
                               0.018f);
        }
        kit.Add(mb.Tube(coil, 0.006f), chrome);
    }
    // The shade: an open cone, pointing down and forward.
    const glm::vec3 aim = glm::normalize(glm::vec3(-0.5f, -1.0f, -0.35f));
    // Puts the rim at the origin of the shade's own space, 0.32 beyond the last joint, with Y
    // pointing back up to the joint. The outer top at 0.345 then ends 0.025 past the joint's
    // centre, inside its ball.
    const glm::mat4 frame = Place(j2 + aim * 0.32f, kZ, -aim);
    // This profile runs from the top down to the rim and the outer one runs from the rim up, so
    // the two skins face opposite ways and each can have its own material.
    MeshPart shade = mb.Lathe(Rounded({{{0.0f, 0.27f}, 0.0f},
                                       {{0.085f, 0.23f}, 0.04f},
                                       {{0.27f, 0.01f}, 0.0f},
                                       {{0.275f, 0.0f}, 0.0f}}),
                              LatheOptions{0, 40.0f, false, false});
    // Outside of the shade: walk from the rim back up to the top.
    MeshPart outside = mb.Lathe(Rounded({{{0.29f, 0.0f}, 0.0f},
                                         {{0.1f, 0.255f}, 0.05f},
                                         {{0.07f, 0.33f}, 0.03f},
                                         {{0.0f, 0.345f}, 0.0f}}),
                                LatheOptions{0, 40.0f, false, false});
    // Its radius lies between the inner rim at 0.275 and the outer rim at 0.29, so the ring covers
    // the gap between the two skins.
    MeshPart lip = mb.Torus(0.282f, 0.012f);
    shade.Transform(frame);
    outside.Transform(frame);
    lip.Transform(frame);
    kit.Add(shade, inner);
    kit.Add(outside, paint);
    kit.Add(lip, chrome);
    // In the shade's space the bulb spans 0.03 to 0.21 above the rim, so it stays wholly inside
    // and is visible just from below.
    MeshPart light = mb.Sphere(0.09f);
    light.Translate(j2 + aim * 0.2f);
    kit.Add(light, bulb);
}

// A turned stand carries the middle candle and two mirrored arms carry the others. Each arm starts
// inside the stand's stem, which hides the joint.
void Candelabra(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int brass = kit.Surface("brass", Hex(0xE3AE4A), 0.85f, 1.0f);
    const int wax = kit.Surface("candle wax", Hex(0xFFF5E8), 0.45f);
    const int flame = kit.Surface("flame", Hex(0xFFC547), 0.3f);

    Curve2 stand = Rounded({{{0.0f, 0.0f}, 0.0f},
                            {{0.3f, 0.0f}, 0.02f},
                            {{0.3f, 0.04f}, 0.02f},
                            {{0.22f, 0.08f}, 0.05f},
                            {{0.08f, 0.16f}, 0.04f}});
    stand = Join(stand, Shapes::Spline(Curve2{{0.08f, 0.16f},
                                              {0.05f, 0.25f},
                                              {0.09f, 0.32f},
                                              {0.05f, 0.4f},
                                              {0.045f, 0.6f},
                                              {0.08f, 0.66f},
                                              {0.045f, 0.72f},
                                              {0.04f, 0.9f}}));
    stand = Join(stand, Rounded({{{0.04f, 0.9f}, 0.0f},
                                 {{0.12f, 0.94f}, 0.02f},
                                 {{0.13f, 0.97f}, 0.01f},
                                 {{0.06f, 0.97f}, 0.0f},
                                 {{0.0f, 0.97f}, 0.0f}}));
    kit.Add(mb.Lathe(stand), brass);
    const Curve2 cup = Rounded({{{0.0f, 0.0f}, 0.0f},
                                {{0.03f, 0.0f}, 0.0f},
                                {{0.1f, 0.05f}, 0.02f},
                                {{0.11f, 0.08f}, 0.01f},
                                {{0.0f, 0.08f}, 0.0f}});
    for (float side : {-1.0f, 1.0f}) {
        const Curve3 arm = Shapes::Spline(Curve3{{0.0f, 0.55f, 0.0f},
                                                 {side * 0.2f, 0.5f, 0.0f},
                                                 {side * 0.36f, 0.58f, 0.0f},
                                                 {side * 0.4f, 0.72f, 0.0f}});
        kit.Add(mb.Tube(arm, 0.03f), brass);
        MeshPart c = mb.Lathe(cup);
        c.Translate({side * 0.4f, 0.72f, 0.0f});
        kit.Add(c, brass);
    }
    // The heights where the candles stand: the stand ends at 0.97, and an arm's cup starts at 0.72
    // and is 0.08 tall, giving 0.8. They are written out here, so changing the stand, the arms or
    // the cup means changing them too.
    const glm::vec3 tops[3] = {{0.0f, 0.97f, 0.0f}, {-0.4f, 0.8f, 0.0f}, {0.4f, 0.8f, 0.0f}};
    for (const glm::vec3& top : tops) {
        MeshPart candle = mb.Cylinder(0.05f, 0.36f, 0.01f);
        candle.Translate(top);
        kit.Add(candle, wax);
        // Set at about 0.046 from the candle's axis against a candle radius of 0.05, so roughly
        // half of the drip bulges out, on the front right.
        MeshPart drip = mb.Ellipsoid({0.02f, 0.05f, 0.02f});
        drip.Translate(top + glm::vec3(0.035f, 0.3f, -0.03f));
        kit.Add(drip, wax);
        MeshPart fire = mb.Lathe(Shapes::Spline(
            Curve2{{0.0f, 0.0f}, {0.03f, 0.025f}, {0.032f, 0.06f}, {0.015f, 0.11f}, {0.0f, 0.15f}},
            8));
        // The candle is 0.36 tall, so the flame starts 0.02 above its top.
        fire.Translate(top + glm::vec3(0.0f, 0.38f, 0.0f));
        kit.Add(fire, flame);
    }
}

void PerfumeBottle(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int glass = kit.Glass("rose glass", Hex(0xFF7FB0), 0.86f);
    const int gold = kit.Surface("gold collar", Hex(0xF0C25A), 0.9f, 1.0f);
    const int crystal = kit.Surface("crystal stopper", Hex(0xE8D8FF), 0.95f);
    const int bulb = kit.Surface("atomiser bulb", Hex(0x8C4FD8), 0.55f);

    // A heart of rose glass standing on a little gold foot, the neck rising from its cleft.
    kit.Add(mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                              {{0.2f, 0.0f}, 0.02f},
                              {{0.2f, 0.04f}, 0.02f},
                              {{0.07f, 0.1f}, 0.03f},
                              {{0.06f, 0.16f}, 0.0f},
                              {{0.0f, 0.16f}, 0.0f}})),
            gold);
    MeshPart body = mb.Extrude(Shapes::Heart(0.84f), 0.3f, 0.11f);
    body.Translate({0.0f, 0.52f, 0.0f});
    kit.Add(body, glass);
    // The height of the notch in the heart, measured up from the body's centre at 0.52, which
    // comes to about 0.78. The collar, stopper, hose and bulb are all placed from it; if the body
    // is moved, the 0.52 here must follow.
    const float cleft = 0.52f + 0.62f * 0.42f;
    kit.Add(At(mb.Cylinder(0.07f, 0.15f, 0.02f), {0.0f, cleft - 0.04f, 0.0f}), gold);
    kit.Add(At(mb.Torus(0.08f, 0.02f), {0.0f, cleft + 0.06f, 0.0f}), gold);
    MeshPart stopper = mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                                         {{0.05f, 0.0f}, 0.0f},
                                         {{0.13f, 0.12f}, 0.0f},
                                         {{0.11f, 0.2f}, 0.0f},
                                         {{0.0f, 0.27f}, 0.0f}}),
                                LatheOptions{8, 40.0f, true, true, true});
    // The neck ends at cleft + 0.11, so the stopper is seated 0.01 inside it.
    stopper.Translate({0.0f, cleft + 0.1f, 0.0f});
    kit.Add(stopper, crystal);
    // Leaves the side of the neck and falls to cleft - 0.1. The bulb's top is at cleft - 0.09, so
    // the end of the hose is hidden in it, and the tail below begins inside the bulb's lower end
    // in the same way.
    const Curve3 hose = Shapes::Spline(Curve3{{0.06f, cleft + 0.04f, 0.0f},
                                              {0.24f, cleft + 0.1f, 0.0f},
                                              {0.42f, cleft + 0.02f, 0.0f},
                                              {0.48f, cleft - 0.1f, 0.0f}});
    kit.Add(mb.Tube(hose, 0.012f), gold);
    kit.Add(At(mb.Ellipsoid({0.08f, 0.11f, 0.08f}), {0.49f, cleft - 0.2f, 0.0f}), bulb);
    kit.Add(mb.Tube(Curve3{{0.49f, cleft - 0.3f, 0.0f}, {0.5f, cleft - 0.45f, -0.02f}},
                    [](float t) { return 0.012f + 0.02f * t; }),
            bulb);
}

// The parts are threaded on the Y axis and overlap where they meet: the glass runs from 0.19 to
// 0.86, its lower end inside the base that reaches 0.2 and its upper end inside the cap that
// starts at 0.84.
void Lantern(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int brass = kit.Surface("brass", Hex(0xE0A948), 0.85f, 1.0f);
    const int paint = kit.Surface("red enamel", Hex(0xD8433A), 0.75f);
    const int glass = kit.Glass("chimney glass", Hex(0xEAF6FF), 0.28f);
    const int flame = kit.Surface("flame", Hex(0xFFB830), 0.3f);

    kit.Add(mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                              {{0.3f, 0.0f}, 0.03f},
                              {{0.32f, 0.1f}, 0.03f},
                              {{0.26f, 0.16f}, 0.02f},
                              {{0.26f, 0.2f}, 0.01f},
                              {{0.0f, 0.2f}, 0.0f}})),
            paint);
    MeshPart baseRing = mb.Torus(0.31f, 0.02f);
    baseRing.Translate({0.0f, 0.1f, 0.0f});
    kit.Add(baseRing, brass);
    kit.Add(mb.Lathe(Shapes::Spline(Curve2{{0.0f, 0.19f},
                                           {0.19f, 0.2f},
                                           {0.24f, 0.36f},
                                           {0.25f, 0.52f},
                                           {0.22f, 0.72f},
                                           {0.16f, 0.85f},
                                           {0.0f, 0.86f}})),
            glass);
    // The burner ends at 0.2 + 0.1 = 0.3, which is exactly where the flame begins.
    MeshPart wick = mb.Cylinder(0.05f, 0.1f, 0.01f);
    wick.Translate({0.0f, 0.2f, 0.0f});
    kit.Add(wick, brass);
    MeshPart fire = mb.Lathe(Shapes::Spline(
        Curve2{{0.0f, 0.0f}, {0.05f, 0.04f}, {0.05f, 0.1f}, {0.02f, 0.18f}, {0.0f, 0.24f}}, 8));
    fire.Translate({0.0f, 0.3f, 0.0f});
    kit.Add(fire, flame);
    for (int i = 0; i < 4; ++i) {
        // Starts at 45 degrees and steps by 90, so the four guard wires stand on the diagonals and
        // leave the view from the front open.
        const float a = kPi * 0.25f + kPi * 0.5f * static_cast<float>(i);
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        // The wires bow out to 0.3 at mid height, clear of the glass, which is 0.25 at its widest,
        // and come in again under the cap. The belt below, at 0.295, runs through them at that
        // same height.
        const Curve3 wire = Shapes::Spline(Curve3{dir * 0.24f + glm::vec3(0, 0.2f, 0),
                                                  dir * 0.3f + glm::vec3(0, 0.5f, 0),
                                                  dir * 0.22f + glm::vec3(0, 0.86f, 0)});
        kit.Add(mb.Tube(wire, 0.018f), brass);
    }
    MeshPart belt = mb.Torus(0.295f, 0.018f);
    belt.Translate({0.0f, 0.5f, 0.0f});
    kit.Add(belt, brass);
    kit.Add(mb.Lathe(Rounded({{{0.0f, 0.84f}, 0.0f},
                              {{0.27f, 0.84f}, 0.02f},
                              {{0.27f, 0.88f}, 0.02f},
                              {{0.12f, 0.98f}, 0.03f},
                              {{0.09f, 1.1f}, 0.02f},
                              {{0.12f, 1.12f}, 0.01f},
                              {{0.0f, 1.13f}, 0.0f}})),
            paint);
    MeshPart handle = mb.Torus(0.13f, 0.022f);
    // Stands the ring upright to face the viewer. Its lowest point is near 1.10, below the cap's
    // top at 1.13, so it looks fixed to the cap.
    handle.Rotate(kPi * 0.5f, kX).Translate({0.0f, 1.25f, 0.0f});
    kit.Add(handle, brass);
}

void Globe(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int earth =
        kit.Surface("globe map", Hex(0x3F9BE0), 0.7f, 0.0f, "blobs", Hex(0x7CCB5A), 5);
    const int brass = kit.Surface("brass meridian", Hex(0xE6B04E), 0.85f, 1.0f);
    const int wood =
        kit.Surface("walnut stand", Hex(0x7A4A2C), 0.6f, 0.0f, "wood", Hex(0x54301C), 5);

    const glm::vec3 center(0.0f, 0.98f, 0.0f);
    // The tilt of the Earth's axis. The ball, the meridian and the axle all have to use it, or the
    // axle would miss the poles of the map.
    const float tilt = glm::radians(23.5f);
    MeshPart ball = mb.Sphere(0.46f);
    ball.Rotate(tilt, kZ).Translate(center);
    kit.Add(ball, earth);
    // Half a circle with 0.35 radians added at both ends, so the bracket reaches about 20 degrees
    // past each pole.
    MeshPart meridian = mb.Tube(
        Shapes::ArcPath(glm::vec3(0.0f), 0.52f, -kPi * 0.5f - 0.35f, kPi * 0.5f + 0.35f, 64),
        0.022f);
    // The half turn about Y moves the bracket to the other side and must come before the tilt,
    // which would otherwise be mirrored along with it.
    meridian.Rotate(kPi, kY).Rotate(tilt, kZ).Translate(center);
    kit.Add(meridian, brass);
    // Where a turn by the tilt about Z sends the Y direction, written out so that the axle lines
    // up with the rotated ball. It has unit length, so the factors below are plain distances.
    const glm::vec3 axis = glm::vec3(-std::sin(tilt), std::cos(tilt), 0.0f);
    // Reaches 0.56 from the centre, past the bracket's radius of 0.52, so the ends of the axle
    // show outside the brass.
    kit.Add(mb.Capsule(center - axis * 0.56f, center + axis * 0.56f, 0.018f), brass);
    // Stem from the bottom of the meridian down to the stand.
    const glm::vec3 low = center + glm::vec3(std::sin(tilt) * 0.52f, -std::cos(tilt) * 0.52f, 0.0f);
    kit.Add(mb.Tube(Shapes::Spline(Curve3{{0.0f, 0.12f, 0.0f}, {0.02f, 0.3f, 0.0f}, low}), 0.035f),
            brass);
    kit.Add(mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                              {{0.34f, 0.0f}, 0.03f},
                              {{0.34f, 0.06f}, 0.03f},
                              {{0.2f, 0.1f}, 0.05f},
                              {{0.1f, 0.16f}, 0.03f},
                              {{0.0f, 0.16f}, 0.0f}})),
            wood);
}

// The cabinet's top at height 0.36 is the reference for the rest: the record lies on it, and the
// horn and the tone arm rise from its back corner.
void Gramophone(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int wood =
        kit.Surface("oak cabinet", Hex(0xA5653A), 0.65f, 0.0f, "wood", Hex(0x7A4426), 6);
    const int brass = kit.Surface("brass horn", Hex(0xF0BC52), 0.9f, 1.0f);
    const int vinyl = kit.Surface("record", Hex(0x26232B), 0.8f, 0.0f, "bands", Hex(0x3A3640), 1);
    const int label = kit.Surface("record label", Hex(0xE34B4B), 0.5f);

    MeshPart box = mb.RoundedBox({0.8f, 0.32f, 0.8f}, 0.05f);
    box.Translate({0.0f, 0.2f, 0.0f});
    kit.Add(box, wood);
    MeshPart plinth = mb.RoundedBox({0.88f, 0.05f, 0.88f}, 0.02f);
    plinth.Translate({0.0f, 0.025f, 0.0f});
    kit.Add(plinth, wood);
    MeshPart record = mb.Cylinder(0.33f, 0.025f, 0.008f);
    record.Translate({-0.04f, 0.36f, -0.04f});
    kit.Add(record, vinyl);
    // The label starts 0.002 higher than the record and is 0.005 thicker, so it stands 0.007 proud
    // of the vinyl and does not flicker with it.
    MeshPart centre = mb.Cylinder(0.1f, 0.03f, 0.006f);
    centre.Translate({-0.04f, 0.362f, -0.04f});
    kit.Add(centre, label);

    // The horn's neck rises from the back corner and turns forward into the bell.
    const glm::vec3 throat(0.1f, 0.95f, 0.05f);
    // Ends exactly at the throat, the same point the horn is placed on, so the two move together.
    const Curve3 neck = Shapes::Spline(
        Curve3{{0.28f, 0.36f, 0.28f}, {0.3f, 0.6f, 0.3f}, {0.22f, 0.85f, 0.2f}, throat});
    kit.Add(mb.Tube(neck, 0.045f), brass);
    // The profile starts 0.02 behind the throat and is slightly wider than the neck there, so it
    // sleeves over the tube's end. After the rim at 0.6 it turns back to the axis at 0.45, which
    // closes the bell with a shallow funnel rather than a deep hollow.
    const Curve2 bell = Join(Shapes::Spline(Curve2{{0.0f, -0.02f},
                                                   {0.05f, 0.0f},
                                                   {0.09f, 0.2f},
                                                   {0.2f, 0.4f},
                                                   {0.42f, 0.55f},
                                                   {0.5f, 0.57f}}),
                             Rounded({{{0.5f, 0.57f}, 0.0f},
                                      {{0.51f, 0.6f}, 0.012f},
                                      {{0.47f, 0.59f}, 0.0f},
                                      {{0.0f, 0.45f}, 0.0f}}));
    MeshPart horn = mb.Lathe(bell);
    const glm::vec3 mouth = glm::normalize(glm::vec3(-0.35f, 0.55f, -0.75f));
    // Sends the profile's Y axis along the mouth direction: up, forward to -z and a little to -x.
    horn.Transform(Place(throat, kZ, mouth));
    kit.Add(horn, brass);
    const Curve3 arm =
        Shapes::Spline(Curve3{{0.28f, 0.4f, 0.28f}, {0.2f, 0.44f, 0.0f}, {0.06f, 0.41f, -0.18f}});
    kit.Add(mb.Tube(arm, 0.018f), brass);
    // The needle head sits about 0.19 from the record's centre, between the label's edge at 0.1
    // and the record's at 0.33. Its underside at 0.37 is below the record's top at 0.385, so it
    // touches.
    MeshPart head = mb.RoundedBox({0.06f, 0.04f, 0.08f}, 0.015f);
    head.Translate({0.06f, 0.39f, -0.2f});
    kit.Add(head, brass);
    // The crank leaves the cabinet's side at x = 0.4 and bends down, and the knob is placed at its
    // end point.
    kit.Add(mb.Tube(Shapes::Spline(
                        Curve3{{0.4f, 0.22f, 0.0f}, {0.52f, 0.22f, 0.0f}, {0.55f, 0.1f, 0.0f}}),
                    0.018f),
            brass);
    MeshPart knob = mb.Capsule({0.55f, 0.1f, 0.0f}, {0.55f, 0.1f, -0.1f}, 0.03f);
    kit.Add(knob, wood);
}

// The house stands on a base 0.08 high, so house heights gain 0.08 in the finished item: the walls
// end at 0.70 and the gable peaks at 1.03. Details on the front are placed at negative z, in
// finished heights.
void CuckooClock(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int wood =
        kit.Surface("carved wood", Hex(0xB0733F), 0.55f, 0.0f, "wood", Hex(0x7D4A23), 6);
    const int roof =
        kit.Surface("roof shingles", Hex(0x6B3A22), 0.45f, 0.0f, "stripes", Hex(0x4E2916), 12);
    const int face = kit.Surface("dial", Hex(0xFFF4DC), 0.6f);
    const int ink = kit.Surface("hands", Hex(0x2B2B38), 0.6f);
    const int bird = kit.Surface("cuckoo", Hex(0x58B6F0), 0.6f);
    const int leaf = kit.Surface("leaves", Hex(0x5CAD4A), 0.5f);
    const int brass = kit.Surface("brass", Hex(0xE6B04E), 0.85f, 1.0f);

    MeshPart stand = mb.RoundedBox({0.9f, 0.08f, 0.44f}, 0.03f);
    stand.Translate({0.0f, 0.04f, 0.0f});
    kit.Add(stand, wood);
    const Curve2 house = Shapes::RoundedPolygon({{{0.34f, 0.0f}, 0.03f},
                                                 {{0.34f, 0.62f}, 0.03f},
                                                 {{0.0f, 0.95f}, 0.03f},
                                                 {{-0.34f, 0.62f}, 0.03f},
                                                 {{-0.34f, 0.0f}, 0.03f}});
    MeshPart body = mb.Extrude(house, 0.32f, 0.03f, glm::vec2(0.0f, 0.45f));
    body.Translate({0.0f, 0.08f, 0.0f});
    kit.Add(body, wood);
    for (float side : {-1.0f, 1.0f}) {
        MeshPart slab = mb.RoundedBox({0.6f, 0.05f, 0.44f}, 0.02f);
        // The gable rises 0.33 over a half width of 0.34, a slope of about 44 degrees, and the
        // slabs follow it. The sign of side mirrors the turn and the shift together, so both slabs
        // fall outwards.
        slab.Rotate(side * glm::radians(-44.0f), kZ)
            .Translate({side * 0.2f, 0.08f + 0.62f + 0.2f + 0.01f, 0.0f});
        kit.Add(slab, roof);
    }
    Dial(kit, {0.0f, 0.5f, -0.17f}, 0.17f, face, brass, ink);
    MeshPart door = mb.RoundedBox({0.14f, 0.14f, 0.04f}, 0.02f);
    door.Translate({0.0f, 0.84f, -0.16f});
    kit.Add(door, roof);
    MeshPart head = mb.Sphere(0.055f);
    // The ball reaches from z = -0.145 to -0.255 while the door's front is at -0.18, so the bird
    // leans out of the doorway with the back of its head hidden.
    head.Translate({0.0f, 0.85f, -0.2f});
    kit.Add(head, bird);
    MeshPart beak = mb.Cone(0.025f, 0.0f, 0.06f);
    // The same turn as for a dial's disc: the cone is built pointing up and ends up pointing at
    // the viewer.
    beak.Rotate(-kPi * 0.5f, kX).Translate({0.0f, 0.85f, -0.24f});
    kit.Add(beak, brass);
    // Pendulum in front of the lower body.
    kit.Add(mb.Capsule({0.0f, 0.3f, -0.19f}, {0.0f, 0.14f, -0.19f}, 0.012f), brass);
    MeshPart bob = mb.Cylinder(0.06f, 0.02f, 0.008f);
    // The bob hangs between 0.10 and 0.22, clear of the base's top at 0.08, and covers the lower
    // end of the rod at 0.14.
    bob.Rotate(-kPi * 0.5f, kX).Translate({0.0f, 0.16f, -0.19f});
    kit.Add(bob, brass);
    for (int i = 0; i < 5; ++i) {
        // Five leaves at -60, -30, 0, 30 and 60 degrees from upright fan out from one point at the
        // gable's peak.
        const float a = glm::radians(-60.0f + 30.0f * static_cast<float>(i));
        const glm::vec3 along(std::sin(a), std::cos(a), 0.0f);
        kit.Add(Leaf(mb, {0.0f, 1.02f, -0.12f}, along, {0.0f, 0.0f, -1.0f}, 0.2f), leaf);
    }
    for (float side : {-1.0f, 1.0f}) {
        MeshPart shutter = mb.RoundedBox({0.1f, 0.14f, 0.02f}, 0.01f);
        shutter.Translate({side * 0.2f, 0.26f, -0.17f});
        kit.Add(shutter, roof);
    }
}

// The lower body ends at 0.56 and the chrome top starts at 0.535, and the other parts are sunk
// into these two in the same way so that no seams open.
void VintageCamera(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int leather =
        kit.Surface("leatherette", Hex(0x3B3340), 0.35f, 0.0f, "dots", Hex(0x2E2833), 40);
    const int chrome = kit.Surface("chrome", Hex(0xDDE2EA), 0.9f, 1.0f);
    const int lens = kit.Surface("lens glass", Hex(0x2A4A8A), 0.98f);
    const int accent = kit.Surface("red button", Hex(0xE5484D), 0.7f);

    MeshPart body = mb.RoundedBox({1.1f, 0.56f, 0.38f}, 0.08f);
    body.Translate({0.0f, 0.28f, 0.0f});
    kit.Add(body, leather);
    MeshPart top = mb.RoundedBox({1.12f, 0.13f, 0.4f}, 0.05f);
    top.Translate({0.0f, 0.6f, 0.0f});
    kit.Add(top, chrome);
    MeshPart prism = mb.RoundedBox({0.34f, 0.18f, 0.32f}, 0.06f);
    prism.Translate({0.0f, 0.72f, 0.0f});
    kit.Add(prism, chrome);
    MeshPart window = mb.RoundedBox({0.16f, 0.08f, 0.02f}, 0.02f);
    window.Translate({0.0f, 0.73f, -0.16f});
    kit.Add(window, lens);
    const Curve2 barrel = Rounded({{{0.0f, 0.0f}, 0.0f},
                                   {{0.24f, 0.0f}, 0.02f},
                                   {{0.24f, 0.1f}, 0.01f},
                                   {{0.2f, 0.12f}, 0.01f},
                                   {{0.2f, 0.22f}, 0.02f},
                                   {{0.17f, 0.24f}, 0.0f},
                                   {{0.0f, 0.24f}, 0.0f}});
    MeshPart lensBarrel = mb.Lathe(barrel);
    // Turned to point at the viewer, the barrel runs from z = -0.17 to -0.41. The body's front is
    // at -0.19, so the first 0.02 is buried in the leather.
    lensBarrel.Rotate(-kPi * 0.5f, kX).Translate({-0.05f, 0.3f, -0.17f});
    kit.Add(lensBarrel, chrome);
    MeshPart glass = mb.Ellipsoid({0.16f, 0.16f, 0.05f});
    // Centred on the barrel's front end, so half of the flattened ball stays inside and the other
    // half bulges out by 0.05 as the lens. Moving or lengthening the barrel means moving this too.
    glass.Translate({-0.05f, 0.3f, -0.41f});
    kit.Add(glass, lens);
    MeshPart knob = mb.Cylinder(0.09f, 0.07f, 0.015f);
    knob.Translate({-0.36f, 0.66f, 0.0f});
    kit.Add(knob, chrome);
    MeshPart button = mb.Cylinder(0.045f, 0.06f, 0.015f);
    button.Translate({0.38f, 0.66f, -0.05f});
    kit.Add(button, accent);
    for (float side : {-1.0f, 1.0f}) {
        MeshPart lug = mb.Torus(0.04f, 0.012f);
        // The quarter turn about Z points the ring's axis along x, so it lies flat against the
        // side of the camera, just outside the chrome top's half width of 0.56.
        lug.Rotate(kPi * 0.5f, kZ).Translate({side * 0.57f, 0.5f, 0.0f});
        kit.Add(lug, chrome);
    }
}

}  // namespace Content::Recipes
