/*
 * Builds the pieces that level set objects are made of: mesh objects, props, particle effects and
 * bare anchors. Props come from a cache that lives as long as the process, filled on first use by
 * key, so objects showing the same prop share one mesh and one set of materials. A second record
 * holds the keys that were ever asked for as solid. AddProp consults both to decide whether a mesh
 * must keep its vertices in main memory for a collider or may drop them.
 */
#include "content/scenes/LevelSetParts.h"

#include <map>
#include <set>

#include "content/items/ItemLooks.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Particles/ParticleCurves.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"

namespace Content::LevelSetParts {

using Engine::GameObject;
using Engine::Transform;

PropAssets MakePropAssets(PropModel model) {
    PropAssets assets;
    for (const ItemSurface& surface : model.surfaces) {
        std::shared_ptr<Engine::Texture> pattern;
        if (!surface.pattern.empty()) {
            pattern = BakeSurfaceTexture(surface);
        }
        // Materials are pushed in surface order, so index i here belongs to surface i of the
        // model. A surface without a pattern passes a null texture. The mesh name is read here,
        // before the model is moved away below.
        assets.materials.push_back(
            MakeLookMaterial(surface, ItemLook::Clean, std::move(pattern), model.mesh->name));
    }
    assets.model = std::move(model);
    return assets;
}

namespace {

std::map<std::string, PropAssets>& PropCache() {
    static std::map<std::string, PropAssets> cache;
    return cache;
}

// Props some object gave a collider: their meshes stay readable.
std::set<std::string>& SolidProps() {
    static std::set<std::string> keys;
    return keys;
}

// Map entries do not move when other keys are added, so the returned reference stays good while
// more props are built.
PropAssets& CachedProp(const std::string& key) {
    auto& cache = PropCache();
    auto found = cache.find(key);
    if (found == cache.end()) {
        found = cache.emplace(key, MakePropAssets(BuildProp(key))).first;
    }
    return found->second;
}

}  // namespace

const PropAssets& Prop(const std::string& key) {
    return CachedProp(key);
}

GameObject* AddMeshObject(const std::string& name, Transform* parent,
                          std::shared_ptr<Engine::Mesh> mesh,
                          std::vector<std::shared_ptr<Engine::Material>> materials,
                          bool contactShadow) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<Engine::MeshFilter>()->SetMesh(std::move(mesh));
    auto* renderer = object->AddComponent<Engine::MeshRenderer>();
    renderer->SetMaterials(std::move(materials));
    renderer->SetContactShadow(contactShadow);
    return object;
}

// The same key may be asked for both ways and in either order. Once it has been solid, later
// drawn-only uses leave its mesh readable.
GameObject* AddProp(const std::string& name, const std::string& key, Transform* parent,
                    bool contactShadow, bool solid) {
    PropAssets* prop = &CachedProp(key);
    if (solid) {
        // The collider's triangle tree is made from the mesh's own vertices.
        if (prop->model.mesh->cpuCopyReleased()) {
            // An earlier drawn-only use let the vertices go, so the prop is built again. The new
            // assets replace the old ones in the same map entry: references from Prop() stay valid
            // but now show the new mesh and materials.
            prop = &(PropCache()[key] = MakePropAssets(BuildProp(key)));
        }
        prop->model.mesh->SetReadable(true);
        SolidProps().insert(key);
    } else if (!SolidProps().contains(key)) {
        // Only drawn: its vertices live on the device once uploaded.
        prop->model.mesh->SetReadable(false);
    }
    // The material list is copied but its pointers are not cloned, so a change to one of these
    // materials reaches every object built from this cache entry.
    GameObject* object =
        AddMeshObject(name, parent, prop->model.mesh, prop->materials, contactShadow);
    if (solid) {
        object->AddComponent<Engine::MeshCollider>()->SetSharedMesh(prop->model.mesh);
    }
    return object;
}

Engine::ParticleSystem* AddEffect(const std::string& name, Transform* parent,
                                  void (*preset)(Engine::ParticleSystem&), bool whenShown) {
    auto* effect = GameObject::Create(name, parent)->AddComponent<Engine::ParticleSystem>();
    preset(*effect);
    // Set after the preset has run, so the caller's choice wins over whatever the preset put
    // there.
    effect->main.playOnAwake = whenShown;
    return effect;
}

// Size, speed, gravity and emitter radius grow together while times stay as they are. At factor 2
// a particle's path, v*t + g*t*t/2, doubles at each moment and keeps its shape. The values are
// multiplied in place, so a second call compounds: 2 and then 2 again gives 4.
void ScaleEffect(Engine::ParticleSystem& effect, float factor) {
    for (Engine::MinMaxCurve* curve : {&effect.main.startSize, &effect.main.startSpeed}) {
        curve->constantMin *= factor;
        curve->constantMax *= factor;
        curve->multiplier *= factor;
    }
    effect.main.gravityModifier *= factor;
    effect.shape.radius *= factor;
}

Transform* AddAnchor(const std::string& name, Transform* parent, glm::vec3 localPosition) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(localPosition);
    return object->transform();
}

}  // namespace Content::LevelSetParts
