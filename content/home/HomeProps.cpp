/*
 * Builds the cabinets and furniture of the home rooms out of simple solids and hands them out as
 * shared models. Each builder registers its surfaces with an ItemKit, adds parts tagged with the
 * surface numbers it got back, and passes the kit to Finish, which makes one mesh and a material
 * for each surface. Cabinet and Furniture build a model on its first request and keep it in a
 * static map that is never emptied, so the references they return stay valid as more models are
 * added. Add then puts such a model into the scene, and objects made from the same model use the
 * same mesh and materials.
 */
#include "content/home/HomeProps.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "content/items/ItemKit.h"
#include "content/items/ItemLooks.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"

namespace Content::HomeProps {

// The materials are pushed in the order of the built surfaces, so that each one keeps the index of
// its surface. The numbers in glow are the ones kit.Surface returned, and they are compared with
// that same index, so the two numberings have to agree.
Model Finish(ItemKit& kit, const std::string& name, const std::vector<int>& glow) {
    ItemModel built = kit.Build(name);
    Model model;
    model.mesh = built.mesh;
    // Furniture is only drawn: its vertices live on the device once uploaded.
    model.mesh->SetReadable(false);
    for (std::size_t i = 0; i < built.surfaces.size(); ++i) {
        const ItemSurface& surface = built.surfaces[i];
        bool unlit = false;
        // A number in glow that matches no surface index is ignored without an error.
        for (int g : glow) {
            unlit = unlit || static_cast<std::size_t>(g) == i;
        }
        // Stays null for a surface without a pattern, which is then drawn in its plain colour.
        std::shared_ptr<Engine::Texture> pattern;
        if (!surface.pattern.empty()) {
            pattern = BakeSurfaceTexture(surface);
        }
        // An unlit material takes over only the colour, name and pattern of the surface. The other
        // surface settings matter only on the lit path through MakeLookMaterial.
        if (unlit) {
            auto material =
                std::make_shared<Engine::Material>(Engine::MaterialKind::Unlit, surface.baseColor);
            material->name = surface.name;
            material->texture = pattern;
            model.materials.push_back(material);
        } else {
            model.materials.push_back(
                MakeLookMaterial(surface, ItemLook::Clean, std::move(pattern), name));
        }
    }
    return model;
}

namespace {

constexpr float kPi = 3.14159265f;
const glm::vec3 kX{1.0f, 0.0f, 0.0f};
const glm::vec3 kY{0.0f, 1.0f, 0.0f};
// Furniture is never washed or painted, so its flat faces are left whole.
constexpr FlatSpans kFlat = FlatSpans::Whole;

// Takes the part by value, so a part passed in by name, such as the cabinet's crest, is left
// unmoved at the caller.
MeshPart At(MeshPart part, glm::vec3 where) {
    part.Translate(where);
    return part;
}

// Lays out the body and the slot anchors from the same row height, so the anchors stay on the
// shelf boards whatever the number of slots. Changing a size here without the matching anchor
// formula would make items float or sink.
CabinetModel BuildCabinet(int slots) {
    constexpr int kColumns = 3;
    // Rounds up, so a partly filled row still gets its shelf: 10 slots give (10 + 2) / 3 = 4 rows,
    // and 12 slots give 4 as well.
    const int rows = (slots + kColumns - 1) / kColumns;
    // Up to four rows the cabinet grows with them; bought rows past four share its height.
    constexpr int kTallestRows = 4;
    // With up to four rows each is 1.28 high. Five rows share 4 * 1.28 = 5.12, which makes 1.024
    // each. The lower bound of 1 on the divisor keeps zero slots from dividing by zero.
    const float width = 4.2f, depth = 1.2f, wall = 0.14f, floorY = 0.45f;
    const float rowHeight = 1.28f * static_cast<float>(std::min(rows, kTallestRows)) /
                            static_cast<float>(std::max(rows, 1));
    // Four rows give 0.45 + 5.12 + 0.14 = 5.71, and any larger number of rows comes to the same
    // height.
    const float height = floorY + rowHeight * static_cast<float>(rows) + wall;
    ItemKit kit(0.1f, kFlat);
    // A reference into the kit, so it must not be used after the kit is gone.
    const MeshBuilder& mb = kit.mesh;
    const int frame = kit.Surface("cabinet frame", Hex(0xFFF6EA), 0.7f);
    const int back =
        kit.Surface("cabinet back", Hex(0xA8DCEB), 0.35f, 0.0f, "stripes", Hex(0xC3E8F2), 16);
    const int shelf = kit.Surface("shelves", Hex(0xE0AE72), 0.55f, 0.0f, "wood", Hex(0xBF8A50), 3);
    const int brass = kit.Surface("brass", Hex(0xF3C25A), 0.85f, 1.0f);
    kit.Add(At(mb.RoundedBox({width, wall, depth}, 0.05f), {0.0f, height - wall * 0.5f, 0.0f}),
            frame);
    // A crown moulding and a rounded pediment on top.
    kit.Add(At(mb.RoundedBox({width + 0.2f, 0.14f, depth + 0.12f}, 0.06f),
               {0.0f, height + 0.03f, 0.0f}),
            frame);
    MeshPart crest = mb.Extrude(Shapes::RoundedRect({1.6f, 0.6f}, 0.28f), 0.16f, 0.05f);
    kit.Add(At(crest, {0.0f, height + 0.3f, 0.35f}), frame);
    kit.Add(At(mb.Sphere(0.12f), {0.0f, height + 0.42f, 0.24f}), brass);
    // The plinth spans y from 0.13 to 0.45, so its top meets floorY and its underside is level
    // with the bottom of the side walls. The brass feet fill the gap down to the floor.
    kit.Add(At(mb.RoundedBox({width, 0.32f, depth}, 0.06f), {0.0f, 0.29f, 0.0f}), frame);
    for (float side : {-1.0f, 1.0f}) {
        kit.Add(At(mb.RoundedBox({wall, height - 0.13f, depth}, 0.05f),
                   {side * (width - wall) * 0.5f, 0.13f + (height - 0.13f) * 0.5f, 0.0f}),
                frame);
        for (float z : {-0.42f, 0.42f}) {
            kit.Add(At(mb.Sphere(0.11f), {side * (width * 0.5f - 0.22f), 0.1f, z}), brass);
        }
    }
    // The front faces -z, so the back panel goes near +depth / 2. It fills the space from floorY
    // up to the underside of the top board.
    kit.Add(At(mb.RoundedBox({width - 2.0f * wall, height - floorY - wall, 0.06f}, 0.02f),
               {0.0f, floorY + (height - floorY - wall) * 0.5f, depth * 0.5f - 0.05f}),
            back);
    // Row 0 is the lowest board here, whereas the slots below count their rows from the top.
    for (int r = 0; r < rows; ++r) {
        kit.Add(At(mb.RoundedBox({width - 2.0f * wall, 0.1f, depth - 0.1f}, 0.03f),
                   {0.0f, floorY + rowHeight * static_cast<float>(r), 0.0f}),
                shelf);
    }
    CabinetModel cabinet;
    const float slotWidth = (width - 2.0f * wall) / static_cast<float>(kColumns);
    for (int index = 0; index < slots; ++index) {
        const int r = index / kColumns;
        // Only the last row can be short. With 10 slots, row 3 holds min(3, 10 - 9) = 1 item,
        // which lands at x = 0; with 11 slots it holds two, at half a slot width either side of
        // the centre.
        const int inRow = std::min(kColumns, slots - r * kColumns);
        const int c = index % kColumns;
        // Rows fill from the top; a short row is centred.
        const float x = (static_cast<float>(c) - static_cast<float>(inRow - 1) * 0.5f) * slotWidth;
        // The 0.05 is half the thickness of a shelf board, so the anchor lies on its upper face.
        // With four rows, slot 0 is at 0.5 + 3 * 1.28 = 4.34 and the bottom row is at 0.5.
        const float y = floorY + 0.05f + rowHeight * static_cast<float>(rows - 1 - r);
        cabinet.slots.emplace_back(x, y, -0.05f);
    }
    // Smaller than the distance between slots, which leaves a gap around items that fill their
    // place. The height follows rowHeight, so the places get lower once there are more than four
    // rows.
    cabinet.slotSize = {slotWidth * 0.82f, rowHeight * 0.8f, depth * 0.7f};
    cabinet.width = width;
    cabinet.height = height;
    cabinet.body = Finish(kit, "cabinet " + std::to_string(slots));
    return cabinet;
}

Model NoelTree() {
    ItemKit kit(0.12f, kFlat);
    const MeshBuilder& mb = kit.mesh;
    const int needles = kit.Surface("fir", Hex(0x2F9E5B), 0.35f, 0.0f, "dots", Hex(0x3DB56C), 10);
    const int trunk = kit.Surface("trunk", Hex(0x8A5A3A), 0.3f);
    const int pot = kit.Surface("pot", Hex(0xD8403F), 0.6f, 0.0f, "bands", Hex(0xF6E7D2), 4);
    const int gold = kit.Surface("gold", Hex(0xFFD34D), 0.9f, 1.0f);
    const int red = kit.Surface("bauble red", Hex(0xF0485A), 0.9f, 0.2f);
    const int bulb = kit.Surface("bulbs", Hex(0xFFF1A8), 1.0f);
    kit.Add(mb.Cylinder(0.75f, 0.8f, 0.1f), pot);
    kit.Add(At(mb.Cylinder(0.22f, 0.6f), {0.0f, 0.7f, 0.0f}), trunk);
    // Each entry holds the wide radius, the height at which the cone is placed and the cone's own
    // height. The steps of 1.0 and 0.9 between tiers are less than the height of the cone below,
    // so the tiers overlap and hide the trunk between them.
    const float tiers[][3] = {{1.7f, 1.2f, 1.7f}, {1.35f, 2.2f, 1.5f}, {0.95f, 3.1f, 1.35f}};
    for (const auto& tier : tiers) {
        kit.Add(At(mb.Cone(tier[0], 0.08f, tier[2], 0.12f), {0.0f, tier[1], 0.0f}), needles);
    }
    kit.Add(At(mb.Extrude(Shapes::Star(5, 0.42f, 0.19f, 0.04f), 0.16f, 0.05f), {0.0f, 4.6f, 0.0f}),
            gold);
    // Baubles and little lights around the tiers.
    for (int i = 0; i < 18; ++i) {
        const float t = static_cast<float>(i) / 18.0f;
        // Height and radius change together, so the baubles follow the narrowing tree: the first
        // is at y 1.45 with radius 1.55, the last (t = 17/18) at about y 3.81 with radius 0.46.
        const float y = 1.45f + t * 2.5f;
        const float radius = 1.55f - t * 1.15f;
        // A step of 2.4 radians is about 137.5 degrees, close to the golden angle, so neighbours
        // in the sequence do not line up in columns.
        const float angle = static_cast<float>(i) * 2.4f;
        const glm::vec3 p(radius * std::sin(angle), y, -radius * std::cos(angle));
        // The remainder of i by 3 picks the kind: 0 is a large red bauble, 1 a small gold one, 2 a
        // small bulb. Only the bulbs are listed as glowing below.
        kit.Add(At(mb.Sphere(i % 3 == 0 ? 0.16f : 0.1f), p),
                i % 3 == 0 ? red : (i % 3 == 1 ? gold : bulb));
    }
    return Finish(kit, "noel tree", {bulb});
}

Model Fireplace() {
    ItemKit kit(0.12f, kFlat);
    const MeshBuilder& mb = kit.mesh;
    const int brick = kit.Surface("brick", Hex(0xC8584A), 0.3f, 0.0f, "checker", Hex(0xB34A3E), 10);
    const int mantel = kit.Surface("mantel", Hex(0xFFF4E4), 0.6f);
    const int soot = kit.Surface("hearth", Hex(0x3A2A2E), 0.2f);
    const int fire = kit.Surface("fire", Hex(0xFFB347), 1.0f);
    const int flame = kit.Surface("flame", Hex(0xFFE38A), 1.0f);
    const int sock = kit.Surface("stocking", Hex(0xE8414F), 0.4f, 0.0f, "bands", Hex(0xFFFFFF), 3);
    kit.Add(At(mb.RoundedBox({3.2f, 2.6f, 0.8f}, 0.08f), {0.0f, 1.3f, 0.0f}), brick);
    kit.Add(At(mb.RoundedBox({3.6f, 0.22f, 1.05f}, 0.08f), {0.0f, 2.7f, -0.05f}), mantel);
    // The front of the hearth is at z = -0.45, just ahead of the brick at -0.4. Fire and flame are
    // set further forward again, because anything behind the brick face would be hidden.
    kit.Add(At(mb.RoundedBox({1.8f, 1.4f, 0.3f}, 0.2f), {0.0f, 0.85f, -0.3f}), soot);
    kit.Add(At(mb.Ellipsoid({0.55f, 0.35f, 0.12f}), {0.0f, 0.45f, -0.47f}), fire);
    kit.Add(At(mb.Ellipsoid({0.3f, 0.5f, 0.1f}), {0.0f, 0.7f, -0.52f}), flame);
    for (float x : {-1.0f, 0.0f, 1.0f}) {
        kit.Add(At(mb.RoundedBox({0.32f, 0.62f, 0.14f}, 0.1f), {x, 2.3f, -0.62f}), sock);
        // A second box, lower and shifted 0.1 sideways, forms the foot of the stocking.
        kit.Add(At(mb.RoundedBox({0.44f, 0.2f, 0.14f}, 0.08f), {x + 0.1f, 2.05f, -0.62f}), sock);
    }
    return Finish(kit, "fireplace", {fire, flame});
}

Model Presents() {
    ItemKit kit(0.08f, kFlat);
    const MeshBuilder& mb = kit.mesh;
    const int blue = kit.Surface("gift blue", Hex(0x5DA9F0), 0.6f, 0.0f, "dots", Hex(0xFFFFFF), 5);
    const int pink =
        kit.Surface("gift pink", Hex(0xFF8FB8), 0.6f, 0.0f, "stripes", Hex(0xFFE0EC), 5);
    const int gold = kit.Surface("ribbon", Hex(0xFFD34D), 0.8f, 0.6f);
    kit.Add(At(mb.RoundedBox({0.8f, 0.6f, 0.8f}, 0.05f), {-0.5f, 0.3f, 0.0f}), blue);
    kit.Add(At(mb.RoundedBox({0.6f, 0.8f, 0.6f}, 0.05f), {0.45f, 0.4f, -0.2f}), pink);
    // Each ribbon is a band around its box, 0.02 larger in two directions. It therefore stands out
    // by 0.01 on each side; at equal size the faces would coincide and flicker.
    kit.Add(At(mb.RoundedBox({0.12f, 0.62f, 0.82f}, 0.02f), {-0.5f, 0.3f, 0.0f}), gold);
    kit.Add(At(mb.RoundedBox({0.62f, 0.82f, 0.12f}, 0.02f), {0.45f, 0.4f, -0.2f}), gold);
    return Finish(kit, "presents");
}

// A window: a frame, the glass (a glowing view) and a sill; `night` shows a snowy evening.
Model Window(bool night) {
    ItemKit kit(0.12f, kFlat);
    const MeshBuilder& mb = kit.mesh;
    const int frame = kit.Surface("window frame", Hex(0xFFFFFF), 0.6f);
    // Both variants put their pane into the same index, so the call to Finish makes it glow in
    // either case.
    const int view =
        night ? kit.Surface("night", Hex(0x5B6FC4), 1.0f, 0.0f, "sparkle", Hex(0xFFFFFF), 6)
              : kit.Surface("sky", Hex(0xA6DDFB), 1.0f, 0.0f, "dots", Hex(0xE9F7FF), 2);
    const float w = 2.6f, h = 3.0f;
    // The model is centred on its origin instead of standing on y = 0, so it is placed by the
    // middle of the glass. The pane sits slightly behind the bars, which would otherwise be buried
    // in it.
    kit.Add(At(mb.RoundedBox({w, h, 0.05f}, 0.01f), {0.0f, 0.0f, 0.02f}), view);
    // Each pass adds one upright and one crosspiece, using the sign first for x and then for y.
    for (float side : {-1.0f, 1.0f}) {
        kit.Add(At(mb.RoundedBox({0.16f, h + 0.16f, 0.14f}, 0.04f), {side * w * 0.5f, 0.0f, 0.0f}),
                frame);
        kit.Add(At(mb.RoundedBox({w + 0.16f, 0.16f, 0.14f}, 0.04f), {0.0f, side * h * 0.5f, 0.0f}),
                frame);
    }
    kit.Add(At(mb.RoundedBox({0.1f, h, 0.1f}, 0.03f), {0.0f, 0.0f, -0.01f}), frame);
    kit.Add(At(mb.RoundedBox({w, 0.1f, 0.1f}, 0.03f), {0.0f, 0.2f, -0.01f}), frame);
    kit.Add(At(mb.RoundedBox({w + 0.5f, 0.14f, 0.42f}, 0.05f), {0.0f, -h * 0.5f - 0.08f, -0.16f}),
            frame);
    return Finish(kit, night ? "snow window" : "sky window", {view});
}

Model Rug(bool round, glm::vec3 base, glm::vec3 ink, const char* pattern) {
    ItemKit kit(0.25f, kFlat);
    const int cloth = kit.Surface("rug", base, 0.15f, 0.0f, pattern, ink, 4);
    const Curve2 outline = round ? Shapes::Circle(2.2f) : Shapes::RoundedRect({6.0f, 3.6f}, 0.6f);
    MeshPart rug = kit.mesh.Extrude(outline, 0.05f, 0.02f);
    // The outline is extruded upright, so a quarter turn about x lays it flat. The lift of 0.025
    // is half the thickness, which brings the underside to the floor.
    rug.Rotate(kPi * 0.5f, kX).Translate({0.0f, 0.025f, 0.0f});
    kit.Add(rug, cloth);
    return Finish(kit, "rug");
}

// The origin is on the line the garland hangs from, with the swags below it, so the caller gives
// the hanging height and not a floor position.
Model Garland() {
    ItemKit kit(0.12f, kFlat);
    const MeshBuilder& mb = kit.mesh;
    const int fir = kit.Surface("garland", Hex(0x2F9E5B), 0.3f, 0.0f, "dots", Hex(0x49C07A), 8);
    const int bulb = kit.Surface("garland lights", Hex(0xFFE98A), 1.0f);
    const int bow = kit.Surface("bow", Hex(0xE8414F), 0.6f);
    Curve3 path;
    for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 24.0f;
        // The squared sine is zero at every sixth of the length, which gives six swags, each 3
        // units wide and 0.55 deep. With 24 steps there are four to a swag, so the path has points
        // exactly at the hanging points and at the lowest points.
        path.emplace_back(-9.0f + 18.0f * t,
                          -0.55f * std::sin(t * kPi * 6.0f) * std::sin(t * kPi * 6.0f), 0.0f);
    }
    kit.Add(mb.Tube(Shapes::Spline(path, 4), 0.16f), fir);
    for (int i = 0; i < 19; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / 19.0f;
        // Repeats the sag formula of the path and hangs the light 0.15 lower. The two formulas
        // must be changed together, or the lights come away from the garland.
        const float y = -0.55f * std::sin(t * kPi * 6.0f) * std::sin(t * kPi * 6.0f) - 0.15f;
        kit.Add(At(mb.Sphere(0.09f), {-9.0f + 18.0f * t, y, -0.14f}), bulb);
    }
    for (int i = 0; i <= 3; ++i) {
        // Bows stand at x = -9, -3, 3 and 9, where the sag is zero, so they cover every second
        // hanging point.
        kit.Add(At(mb.Ellipsoid({0.3f, 0.18f, 0.1f}),
                   {-9.0f + 6.0f * static_cast<float>(i), 0.05f, -0.18f}),
                bow);
    }
    return Finish(kit, "garland", {bulb});
}

Model PendantLamp() {
    ItemKit kit(0.06f, kFlat);
    const MeshBuilder& mb = kit.mesh;
    const int cord = kit.Surface("cord", Hex(0x4A4E69), 0.4f);
    const int shade = kit.Surface("shade", Hex(0xFFC8A8), 0.7f);
    const int bulb = kit.Surface("bulb", Hex(0xFFF6D8), 1.0f);
    // The origin is at the lower end of the cord, which runs 2 units upwards, while the shade
    // starts below it. The caller therefore gives the height of the lamp and not that of the
    // ceiling.
    kit.Add(At(mb.Cylinder(0.025f, 2.0f), {0.0f, 0.0f, 0.0f}), cord);
    MeshPart cone = mb.Cone(0.6f, 0.18f, 0.5f, 0.04f);
    kit.Add(At(cone, {0.0f, -0.45f, 0.0f}), shade);
    kit.Add(At(mb.Sphere(0.17f), {0.0f, -0.45f, 0.0f}), bulb);
    return Finish(kit, "pendant lamp", {bulb});
}

Model Sideboard() {
    ItemKit kit(0.1f, kFlat);
    const MeshBuilder& mb = kit.mesh;
    const int body = kit.Surface("sideboard", Hex(0xF7F2EA), 0.6f);
    const int wood = kit.Surface("oak", Hex(0xE2B887), 0.5f, 0.0f, "wood", Hex(0xC99A64), 3);
    const int knob = kit.Surface("knob", Hex(0x4A4E69), 0.7f, 0.5f);
    kit.Add(At(mb.RoundedBox({3.0f, 1.1f, 1.0f}, 0.1f), {0.0f, 0.75f, 0.0f}), body);
    kit.Add(At(mb.RoundedBox({3.1f, 0.1f, 1.05f}, 0.04f), {0.0f, 1.34f, 0.0f}), wood);
    for (float x : {-1.1f, 1.1f}) {
        // The legs reach up to 0.3 and the body starts at 0.2, so they run into it and leave no
        // gap.
        kit.Add(At(mb.Cylinder(0.06f, 0.3f), {x, 0.0f, 0.0f}), wood);
    }
    for (float x : {-0.75f, 0.0f, 0.75f}) {
        // The doors are centred on the front face at z = -0.5, so half of their thickness shows.
        // The knobs sit further forward to clear them.
        kit.Add(At(mb.RoundedBox({0.68f, 0.9f, 0.05f}, 0.03f), {x, 0.75f, -0.5f}), wood);
        kit.Add(At(mb.Sphere(0.05f), {x, 0.95f, -0.55f}), knob);
    }
    return Finish(kit, "sideboard");
}

Model ShelfPlant() {
    ItemKit kit(0.06f, kFlat);
    const MeshBuilder& mb = kit.mesh;
    const int pot = kit.Surface("pot", Hex(0xFFB4A2), 0.5f);
    const int leaf = kit.Surface("leaves", Hex(0x5CC98A), 0.4f);
    kit.Add(mb.Cone(0.32f, 0.42f, 0.55f, 0.05f), pot);
    for (int i = 0; i < 7; ++i) {
        MeshPart l = mb.Extrude(Shapes::Leaf(0.8f, 0.32f), 0.04f, 0.015f);
        // Seven steps of 0.9 radians make 6.3, almost exactly one full turn, so the leaves are
        // spread evenly around the pot.
        const float a = static_cast<float>(i) * 0.9f;
        // The leaf leans over first and is then turned about the vertical axis. In the reverse
        // order all the leaves would tip towards the same side. The lean cycles through 0.5, 0.62
        // and 0.74 radians to vary the shape.
        l.Rotate(0.5f + 0.12f * static_cast<float>(i % 3), glm::vec3(0.0f, 0.0f, 1.0f))
            .Rotate(a, kY)
            .Translate({0.0f, 0.5f, 0.0f});
        kit.Add(l, leaf);
    }
    return Finish(kit, "shelf plant");
}

Model Stool() {
    ItemKit kit(0.08f, kFlat);
    const MeshBuilder& mb = kit.mesh;
    const int seat = kit.Surface("cushion", Hex(0xFFD166), 0.4f);
    const int leg = kit.Surface("legs", Hex(0xE2B887), 0.5f, 0.0f, "wood", Hex(0xC99A64), 3);
    kit.Add(At(mb.Cylinder(0.55f, 0.3f, 0.12f), {0.0f, 0.75f, 0.0f}), seat);
    for (int i = 0; i < 3; ++i) {
        // 2.0944 is a third of a full turn. The legs splay outwards from radius 0.2 at the top to
        // 0.38 at the floor, and their upper ends at 0.8 lie inside the seat, which starts at
        // 0.75.
        const float a = static_cast<float>(i) * 2.0944f;
        kit.Add(mb.Capsule({0.38f * std::sin(a), 0.0f, 0.38f * std::cos(a)},
                           {0.2f * std::sin(a), 0.8f, 0.2f * std::cos(a)}, 0.06f),
                leg);
    }
    return Finish(kit, "stool");
}

Model Padlock() {
    ItemKit kit(0.04f, kFlat);
    const MeshBuilder& mb = kit.mesh;
    const int gold = kit.Surface("lock", Hex(0xFFC93C), 0.85f, 0.9f);
    const int steel = kit.Surface("shackle", Hex(0xC9D2E3), 0.8f, 1.0f);
    const int hole = kit.Surface("keyhole", Hex(0x5A3A16), 0.3f);
    kit.Add(At(mb.RoundedBox({1.0f, 0.85f, 0.35f}, 0.14f), {0.0f, 0.42f, 0.0f}), gold);
    Curve3 shackle = Shapes::ArcPath(glm::vec3(0.0f, 0.85f, 0.0f), 0.32f, 0.0f, kPi, 16);
    // The half circle runs from the +x side to the -x side, so the point for the +x leg goes in
    // front and the other at the end; swapped, the tube would cross itself. Both points are at y =
    // 0.75, below the top of the body at about 0.845, so the shackle enters the lock.
    shackle.insert(shackle.begin(), glm::vec3(0.32f, 0.75f, 0.0f));
    shackle.emplace_back(-0.32f, 0.75f, 0.0f);
    kit.Add(mb.Tube(shackle, 0.08f), steel);
    kit.Add(At(mb.Cylinder(0.08f, 0.05f), {0.0f, 0.5f, -0.18f}).Rotate(0.0f, kX), hole);
    return Finish(kit, "padlock");
}

Model LockGlass() {
    ItemKit kit(0.3f, kFlat);
    const int glass = kit.Glass("frosted glass", Hex(0xDDE6F5), 0.78f, 0.6f);
    // Centred on its origin, so the caller places it by its middle.
    kit.Add(kit.mesh.RoundedBox({4.0f, 5.0f, 0.06f}, 0.02f), glass);
    return Finish(kit, "lock glass");
}

// The more-slots button on a cabinet's plinth: a green pill with a white plus, facing -z.
Model SlotButton() {
    ItemKit kit(0.04f, kFlat);
    const MeshBuilder& mb = kit.mesh;
    const int pill = kit.Surface("button", Hex(0x46C46A), 0.8f, 0.1f);
    const int rim = kit.Surface("button rim", Hex(0xFFF6EA), 0.7f);
    const int plus = kit.Surface("plus", Hex(0xFFFFFF), 1.0f);
    // The layers step towards -z: the rim's front is at -0.06, the pill's at -0.10 and the plus's
    // at about -0.135. Each would vanish inside the one before it without that step. The smaller
    // pill leaves a visible rim of 0.05 at the ends and 0.04 above and below.
    kit.Add(mb.RoundedBox({1.3f, 0.34f, 0.12f}, 0.15f), rim);
    kit.Add(At(mb.RoundedBox({1.2f, 0.26f, 0.12f}, 0.12f), {0.0f, 0.0f, -0.04f}), pill);
    kit.Add(At(mb.RoundedBox({0.2f, 0.06f, 0.05f}, 0.02f), {0.0f, 0.0f, -0.11f}), plus);
    kit.Add(At(mb.RoundedBox({0.06f, 0.2f, 0.05f}, 0.02f), {0.0f, 0.0f, -0.11f}), plus);
    return Finish(kit, "slot button", {plus});
}

}  // namespace

// Models are cached by slot count, so cabinets with the same number of slots share one body. A
// cabinet that gains rows asks for the model of its new count, and the old one stays unchanged for
// others.
const CabinetModel& Cabinet(int slots) {
    static std::map<int, CabinetModel> cache;
    auto found = cache.find(slots);
    if (found == cache.end()) {
        found = cache.emplace(slots, BuildCabinet(slots)).first;
    }
    return found->second;
}

// A key that is not in the chain below throws std::invalid_argument, and nothing is stored for it.
// The check for a cached model comes first, so each builder runs once per key.
const Model& Furniture(const std::string& key) {
    static std::map<std::string, Model> cache;
    auto found = cache.find(key);
    if (found != cache.end()) {
        return found->second;
    }
    Model model;
    if (key == "noel_tree") {
        model = NoelTree();
    } else if (key == "fireplace") {
        model = Fireplace();
    } else if (key == "presents") {
        model = Presents();
    } else if (key == "garland") {
        model = Garland();
    } else if (key == "snow_window") {
        model = Window(true);
    } else if (key == "sky_window") {
        model = Window(false);
    } else if (key == "noel_rug") {
        model = Rug(false, Hex(0xC94A4A), Hex(0xF6D9A8), "checker");
    } else if (key == "round_rug") {
        model = Rug(true, Hex(0xB9E3D6), Hex(0xFFFFFF), "bands");
    } else if (key == "pendant_lamp") {
        model = PendantLamp();
    } else if (key == "sideboard") {
        model = Sideboard();
    } else if (key == "shelf_plant") {
        model = ShelfPlant();
    } else if (key == "modern_stool") {
        model = Stool();
    } else if (key == "padlock") {
        model = Padlock();
    } else if (key == "lock_glass") {
        model = LockGlass();
    } else if (key == "slot_button") {
        model = SlotButton();
    } else {
        throw std::invalid_argument("HomeProps: no furniture '" + key + "'");
    }
    // Stored only after the builder has finished, so a builder that throws leaves no half-made
    // entry and the next request tries again.
    return cache.emplace(key, std::move(model)).first->second;
}

Engine::GameObject* Add(const std::string& name, const Model& model, Engine::Transform* parent,
                        glm::vec3 position, float yawDegrees, float scale) {
    // Position, yaw and scale are local to the parent. The mesh and materials are handed over as
    // shared pointers, so changing a material through one object changes the others that show the
    // same model.
    Engine::GameObject* object = Engine::GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    object->transform()->SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
    object->transform()->SetLocalScale(glm::vec3(scale));
    object->AddComponent<Engine::MeshFilter>()->SetMesh(model.mesh);
    auto* renderer = object->AddComponent<Engine::MeshRenderer>();
    renderer->SetMaterials(model.materials);
    renderer->SetContactShadow(true);
    return object;
}

}  // namespace Content::HomeProps
