#include "content/items/FolderItems.h"

#include "content/items/ItemFileCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <system_error>

#include "content/items/ItemTemplates.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/ModelLoader.h"
#include "game/core/Localization.h"
#include "game/gameplay/GameManager.h"
#include "game/home/ToastMgr.h"

namespace Content {
namespace {

namespace fs = std::filesystem;

// Model units across the largest side once read; the turntable's own scale sizes it from there.
constexpr float kModelSize = 2.0f;
// A folder item's largest side on the turntable, as a share of a built-in item's size: its shape
// is unknown, so a wide one is kept inside the view.
constexpr float kFolderItemShare = 0.75f;
// A coarse model is split until it has this many vertices (at most kMaxSubdivisions rounds).
constexpr std::size_t kMinVertices = 3000;
constexpr int kMaxSubdivisions = 6;
// The lowest share of the height where faces turned down count as the base (left clean).
constexpr float kBaseShare = 0.02f;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

bool IsModelFile(const fs::path& path) {
    const std::string extension = Lower(path.extension().string());
    return extension == ".obj" || extension == ".gltf" || extension == ".glb";
}

// Whether `path` (a link resolved) stays inside `folder`.
bool Inside(const fs::path& folder, const fs::path& path) {
    std::error_code error;
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error) {
        return false;
    }
    const fs::path real = fs::weakly_canonical(path, error);
    if (error) {
        return false;
    }
    auto b = base.begin();
    auto r = real.begin();
    for (; b != base.end(); ++b, ++r) {
        if (r == real.end() || *b != *r) {
            return false;
        }
    }
    return r != real.end();
}

// Splits every triangle in four (each edge at its middle, shared by both sides) until the mesh
// has kMinVertices, so washing it spreads as on the built-in items, however coarse the file; the
// normals are then made from the triangles, facing out of the file's counter-clockwise fronts
// (corners the file split stay split, so hard edges stay hard).
void Subdivide(Engine::Mesh& mesh) {
    for (int round = 0; round < kMaxSubdivisions && mesh.vertexCount() < kMinVertices; ++round) {
        std::vector<glm::vec3> positions = mesh.vertices();
        std::vector<glm::vec2> uv = mesh.uv();
        const bool hasUv = uv.size() == positions.size();
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
        const auto middle = [&](std::uint32_t a, std::uint32_t b) {
            const auto key = std::minmax(a, b);
            const auto found = middles.find(key);
            if (found != middles.end()) {
                return found->second;
            }
            const auto index = static_cast<std::uint32_t>(positions.size());
            positions.push_back((positions[a] + positions[b]) * 0.5f);
            if (hasUv) {
                uv.push_back((uv[a] + uv[b]) * 0.5f);
            }
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::vector<std::uint32_t>> triangles(
            static_cast<std::size_t>(mesh.subMeshCount()));
        for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
            const std::vector<std::uint32_t>& from = mesh.GetTriangles(sub);
            std::vector<std::uint32_t>& to = triangles[static_cast<std::size_t>(sub)];
            for (std::size_t t = 0; t + 2 < from.size(); t += 3) {
                const std::uint32_t a = from[t], b = from[t + 1], c = from[t + 2];
                const std::uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
                to.insert(to.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
            }
        }
        if (positions.size() > FolderItemLimits::kMaxVertices) {
            break;
        }
        mesh.SetVertices(std::move(positions));
        if (hasUv) {
            mesh.SetUV(std::move(uv));
        }
        for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
            mesh.SetTriangles(std::move(triangles[static_cast<std::size_t>(sub)]), sub);
        }
    }
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
}

// Stands the mesh on y = 0, centred, `kModelSize` across its largest side, finely split, every
// vertex dirty but the base's.
std::optional<std::string> Prepare(Engine::Mesh& mesh) {
    std::vector<glm::vec3> positions = mesh.vertices();
    glm::vec3 low(INFINITY);
    glm::vec3 high(-INFINITY);
    for (glm::vec3& p : positions) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            return "it has a vertex that is not a number";
        }
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const glm::vec3 size = high - low;
    const float largest = std::max({size.x, size.y, size.z});
    if (!(largest > 1e-6f) || !std::isfinite(largest) || !(size.y > largest * 1e-3f)) {
        return "it is flat or has no size";
    }
    const float scale = kModelSize / largest;
    const glm::vec3 base((low.x + high.x) * 0.5f, low.y, (low.z + high.z) * 0.5f);
    for (glm::vec3& p : positions) {
        p = (p - base) * scale;
    }
    mesh.SetVertices(std::move(positions));
    Subdivide(mesh);
    // Dirty all over, but for the base it stands on: nothing can spray there.
    std::vector<glm::vec4> colours(mesh.vertexCount(), glm::vec4(1, 0, 0, 1));
    const float floor = kModelSize * size.y / largest * kBaseShare;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (mesh.vertices()[i].y <= floor && mesh.normals()[i].y < -0.7f) {
            colours[i] = glm::vec4(0, 1, 0, 1);
        }
    }
    mesh.SetColors(std::move(colours));
    mesh.RecalculateBounds();
    return std::nullopt;
}

// Cheerful plastic colours, one per material of the file, in order.
std::vector<ItemSurface> Surfaces(const std::string& name, int count) {
    static constexpr glm::vec4 kPalette[] = {
        {0.95f, 0.55f, 0.25f, 1}, {0.30f, 0.60f, 0.95f, 1}, {0.45f, 0.80f, 0.40f, 1},
        {0.95f, 0.80f, 0.25f, 1}, {0.85f, 0.40f, 0.70f, 1}, {0.55f, 0.45f, 0.90f, 1},
    };
    std::vector<ItemSurface> surfaces;
    for (int i = 0; i < count; ++i) {
        ItemSurface surface;
        surface.name = name + "#" + std::to_string(i);
        surface.baseColor = kPalette[static_cast<std::size_t>(i) % std::size(kPalette)];
        surface.gloss = 0.6f;
        surfaces.push_back(surface);
    }
    return surfaces;
}

// The turntable object of an item (what it captures lives as long as the template, and holds no
// reference back to it).
Engine::PrefabRef WashTemplate(const std::string& name, std::shared_ptr<Engine::Mesh> mesh,
                               std::vector<std::shared_ptr<Engine::Material>> dirty) {
    auto prefab = std::make_shared<Engine::Prefab>();
    prefab->name = "items folder: " + name;
    prefab->build = [mesh = std::move(mesh), dirty = std::move(dirty)](Engine::GameObject& root) {
        // Sized as a built-in item, against its full width: its shape is unknown.
        const glm::vec3 size = mesh->bounds().size();
        root.transform()->SetLocalScale(
            glm::vec3(kWashItemSize * kFolderItemShare / std::max({size.x, size.y, size.z})));
        // A copy: the cleaner paints this object's colours.
        root.AddComponent<Engine::MeshFilter>()->SetMesh(std::make_shared<Engine::Mesh>(*mesh));
        auto* renderer = root.AddComponent<Engine::MeshRenderer>();
        renderer->SetMaterials(dirty);
        renderer->SetContactShadow(true);
        root.SetTag(std::string(kToCleanTag));
        root.AddComponent<Engine::MeshCollider>()->SetSharedMesh(mesh);
    };
    return prefab;
}

std::optional<std::string> ReadItem(const fs::path& folder, const fs::path& path,
                                    FolderItem& item) {
    std::error_code error;
    if (!Inside(folder, path)) {
        return "it links outside the items folder";
    }
    if (!fs::is_regular_file(path, error)) {
        return "it is not a file";
    }
    const std::uintmax_t bytes = fs::file_size(path, error);
    if (error) {
        return "it cannot be read";
    }
    if (bytes > FolderItemLimits::kMaxFileBytes) {
        return "it is larger than 16 MiB";
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        return "it cannot be read";
    }
    if (auto refused = CheckItemFileBytes(path.filename().string(), text)) {
        return refused;
    }
    std::string reason;
    std::shared_ptr<Engine::Mesh> mesh = Engine::ModelLoader::Load(path, reason);
    if (!mesh) {
        return "it is not a model the game can read: " + reason;
    }
    if (mesh->vertexCount() > FolderItemLimits::kMaxVertices ||
        mesh->triangleCount() > FolderItemLimits::kMaxTriangles) {
        return "it has more than 250,000 vertices or 500,000 triangles";
    }
    if (mesh->subMeshCount() > static_cast<int>(FolderItemLimits::kMaxSurfaces)) {
        return "it has more than 16 materials";
    }
    if (auto refused = Prepare(*mesh)) {
        return refused;
    }
    item.name = path.filename().string();
    item.model.surfaces = Surfaces(item.name, mesh->subMeshCount());
    item.model.height = mesh->bounds().size().y;
    item.model.mesh = std::move(mesh);
    item.looks = BuildItemLooks(item.model.surfaces, "folder/" + item.name);
    return std::nullopt;
}

}  // namespace

FolderItemScan ScanItemFolder(const fs::path& folder) {
    FolderItemScan scan;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return scan;
    }
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (IsModelFile(it->path())) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.size() > FolderItemLimits::kMaxFiles) {
        scan.errors.push_back({files[FolderItemLimits::kMaxFiles].filename().string(),
                               "the folder holds more than 32 models; the rest are not read"});
        files.resize(FolderItemLimits::kMaxFiles);
    }
    for (const fs::path& path : files) {
        FolderItem item;
        if (auto refused = ReadItem(folder, path, item)) {
            scan.errors.push_back({path.filename().string(), *refused});
            continue;
        }
        item.wash = WashTemplate(item.name, item.model.mesh, item.looks.dirty);
        scan.items.push_back(std::move(item));
    }
    for (FolderItemError& bad : scan.errors) {
        if (bad.reason.size() > 200) {
            bad.reason = bad.reason.substr(0, 200) + "...";
        }
        Engine::Log::Warning("Items folder: {} is not used: {}", bad.file, bad.reason);
    }
    return scan;
}

fs::path ItemFolder() {
    return Engine::Application::persistentDataPath() / "items";
}

const FolderItemScan& FolderItems() {
    static FolderItemScan scan;
    static fs::path scanned;
    static bool done = false;
    const fs::path folder = ItemFolder();
    if (!done || folder != scanned) {
        done = true;
        scanned = folder;
        scan = ScanItemFolder(folder);
        if (!scan.errors.empty() && ToastMgr::IsInstanceValid()) {
            // The reasons (and any further bad files) are in the log; the toast names the first.
            const std::string text =
                Halvek::Localization::Format("items.bad_file", {scan.errors.front().file});
            ToastMgr::Instance()->Show(text);
        }
    }
    return scan;
}

void InstallFolderLevels() {
    GameManager::extraLevelItem = []() -> Engine::PrefabRef {
        static std::size_t turn = 0;
        const FolderItemScan& scan = FolderItems();
        if (scan.items.empty()) {
            return nullptr;
        }
        return scan.items[turn++ % scan.items.size()].wash;
    };
}

}  // namespace Content
