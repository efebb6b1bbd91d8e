// shinebox_itempreview: renders contact sheets of the item and prop models on the CPU so their
// shapes and surfaces can be judged without the game. Development tool.
//
//   shinebox_itempreview [--out DIR] [--tile PX] [--detail N] [--only KEY] [--no-cull]
//
// Writes DIR/items.png (clean surfaces), DIR/items_dirty.png (grime blended by vertex colour,
// the +x half painted clean), DIR/props.png; with --only, DIR/<KEY>.png in four views.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Raster.h"
#include "content/items/ItemModels.h"
#include "content/props/PropModels.h"

namespace {

// The defaults below stand when a flag is absent. An empty only selects the contact sheets;
// anything else switches main to the picked models.
struct Options {
    std::string out = "build/preview";
    int tile = 240;
    int detail = 1;
    std::string only;
    bool cull = true;
};

// One captioned model. The mesh is held through a shared pointer, so copying an entry copies the
// label and surfaces but not the geometry. When a single model is picked, its label also becomes
// the file name.
struct Entry {
    std::string label;
    std::shared_ptr<Engine::Mesh> mesh;
    std::vector<Content::ItemSurface> surfaces;
};

// Works on a copy, so the mesh keeps its own colours. A vertex is repainted only when it lies
// strictly beyond the middle of the bounds: with x running from -1 to 3 the middle is 1, so a
// vertex at 1.5 is painted and one at exactly 1 keeps its grime. Colours and vertices are matched
// by index, so the mesh needs a vertex for each colour.
std::vector<glm::vec4> HalfClean(const Engine::Mesh& mesh) {
    std::vector<glm::vec4> colors = mesh.colors();
    const float mid = mesh.bounds().center.x;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (mesh.vertices()[i].x > mid) {
            colors[i] = glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
        }
    }
    return colors;
}

bool Sheet(const std::vector<Entry>& entries, const Options& o, const std::string& path,
           bool dirty) {
    // No entries means nothing to draw: success is reported and no file is written. It also keeps
    // the column count below from being zero, which the row count divides by.
    if (entries.empty()) {
        return true;
    }
    const int columns = std::min<int>(8, static_cast<int>(entries.size()));
    // Rounds up so that a partly filled last row still gets space: 17 entries in 8 columns give
    // (17 + 7) / 8 = 3 rows.
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    // Height of the caption strip above each tile. It has to enter the image height, the row
    // offset and the tile's own y alike, or captions and models would overlap.
    const int label = 22;
    Preview::Image image(columns * o.tile, rows * (o.tile + label));
    // White shows wherever no tile is drawn, which is the caption strips and the unused cells of
    // the last row.
    std::fill(image.pixels.begin(), image.pixels.end(), glm::vec3(1.0f));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int cx = static_cast<int>(i) % columns, cy = static_cast<int>(i) / columns;
        const int x0 = cx * o.tile, y0 = cy * (o.tile + label);
        Preview::View view;
        view.dirtyBlend = dirty;
        view.cull = o.cull;
        const Engine::Mesh& mesh = *entries[i].mesh;
        Preview::RenderTile(image, x0, y0 + label, o.tile, mesh, entries[i].surfaces,
                            dirty ? HalfClean(mesh) : mesh.colors(), view);
        Preview::DrawText(image, x0 + 4, y0 + 4, entries[i].label, glm::vec3(0.15f), 2);
    }
    std::printf("wrote %s\n", path.c_str());
    return image.SavePng(path);
}

// Lays four views out two by two: i % 2 is the column and i / 2 the row, so view 2 lands bottom
// left. That view shows the half-cleaned grime, and view 3 looks down from a steeper 45 degrees.
bool Views(const Entry& entry, const Options& o, const std::string& path) {
    // Small tile settings are raised here for a closer look, so the default of 240 still gives an
    // 800 by 800 picture.
    const int tile = std::max(o.tile, 400);
    Preview::Image image(tile * 2, tile * 2);
    const float yaws[4] = {30.0f, 120.0f, 210.0f, 300.0f};
    for (int i = 0; i < 4; ++i) {
        Preview::View view;
        view.yawDegrees = yaws[i];
        view.pitchDegrees = i == 3 ? 45.0f : 14.0f;
        view.cull = o.cull;
        view.dirtyBlend = i == 2;
        const Engine::Mesh& mesh = *entry.mesh;
        Preview::RenderTile(image, (i % 2) * tile, (i / 2) * tile, tile, mesh, entry.surfaces,
                            i == 2 ? HalfClean(mesh) : mesh.colors(), view);
    }
    Preview::DrawText(image, 6, 6, entry.label, glm::vec3(0.15f), 2);
    std::printf("wrote %s\n", path.c_str());
    return image.SavePng(path);
}

// One row per model for side-by-side comparison. The middle column turns the camera by 180 degrees
// from the first and is the one with the grime blended in.
bool Rows(const std::vector<Entry>& entries, const Options& o, const std::string& path) {
    const int tile = o.tile;
    Preview::Image image(tile * 3, tile * static_cast<int>(entries.size()));
    const float yaws[3] = {30.0f, 210.0f, 110.0f};
    for (std::size_t r = 0; r < entries.size(); ++r) {
        const Engine::Mesh& mesh = *entries[r].mesh;
        for (int i = 0; i < 3; ++i) {
            Preview::View view;
            view.yawDegrees = yaws[i];
            view.cull = o.cull;
            view.dirtyBlend = i == 1;
            Preview::RenderTile(image, i * tile, static_cast<int>(r) * tile, tile, mesh,
                                entries[r].surfaces, i == 1 ? HalfClean(mesh) : mesh.colors(),
                                view);
        }
        Preview::DrawText(image, 6, static_cast<int>(r) * tile + 6, entries[r].label,
                          glm::vec3(0.15f), 2);
    }
    std::printf("wrote %s\n", path.c_str());
    return image.SavePng(path);
}

// Per sub-mesh: enclosed volume and the share of triangle area whose winding agrees with the
// vertex normals (1.0 when every face points outward).
void Report(const Engine::Mesh& mesh, const std::vector<Content::ItemSurface>& surfaces) {
    const auto& p = mesh.vertices();
    const auto& n = mesh.normals();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        double volume = 0.0, agree = 0.0, total = 0.0;
        const auto& t = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            // The cross product points to the side given by the winding, and its length is twice
            // the triangle's area. The factor of two cancels in the agree / total ratio.
            const glm::vec3 face = glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
            // Signed volume of the tetrahedron between the origin and this triangle. Over a closed
            // surface the parts outside cancel, leaving the enclosed volume, negative if the
            // winding is reversed throughout. Doubles limit the rounding in that cancellation.
            volume += glm::dot(glm::dvec3(p[t[i]]),
                               glm::cross(glm::dvec3(p[t[i + 1]]), glm::dvec3(p[t[i + 2]]))) /
                      6.0;
            total += glm::length(face);
            // Only the sign matters, so the three normals are summed without averaging. A triangle
            // of no area adds nothing to either sum.
            if (glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) > 0.0f) {
                agree += glm::length(face);
            }
        }
        // A sub-mesh without a matching surface is listed as "?", and one with no area reports a
        // winding of 0 instead of dividing by zero.
        std::printf("  %-20s volume %8.4f  winding %.4f  %zu triangles\n",
                    s < static_cast<int>(surfaces.size())
                        ? surfaces[static_cast<std::size_t>(s)].name.c_str()
                        : "?",
                    volume, total > 0 ? agree / total : 0.0, t.size() / 3);
    }
}

// Each flag brings its own leading space, so the caller can print the result straight after the
// height and an item with no flags adds nothing.
std::string Flags(const Content::ItemPlanEntry& e) {
    std::string f;
    if (e.big)
        f += " BIG";
    if (e.decor)
        f += " DECOR";
    if (e.relic)
        f += " RELIC";
    if (e.special)
        f += " SPECIAL";
    if (e.gift)
        f += " GIFT";
    if (e.foamSuggested)
        f += " foam";
    return f;
}

}  // namespace

// Parses the options, then either draws the picked models or builds everything for the three
// sheets. The exit code is 0 on success, 1 when a picture could not be saved and 2 for bad
// arguments.
int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the value after the current flag. It captures i by reference, so the value is
        // consumed and the loop does not read it as a flag of its own.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out") {
            o.out = next();
        } else if (a == "--tile") {
            // atoi gives 0 for text that is not a number, so such a value ends up as the minimum
            // of 64.
            o.tile = std::max(64, std::atoi(next().c_str()));
        } else if (a == "--detail") {
            o.detail = std::atoi(next().c_str());
        } else if (a == "--only") {
            o.only = next();
        } else if (a == "--no-cull") {
            o.cull = false;
        } else {
            std::fprintf(stderr,
                         "usage: shinebox_itempreview [--out DIR] [--tile PX] [--detail N] "
                         "[--only KEY] [--no-cull]\n");
            return a == "--help" ? 0 : 2;
        }
    }
    std::filesystem::create_directories(o.out);

    const auto& plan = Content::ItemPlan();
    if (!o.only.empty()) {
        // One key: four large views; several (comma separated): a row of three views each.
        const auto& props = Content::PropKeys();
        std::vector<Entry> picked;
        std::size_t from = 0;
        // Splits at commas. A missing comma is clamped to the end of the string, and the <= lets a
        // trailing empty piece through to be skipped. For "a,,b" from goes 0, 2, 3, 5 and the keys
        // are "a", empty and "b".
        while (from <= o.only.size()) {
            const std::size_t comma = std::min(o.only.find(',', from), o.only.size());
            const std::string key = o.only.substr(from, comma - from);
            from = comma + 1;
            if (key.empty()) {
                continue;
            }
            Entry e;
            // Prop keys are tried first, so a key known to both lists builds the prop.
            if (std::find(props.begin(), props.end(), key) != props.end()) {
                const Content::PropModel m = Content::BuildProp(key, o.detail);
                e = {key, m.mesh, m.surfaces};
            } else {
                const Content::ItemModel m = Content::BuildItemModel(key, o.detail);
                e = {key, m.mesh, m.surfaces};
            }
            std::printf("%s: %zu vertices, %zu triangles, %d sub-meshes\n", key.c_str(),
                        e.mesh->vertexCount(), e.mesh->triangleCount(), e.mesh->subMeshCount());
            Report(*e.mesh, e.surfaces);
            picked.push_back(e);
        }
        if (picked.size() == 1) {
            return Views(picked[0], o, o.out + "/" + picked[0].label + ".png") ? 0 : 1;
        }
        return Rows(picked, o, o.out + "/picked.png") ? 0 : 1;
    }

    std::vector<Entry> items;
    std::size_t total = 0;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const Content::ItemModel m = Content::BuildItemModel(static_cast<int>(i), o.detail);
        total += m.mesh->vertexCount();
        std::printf("%2zu %-18s %-22s %6zu vertices %6zu triangles h=%.2f%s\n", i,
                    plan[i].key.c_str(), plan[i].displayName.c_str(), m.mesh->vertexCount(),
                    m.mesh->triangleCount(), static_cast<double>(m.height), Flags(plan[i]).c_str());
        items.push_back({std::to_string(i) + " " + plan[i].displayName, m.mesh, m.surfaces});
    }
    std::printf("items: %zu vertices in all\n", total);
    std::vector<Entry> props;
    for (const std::string& key : Content::PropKeys()) {
        const Content::PropModel m = Content::BuildProp(key, o.detail);
        std::printf("prop %-16s %6zu vertices\n", key.c_str(), m.mesh->vertexCount());
        props.push_back({key, m.mesh, m.surfaces});
    }
    bool ok = Sheet(items, o, o.out + "/items.png", false);
    // The call stands left of && so that this sheet is still written after an earlier one has
    // failed, while the failure is kept in ok.
    ok = Sheet(items, o, o.out + "/items_dirty.png", true) && ok;
    ok = Sheet(props, o, o.out + "/props.png", false) && ok;
    return ok ? 0 : 1;
}
