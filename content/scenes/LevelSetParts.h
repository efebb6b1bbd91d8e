#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/props/PropModels.h"

namespace Engine {
class GameObject;
class Material;
class ParticleSystem;
class Transform;
}  // namespace Engine

// Building blocks the level set's sources share (not for other users).
namespace Content::LevelSetParts {

// A prop's model and one material per surface (the surfaces' clean look), built once per
// process and shared by every level set.
struct PropAssets {
    PropModel model;
    std::vector<std::shared_ptr<Engine::Material>> materials;
};
PropAssets MakePropAssets(PropModel model);
// The prop of a PropModels key, built on first use.
const PropAssets& Prop(const std::string& key);

Engine::GameObject* AddMeshObject(const std::string& name, Engine::Transform* parent,
                                  std::shared_ptr<Engine::Mesh> mesh,
                                  std::vector<std::shared_ptr<Engine::Material>> materials,
                                  bool contactShadow);
// A prop; a solid one gets a collider of its shape, so the stream meets it.
Engine::GameObject* AddProp(const std::string& name, const std::string& key,
                            Engine::Transform* parent, bool contactShadow, bool solid = false);
// A particle effect on its own object; `whenShown` makes it play whenever the object is shown.
Engine::ParticleSystem* AddEffect(const std::string& name, Engine::Transform* parent,
                                  void (*preset)(Engine::ParticleSystem&), bool whenShown);
// Particle effects sized for the props' own units, grown by `factor` (with the stage).
void ScaleEffect(Engine::ParticleSystem& effect, float factor);
Engine::Transform* AddAnchor(const std::string& name, Engine::Transform* parent,
                             glm::vec3 localPosition);

}  // namespace Content::LevelSetParts
