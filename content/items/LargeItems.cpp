// Big pieces for the big turntable and decorations for the rooms: bicycle, car, armchair, sofa,
// potted palm, standing lamp, framed painting.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "content/items/ItemRecipes.h"

namespace Content::Recipes {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Lets the recipes write a profile as a brace list. For a lathe a point is (radius, height) and
// the number after it rounds that corner; a profile that starts and ends at radius 0 closes on the
// axis.
Curve2 Rounded(std::initializer_list<CornerKey> keys) {
    return Shapes::RoundedPolyline(keys);
}

// Takes the part by value, so a freshly made part can be placed and added in a single expression.
MeshPart At(MeshPart part, const glm::vec3& where) {
    part.Translate(where);
    return part;
}

// A ring standing in the XY plane (facing z) at `center`.
MeshPart Hoop(const MeshBuilder& mb, const glm::vec3& center, float radius, float thickness) {
    MeshPart ring = mb.Torus(radius, thickness);
    // Stand the ring up first, then move it: rotating after the move would swing its centre around
    // the origin.
    ring.Rotate(kPi * 0.5f, kX).Translate(center);
    return ring;
}

// A soft upholstered cushion: a rounded box with its faces puffed out a little.
MeshPart Cushion(const MeshBuilder& mb, const glm::vec3& size, float round, float puff) {
    MeshPart part = mb.RoundedBox(size, round);
    const glm::vec3 h = size * 0.5f;
    // q runs from -1 to 1 across the box, so bulge is 1 in the middle and 0 at the x and z edges,
    // leaving the outline unchanged. A 0.14 thick cushion with puff 0.25 rises from 0.07 to 0.0875
    // at its centre. Every size component must be non-zero, and a puff of 0 changes nothing.
    part.Deform([h, puff](const glm::vec3& p) {
        const glm::vec3 q = p / h;
        const float bulge = (1.0f - q.x * q.x) * (1.0f - q.z * q.z);
        return glm::vec3(p.x, p.y * (1.0f + puff * bulge), p.z);
    });
    return part;
}

// `at` is the foot of the leg on the floor; callers choose a height that ends slightly inside the
// seat base, so no gap shows.
void Leg(ItemKit& kit, const glm::vec3& at, float height, int slot) {
    MeshPart leg = kit.mesh.Cone(0.035f, 0.05f, height, 0.012f);
    leg.Translate(at);
    kit.Add(leg, slot);
}

}  // namespace

// Built side-on with the front wheel at +x. The named points for hubs, crank, seat and head are
// shared by frame, chain, bars and basket, so moving one carries the parts attached to it.
void Bicycle(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int frame = kit.Surface("mint frame", Hex(0x4CC9B0), 0.85f, 0.2f);
    const int tyre = kit.Surface("tyres", Hex(0x2D2A30), 0.35f);
    const int chrome = kit.Surface("chrome", Hex(0xDDE3EA), 0.92f, 1.0f);
    const int leather = kit.Surface("leather saddle", Hex(0x8A5530), 0.55f);
    const int wicker =
        kit.Surface("wicker basket", Hex(0xE2AE62), 0.35f, 0.0f, "checker", Hex(0xC48E45), 14);
    const int cream = kit.Surface("cream grips", Hex(0xFFF1DA), 0.6f);
    const int flowers = kit.Surface("flowers", Hex(0xFF7FA8), 0.5f);

    const float r = 0.36f;
    // Hub height is wheel radius plus tyre thickness, 0.36 + 0.035, so the tyres just touch y = 0.
    // Changing the tyre thickness below means changing it here as well.
    const glm::vec3 rear(-0.56f, r + 0.035f, 0.0f), front(0.58f, r + 0.035f, 0.0f);
    const glm::vec3 crank(-0.02f, 0.36f, 0.0f), seat(-0.14f, 0.86f, 0.0f), head(0.42f, 0.84f, 0.0f),
        headLow(0.45f, 0.72f, 0.0f);
    for (const glm::vec3& hub : {rear, front}) {
        kit.Add(Hoop(mb, hub, r, 0.035f), tyre);
        // The rim's radius of 0.32 plus its 0.012 thickness reaches just into the tyre, whose
        // inner edge is at 0.325, so the two join without a gap.
        kit.Add(Hoop(mb, hub, r - 0.04f, 0.012f), chrome);
        MeshPart axle = mb.Cylinder(0.035f, 0.1f, 0.01f);
        axle.Rotate(kPi * 0.5f, kX).Translate(hub + glm::vec3(0.0f, 0.0f, 0.05f));
        kit.Add(axle, chrome);
        for (int s = 0; s < 12; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / 12.0f;
            // Spokes stop at 0.315, inside the rim's own thickness, so their flat ends stay
            // hidden.
            const glm::vec3 rim = hub + glm::vec3(std::cos(a), std::sin(a), 0.0f) * (r - 0.045f);
            // Alternate spokes leave the hub on opposite sides, 0.03 from the wheel's plane, and
            // lean in to the rim.
            const float side = (s % 2 == 0) ? 0.03f : -0.03f;
            kit.Add(mb.Tube(Curve3{hub + glm::vec3(0.0f, 0.0f, side), rim}, 0.005f,
                            TubeOptions{6, false, CapStyle::Flat, CapStyle::Flat}),
                    chrome);
        }
        // Mudguard over the top of the wheel.
        MeshPart guard = mb.Tube(Shapes::ArcPath(hub, r + 0.07f, 0.25f, kPi - 0.25f, 32), 0.03f);
        // Scaling works about the origin, hence the trip there and back. Widening z by 1.6 turns
        // the 0.03 radius into 0.048, enough to cover the 0.035 tyre.
        guard.Translate(-hub).Scale({1.0f, 1.0f, 1.6f}).Translate(hub);
        kit.Add(guard, frame);
    }
    const float tubeR = 0.03f;
    auto bar = [&](const glm::vec3& a, const glm::vec3& b, int slot, float radius) {
        kit.Add(mb.Capsule(a, b, radius), slot);
    };
    bar(crank, seat, frame, tubeR);
    bar(seat + glm::vec3(0.02f, -0.04f, 0.0f), head, frame, tubeR);
    bar(crank, headLow, frame, tubeR * 1.1f);
    bar(head, headLow, frame, tubeR * 1.3f);
    // These bars come in pairs, one on either side of the wheel's plane, so the wheel sits between
    // them.
    for (float z : {-0.04f, 0.04f}) {
        bar(crank + glm::vec3(0.0f, 0.0f, z), rear + glm::vec3(0.0f, 0.0f, z), frame, 0.02f);
        bar(seat + glm::vec3(0.0f, -0.06f, z), rear + glm::vec3(0.0f, 0.0f, z), frame, 0.018f);
        kit.Add(mb.Tube(Shapes::Spline(Curve3{headLow + glm::vec3(0.0f, 0.0f, z),
                                              glm::vec3(0.52f, 0.55f, z),
                                              front + glm::vec3(0.02f, 0.0f, z)}),
                        0.02f),
                chrome);
    }
    // Handlebars sweep back from the stem.
    const glm::vec3 stem = head + glm::vec3(-0.03f, 0.14f, 0.0f);
    bar(head, stem, chrome, 0.022f);
    for (float side : {-1.0f, 1.0f}) {
        // The curve leaves the stem sideways, then bends towards -x, back to the rider. `side`
        // mirrors it in z.
        const Curve3 handle =
            Shapes::Spline(Curve3{stem, stem + glm::vec3(0.02f, 0.02f, side * 0.14f),
                                  stem + glm::vec3(-0.1f, 0.04f, side * 0.26f),
                                  stem + glm::vec3(-0.2f, 0.03f, side * 0.3f)});
        kit.Add(mb.Tube(handle, 0.016f), chrome);
        // A thicker sleeve (0.026 against 0.016) that starts before the handle ends and runs past
        // it, hiding the tube's tip.
        kit.Add(mb.Capsule(stem + glm::vec3(-0.16f, 0.035f, side * 0.29f),
                           stem + glm::vec3(-0.26f, 0.03f, side * 0.3f), 0.026f),
                cream);
    }
    kit.Add(At(mb.Sphere(0.035f), stem + glm::vec3(-0.06f, 0.05f, 0.12f)), chrome);
    bar(seat, seat + glm::vec3(-0.02f, 0.1f, 0.0f), chrome, 0.017f);
    MeshPart saddle = mb.Ellipsoid({0.15f, 0.045f, 0.1f});
    saddle.Deform([](const glm::vec3& p) {
        // t goes from 0 at the back of the saddle to 1 at the front; in the middle the width
        // factor is 0.7. The formula expects the ellipsoid still centred on the origin, so the
        // deform must stay ahead of the translate.
        const float t = (p.x + 0.15f) / 0.3f;  // narrow at the front
        return glm::vec3(p.x, p.y, p.z * glm::mix(1.0f, 0.4f, t));
    });
    saddle.Translate(seat + glm::vec3(-0.04f, 0.14f, 0.0f));
    kit.Add(saddle, leather);
    // Chainring, cranks and pedals.
    MeshPart ring = mb.Cylinder(0.1f, 0.015f, 0.005f);
    ring.Rotate(kPi * 0.5f, kX).Translate(crank + glm::vec3(0.0f, 0.0f, -0.05f));
    kit.Add(ring, chrome);
    Curve3 chain;
    for (int i = 0; i < 64; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 64.0f;
        // One sweep of the angle draws the whole chain: points with a positive cosine circle the
        // chainring at the crank, the rest circle the smaller sprocket at the rear hub. The
        // straight runs are simply the jumps between the two groups. At i = 0 the point is 0.1
        // ahead of the crank, at i = 32 it is 0.05 behind the hub.
        const glm::vec3 c = std::cos(a) > 0.0f ? crank : rear;
        const float rr = std::cos(a) > 0.0f ? 0.1f : 0.05f;
        chain.push_back(glm::vec3(c.x + std::cos(a) * rr, c.y + std::sin(a) * rr, -0.06f));
    }
    TubeOptions loop;
    // Joins the last point to the first; an open tube would leave a gap at the front of the
    // chainring.
    loop.closed = true;
    loop.segments = 8;
    kit.Add(mb.Tube(chain, 0.008f, loop), tyre);
    for (float side : {-1.0f, 1.0f}) {
        // All three offsets flip with `side`, which sets the cranks half a turn apart: one foot is
        // 0.15 below the crank at -z, the other 0.15 above it at +z.
        const glm::vec3 foot = crank + glm::vec3(side * 0.05f, -side * 0.15f, side * -0.09f);
        bar(crank + glm::vec3(0.0f, 0.0f, side * -0.07f), foot, chrome, 0.014f);
        kit.Add(At(mb.RoundedBox({0.08f, 0.025f, 0.07f}, 0.01f),
                   foot + glm::vec3(0.0f, 0.0f, side * -0.04f)),
                tyre);
    }
    // A front basket with flowers.
    const glm::vec3 basket = front + glm::vec3(0.1f, 0.62f, 0.0f);
    // The profile climbs the outer wall to 0.2 and comes back down the inside, giving a hollow
    // basket with a 0.02 thick lip and a 0.03 thick floor.
    MeshPart box = mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                                     {{0.16f, 0.0f}, 0.03f},
                                     {{0.2f, 0.2f}, 0.0f},
                                     {{0.18f, 0.2f}, 0.0f},
                                     {{0.145f, 0.03f}, 0.02f},
                                     {{0.0f, 0.03f}, 0.0f}}));
    box.Scale({1.0f, 1.0f, 1.2f}).Translate(basket);
    kit.Add(box, wicker);
    kit.Add(At(mb.Torus(0.19f, 0.018f), basket + glm::vec3(0.0f, 0.2f, 0.0f)), wicker);
    bar(basket + glm::vec3(-0.14f, 0.05f, 0.0f), stem + glm::vec3(0.0f, -0.05f, 0.0f), chrome,
        0.012f);
    for (int i = 0; i < 3; ++i) {
        // The three blooms run diagonally across the basket, with the middle one 0.03 higher than
        // its neighbours.
        const glm::vec3 at = basket + glm::vec3(-0.06f + 0.06f * static_cast<float>(i),
                                                0.22f + 0.03f * static_cast<float>(i % 2),
                                                0.05f * static_cast<float>(i - 1));
        MeshPart bloom = mb.Extrude(Shapes::Star(6, 0.06f, 0.035f, 0.015f), 0.02f, 0.008f);
        // The direction points mostly up and a little towards -z, so the flowers open to the
        // viewer.
        bloom.Transform(Place(at, glm::normalize(glm::vec3(0.1f, 1.0f, -0.4f))));
        kit.Add(bloom, flowers);
    }
}

// Parts share one set of coordinates with the nose at -x, so lamps and grille sit near x = -1 and
// tail lights near x = 1. Later parts are placed by the body's size and need moving along with it.
void ClassicCar(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int paint = kit.Surface("cherry paint", Hex(0xE53E45), 0.92f, 0.15f);
    const int roof = kit.Surface("cream roof", Hex(0xFFF1DA), 0.85f);
    const int chrome = kit.Surface("chrome", Hex(0xDFE5EC), 0.95f, 1.0f);
    const int tyre = kit.Surface("tyres", Hex(0x2D2A30), 0.35f);
    const int glass = kit.Surface("windows", Hex(0x35557A), 0.97f);
    const int lamp = kit.Surface("headlamps", Hex(0xFFF6C8), 0.95f);
    const int tail = kit.Surface("tail lights", Hex(0xFF3344), 0.9f);
    const int white = kit.Surface("whitewalls", Hex(0xF8F6F2), 0.6f);

    // Body along x, nose at -x.
    MeshPart body = mb.RoundedBox({2.0f, 0.42f, 0.9f}, 0.18f);
    // Works on the box while it is still centred. Ahead of x = -0.5 the top slopes down, by 0.06
    // at the very nose, while the bottom edge stays level because its factor is 0. Both ends also
    // narrow by 8%, from a half-width of 0.45 to 0.414.
    body.Deform([](const glm::vec3& p) {
        glm::vec3 q = p;
        const float nose = std::max(0.0f, -p.x - 0.5f);
        q.y -= nose * 0.12f * (p.y + 0.21f) / 0.42f;
        const float t = std::abs(p.x) / 1.0f;
        q.z *= 1.0f - 0.08f * t * t;
        return q;
    });
    body.Translate({0.0f, 0.5f, 0.0f});
    kit.Add(body, paint);
    // The cabin: painted below, a band of windows, a cream roof; all taper towards the top.
    auto taper = [](float bottom, float span) {
        // The returned function holds its own copies of bottom and span, so it can outlive this
        // call. Below `bottom` nothing changes; at bottom + span x shrinks by 22% and shifts 0.05
        // back, and z shrinks by 12%. Halfway up, x = 0.5 becomes 0.5 * 0.89 + 0.025 = 0.47.
        return [bottom, span](const glm::vec3& p) {
            const float up = std::clamp((p.y - bottom) / span, 0.0f, 1.0f);
            return glm::vec3(p.x * (1.0f - 0.22f * up) + 0.05f * up, p.y,
                             p.z * (1.0f - 0.12f * up));
        };
    };
    MeshPart windows = mb.RoundedBox({1.0f, 0.28f, 0.78f}, 0.1f);
    // The taper reads heights in car coordinates, so the part is lifted into place first.
    windows.Translate({0.0f, 0.86f, 0.0f}).Deform(taper(0.72f, 0.32f));
    // The slide back comes after the taper, which narrows about x = 0; done earlier, it would be
    // shrunk along with the shape.
    windows.Translate({0.12f, 0.0f, 0.0f});
    kit.Add(windows, glass);
    MeshPart top = mb.RoundedBox({1.04f, 0.08f, 0.82f}, 0.04f);
    // Uses the same taper values as the windows, so the roof continues their slope.
    top.Translate({0.0f, 1.0f, 0.0f}).Deform(taper(0.72f, 0.32f));
    top.Translate({0.12f, 0.0f, 0.0f});
    kit.Add(top, roof);
    // Pillars between the windows, leaning in with the cabin.
    const auto lean = taper(0.72f, 0.32f);
    for (float x : {-0.48f, 0.0f, 0.48f}) {
        for (float side : {-1.0f, 1.0f}) {
            // Both ends of a pillar go through the cabin's taper and the same 0.12 shift, so they
            // follow the window faces. At x = 0.48 the foot stands at 0.6 and the top leans in to
            // about 0.555.
            const glm::vec3 low = lean({x, 0.72f, side * 0.39f}) + glm::vec3(0.12f, 0.0f, 0.0f);
            const glm::vec3 high = lean({x, 0.98f, side * 0.39f}) + glm::vec3(0.12f, 0.0f, 0.0f);
            kit.Add(mb.Capsule(low, high, 0.03f), paint);
        }
    }
    const float wheelY = 0.24f;
    for (float x : {-0.64f, 0.64f}) {
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 hub(x, wheelY, side * 0.4f);
            kit.Add(Hoop(mb, hub, 0.17f, 0.085f), tyre);
            // Pushed outwards by `side`, the white ring reaches 0.09 from the hub's plane against
            // the tyre's 0.085, so it shows on the outer face.
            kit.Add(Hoop(mb, hub + glm::vec3(0.0f, 0.0f, side * 0.06f), 0.15f, 0.03f), white);
            MeshPart cap = mb.Ellipsoid({0.1f, 0.1f, 0.05f});
            cap.Translate(hub + glm::vec3(0.0f, 0.0f, side * 0.07f));
            kit.Add(cap, chrome);
            // Reaches z = 0.54, beyond the body's 0.45, so the fender bulges out over the wheel.
            MeshPart fender = mb.Ellipsoid({0.36f, 0.2f, 0.14f});
            fender.Translate({x, 0.5f, side * 0.4f});
            kit.Add(fender, paint);
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        MeshPart light = mb.Ellipsoid({0.05f, 0.075f, 0.075f});
        light.Translate({-1.0f, 0.52f, side * 0.28f});
        kit.Add(light, lamp);
        MeshPart bezel = mb.Torus(0.075f, 0.015f);
        // The turn about z makes the ring face along x; its radius matches the lamp's 0.075, so it
        // frames the edge.
        bezel.Rotate(kPi * 0.5f, kZ).Translate({-0.99f, 0.52f, side * 0.28f});
        kit.Add(bezel, chrome);
        kit.Add(At(mb.RoundedBox({0.04f, 0.1f, 0.08f}, 0.02f), {1.0f, 0.55f, side * 0.32f}), tail);
        // The strip lies at 0.455, just outside the body's side, and stops at x = 0.5, where the
        // body has narrowed by only 0.009.
        kit.Add(mb.Capsule({-0.5f, 0.56f, side * 0.455f}, {0.5f, 0.56f, side * 0.455f}, 0.012f),
                chrome);
    }
    kit.Add(mb.Capsule({-1.05f, 0.33f, -0.42f}, {-1.05f, 0.33f, 0.42f}, 0.05f), chrome);
    kit.Add(mb.Capsule({1.05f, 0.33f, -0.42f}, {1.05f, 0.33f, 0.42f}, 0.05f), chrome);
    MeshPart grille = mb.RoundedBox({0.04f, 0.16f, 0.34f}, 0.02f);
    grille.Translate({-1.0f, 0.45f, 0.0f});
    kit.Add(grille, chrome);
    // The bonnet's top is at about 0.674 here, so the ball is more than half sunk and rests on it
    // without a gap.
    kit.Add(At(mb.Sphere(0.04f), {-0.8f, 0.66f, 0.0f}), chrome);
}

void Armchair(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int velvet = kit.Surface("teal velvet", Hex(0x2FA39B), 0.35f);
    const int wood =
        kit.Surface("walnut legs", Hex(0x6B4226), 0.7f, 0.0f, "wood", Hex(0x4A2C18), 4);
    const int buttons = kit.Surface("buttons", Hex(0xF0BE55), 0.85f, 1.0f);
    const int pillow =
        kit.Surface("mustard pillow", Hex(0xF4B63F), 0.4f, 0.0f, "stripes", Hex(0xFFE7A8), 5);

    for (float x : {-0.42f, 0.42f}) {
        // Legs are 0.2 tall and the seat base starts at 0.3 - 0.11 = 0.19, so they enter it by
        // 0.01.
        for (float z : {-0.32f, 0.32f}) {
            Leg(kit, {x, 0.0f, z}, 0.2f, wood);
        }
    }
    kit.Add(At(mb.RoundedBox({1.02f, 0.22f, 0.86f}, 0.08f), {0.0f, 0.3f, 0.0f}), velvet);
    // Its flat underside would lie at 0.40, just under the base's top at 0.41, so the cushion sits
    // in the base rather than on it.
    kit.Add(At(Cushion(mb, {0.72f, 0.14f, 0.74f}, 0.06f, 0.25f), {0.0f, 0.47f, -0.04f}), velvet);
    MeshPart back = Cushion(mb, {0.98f, 0.78f, 0.2f}, 0.1f, 0.0f);
    back.Rotate(glm::radians(-8.0f), kX).Translate({0.0f, 0.76f, 0.34f});
    kit.Add(back, velvet);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The upper row sits 0.03 nearer to -z, following the backrest: a tilt of 8 degrees
            // over the 0.22 between rows shifts the surface by about 0.031. Change the two
            // together.
            const glm::vec3 at(-0.25f + 0.25f * static_cast<float>(col),
                               0.7f + 0.22f * static_cast<float>(row),
                               0.23f - 0.03f * static_cast<float>(row));
            kit.Add(At(mb.Sphere(0.025f), at), buttons);
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        kit.Add(At(mb.RoundedBox({0.16f, 0.3f, 0.82f}, 0.07f), {side * 0.44f, 0.55f, 0.0f}),
                velvet);
        // Tops the arm with a roll: the box ends at 0.7 and the capsule, centred at 0.72, covers
        // that edge.
        kit.Add(mb.Capsule({side * 0.46f, 0.72f, -0.38f}, {side * 0.46f, 0.72f, 0.36f}, 0.1f),
                velvet);
    }
    MeshPart p = Cushion(mb, {0.42f, 0.34f, 0.12f}, 0.06f, 0.0f);
    p.Deform([](const glm::vec3& q) {
        // 0.044 and 0.029 are close to the squares of the pillow's half sizes 0.21 and 0.17, so
        // the bulge fades out at its edges. In the centre the depth grows 2.2 times, from 0.06 to
        // 0.132 a side. The max stops a slightly negative product from thinning the rim.
        const float bulge = (1.0f - q.x * q.x / 0.044f) * (1.0f - q.y * q.y / 0.029f);
        return glm::vec3(q.x, q.y, q.z * (1.0f + 1.2f * std::max(0.0f, bulge)));
    });
    // Tilt and roll happen about the pillow's own centre, before it is moved onto the seat.
    p.Rotate(glm::radians(-15.0f), kX).Rotate(0.15f, kZ).Translate({0.1f, 0.7f, 0.16f});
    kit.Add(p, pillow);
}

void Sofa(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int fabric = kit.Surface("mustard fabric", Hex(0xF2B43C), 0.35f);
    const int wood = kit.Surface("oak legs", Hex(0x8C5A32), 0.7f, 0.0f, "wood", Hex(0x64391C), 4);
    const int pink =
        kit.Surface("pink pillow", Hex(0xFF8FB1), 0.4f, 0.0f, "dots", Hex(0xFFFFFF), 5);
    const int teal =
        kit.Surface("teal pillow", Hex(0x2FA39B), 0.4f, 0.0f, "stripes", Hex(0xBFEDE8), 5);

    for (float x : {-0.88f, 0.88f}) {
        for (float z : {-0.3f, 0.3f}) {
            Leg(kit, {x, 0.0f, z}, 0.16f, wood);
        }
    }
    kit.Add(At(mb.RoundedBox({2.0f, 0.22f, 0.84f}, 0.08f), {0.0f, 0.26f, 0.0f}), fabric);
    for (int i = 0; i < 3; ++i) {
        // Seats are 0.55 apart and 0.54 wide, which leaves a 0.01 seam between neighbours.
        const float x = -0.55f + 0.55f * static_cast<float>(i);
        kit.Add(At(Cushion(mb, {0.54f, 0.14f, 0.72f}, 0.06f, 0.25f), {x, 0.43f, -0.04f}), fabric);
        MeshPart back = Cushion(mb, {0.54f, 0.5f, 0.18f}, 0.08f, 0.0f);
        back.Rotate(glm::radians(-10.0f), kX).Translate({x, 0.74f, 0.24f});
        kit.Add(back, fabric);
    }
    // A full-width panel behind the three back cushions; it closes the seams between them as seen
    // from the front.
    kit.Add(At(mb.RoundedBox({2.0f, 0.62f, 0.16f}, 0.07f), {0.0f, 0.62f, 0.36f}), fabric);
    for (float side : {-1.0f, 1.0f}) {
        kit.Add(At(mb.RoundedBox({0.18f, 0.3f, 0.82f}, 0.07f), {side * 0.92f, 0.5f, 0.0f}), fabric);
        kit.Add(mb.Capsule({side * 0.94f, 0.66f, -0.36f}, {side * 0.94f, 0.66f, 0.36f}, 0.11f),
                fabric);
    }
    // Each tuple carries position, surface slot and roll, so the two pillows differ in fabric and
    // lean opposite ways.
    for (const auto& [x, slot, tilt] :
         {std::tuple{-0.62f, pink, 0.2f}, std::tuple{0.64f, teal, -0.2f}}) {
        MeshPart p = Cushion(mb, {0.38f, 0.34f, 0.12f}, 0.06f, 0.0f);
        p.Rotate(glm::radians(-15.0f), kX).Rotate(tilt, kZ).Translate({x, 0.7f, 0.1f});
        kit.Add(p, slot);
    }
}

void PottedPlant(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int clay = kit.Surface("terracotta", Hex(0xDE7B4E), 0.35f);
    const int band =
        kit.Surface("painted band", Hex(0xFFF1DA), 0.5f, 0.0f, "dots", Hex(0x3FA7D6), 18);
    const int soil = kit.Surface("soil", Hex(0x5A3A26), 0.1f);
    const int bark =
        kit.Surface("palm trunk", Hex(0x9C7048), 0.3f, 0.0f, "stripes", Hex(0x7A5232), 12);
    const int leaf = kit.Surface("palm fronds", Hex(0x45B052), 0.55f);

    // The profile goes up the outside, over the rim and down to 0.52, where it returns to the
    // axis. The pot is therefore solid below a 0.06 deep mouth, not hollow.
    kit.Add(mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                              {{0.24f, 0.0f}, 0.03f},
                              {{0.32f, 0.46f}, 0.0f},
                              {{0.37f, 0.47f}, 0.02f},
                              {{0.37f, 0.58f}, 0.02f},
                              {{0.33f, 0.58f}, 0.0f},
                              {{0.3f, 0.52f}, 0.0f},
                              {{0.0f, 0.52f}, 0.0f}})),
            clay);
    kit.Add(mb.Lathe(Rounded({{{0.0f, 0.465f}, 0.0f},
                              {{0.375f, 0.465f}, 0.0f},
                              {{0.375f, 0.585f}, 0.0f},
                              {{0.0f, 0.585f}, 0.0f}}),
                     LatheOptions{0, 40.0f, false, false}),
            band);
    // The soil's edge at 0.31 runs slightly into the pot's inner wall, and its top at 0.57 stays
    // below the rim at 0.58.
    MeshPart dirt = mb.Ellipsoid({0.31f, 0.04f, 0.31f});
    dirt.Translate({0.0f, 0.53f, 0.0f});
    kit.Add(dirt, soil);
    // Top of the trunk and the point from which the fronds grow; both use this value, so they stay
    // joined.
    const glm::vec3 crown(0.04f, 1.2f, 0.0f);
    kit.Add(mb.Tube(Shapes::Spline(Curve3{{0.0f, 0.5f, 0.0f}, {0.05f, 0.85f, 0.0f}, crown}),
                    [](float t) {
                        // t runs along the trunk. The radius falls from 0.06 to 0.045, and the
                        // sine adds ridges of up to 12%, nearly 13 of them over the length.
                        return (0.06f - 0.015f * t) *
                               (1.0f + 0.12f * std::abs(std::sin(t * 40.0f)));
                    }),
            bark);
    for (int i = 0; i < 8; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 8.0f + 0.3f;
        // Even fronds are shorter and start steeper, odd ones are longer and flatter, which gives
        // two layers of leaves.
        const float lift = (i % 2 == 0) ? 0.5f : 0.15f;
        const float length = (i % 2 == 0) ? 0.55f : 0.62f;
        MeshPart frond = mb.Extrude(Shapes::Leaf(length, 0.2f, 48), 0.02f, 0.008f,
                                    glm::vec2(0.0f, length * 0.4f));
        // Lay the leaf flat along +z, droop it, then turn it about the trunk.
        frond.Rotate(kPi * 0.5f, kX);
        // Height follows lift * t minus a squared droop, so a frond rises and then falls. At the
        // tip an even one ends 0.5 - 0.4125 = 0.0875 above the crown, an odd one 0.315 below it.
        // It measures along z, so it must run after the leaf is laid flat and before it is turned.
        frond.Deform([lift, length](const glm::vec3& p) {
            const float t = p.z / length;
            return glm::vec3(p.x, p.y + lift * t - 0.75f * t * t * length, p.z);
        });
        frond.Rotate(-a, kY).Translate(crown);
        kit.Add(frond, leaf);
    }
}

void FloorLamp(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    const int brass = kit.Surface("brushed brass", Hex(0xE2B04F), 0.8f, 1.0f);
    const int shade =
        kit.Surface("pleated shade", Hex(0xFFE9C6), 0.3f, 0.0f, "bands", Hex(0xF6D8AA), 40);
    const int fringe = kit.Surface("fringe", Hex(0xF28C6B), 0.4f);
    const int bulb = kit.Surface("bulb", Hex(0xFFF6D0), 0.9f);
    const int base =
        kit.Surface("marble base", Hex(0x34495E), 0.85f, 0.0f, "marble", Hex(0x8EA3B8), 3);

    kit.Add(mb.Lathe(Rounded({{{0.0f, 0.0f}, 0.0f},
                              {{0.3f, 0.0f}, 0.03f},
                              {{0.3f, 0.05f}, 0.05f},
                              {{0.12f, 0.14f}, 0.05f},
                              {{0.05f, 0.16f}, 0.0f},
                              {{0.0f, 0.16f}, 0.0f}})),
            base);
    // The pole starts at 0.1, inside the base that reaches 0.16, and ends at 1.3, where the three
    // shade arms begin.
    kit.Add(At(mb.Cylinder(0.028f, 1.2f, 0.0f), {0.0f, 0.1f, 0.0f}), brass);
    kit.Add(At(mb.Torus(0.04f, 0.018f), {0.0f, 0.6f, 0.0f}), brass);
    kit.Add(At(mb.Sphere(0.075f), {0.0f, 1.22f, 0.0f}), bulb);
    // An open drum shade with a wall thickness.
    kit.Add(mb.Lathe(Rounded({{{0.34f, 1.0f}, 0.0f},
                              {{0.25f, 1.42f}, 0.0f},
                              {{0.235f, 1.42f}, 0.0f},
                              {{0.325f, 1.0f}, 0.0f},
                              {{0.34f, 1.0f}, 0.0f}}),
                     LatheOptions{0, 40.0f, false, false}),
            shade);
    // These two rings lie over the shade's bottom and top edges, near the middle of its wall, and
    // hide the cut.
    kit.Add(At(mb.Torus(0.335f, 0.014f), {0.0f, 1.0f, 0.0f}), brass);
    kit.Add(At(mb.Torus(0.245f, 0.012f), {0.0f, 1.42f, 0.0f}), brass);
    for (int i = 0; i < 30; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 30.0f;
        // Beads hang every 12 degrees on the bottom ring's radius. Their tops at 0.995 overlap the
        // ring, which reaches down to 0.986.
        kit.Add(At(mb.Ellipsoid({0.018f, 0.035f, 0.018f}),
                   {0.335f * std::cos(a), 0.96f, 0.335f * std::sin(a)}),
                fringe);
    }
    for (int i = 0; i < 3; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 3.0f;
        // The arms end at radius 0.24 and height 1.41, within the thickness of the top ring, so
        // the shade is visibly held up.
        kit.Add(mb.Capsule({0.0f, 1.3f, 0.0f}, {0.24f * std::cos(a), 1.41f, 0.24f * std::sin(a)},
                           0.008f),
                brass);
    }
    kit.Add(At(mb.Sphere(0.04f), {0.0f, 1.47f, 0.0f}), brass);
}

void Painting(ItemKit& kit) {
    const MeshBuilder& mb = kit.mesh;
    // The landscape pattern supplies the picture's colours itself, so the white given here does
    // not tint it.
    const int canvas = kit.Surface("painted canvas", Hex(0xFFFFFF), 0.4f, 0.0f, "landscape");
    const int frame = kit.Surface("gilded frame", Hex(0xE9B548), 0.85f, 1.0f);
    const int wood = kit.Surface("easel wood", Hex(0xB07A4A), 0.5f, 0.0f, "wood", Hex(0x855530), 4);

    const glm::vec3 center(0.0f, 1.0f, -0.06f);
    const glm::vec2 size(0.86f, 0.64f);
    MeshPart picture = mb.RoundedBox({size.x, size.y, 0.03f}, 0.01f);
    // The frame below repeats this tilt of -0.12 and this centre; they must change together or the
    // picture leaves its frame.
    picture.Rotate(-0.12f, kX).Translate(center);
    kit.Add(picture, canvas);
    Curve3 rim;
    // The path runs 0.025 outside the canvas on each side. With a tube radius of 0.045 the inner
    // ring still overlaps the canvas edge by 0.02.
    const Curve2 outline = Shapes::RoundedRect(size + glm::vec2(0.05f), 0.04f, 6);
    for (const glm::vec2& p : outline) {
        rim.push_back({p.x, p.y, 0.0f});
    }
    TubeOptions loop;
    loop.closed = true;
    for (const auto& [grow, thick] : {std::pair{0.0f, 0.045f}, std::pair{0.06f, 0.03f}}) {
        MeshPart ring = mb.Tube(rim, thick, loop);
        // Dividing by the picture's size gives an even border although width and height differ:
        // the outer ring grows by about 0.127 across and 0.129 upwards, some 0.064 a side.
        ring.Scale({1.0f + grow / size.x * 2.0f, 1.0f + grow / size.y * 2.0f, 1.0f});
        ring.Rotate(-0.12f, kX).Translate(center + glm::vec3(0.0f, 0.0f, -0.005f));
        kit.Add(ring, frame);
    }
    // The easel: two front legs, a back leg and a ledge.
    for (float side : {-1.0f, 1.0f}) {
        // The front legs lean together and back as they rise, and the rear leg comes forward to
        // meet them near the top, forming a tripod.
        kit.Add(mb.Capsule({side * 0.4f, 0.02f, -0.2f}, {side * 0.12f, 1.55f, 0.0f}, 0.028f), wood);
    }
    kit.Add(mb.Capsule({0.0f, 0.02f, 0.55f}, {0.0f, 1.45f, 0.03f}, 0.026f), wood);
    kit.Add(At(mb.RoundedBox({0.8f, 0.05f, 0.1f}, 0.02f), {0.0f, 0.62f, -0.11f}), wood);
    // At this height the legs stand at about x = 0.33, so the bar's rounded ends just reach into
    // them.
    kit.Add(mb.Capsule({-0.3f, 0.4f, -0.14f}, {0.3f, 0.4f, -0.14f}, 0.018f), wood);
}

}  // namespace Content::Recipes
