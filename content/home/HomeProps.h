#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace Engine

// The furniture of the home rooms, modelled in code (world units, front facing -z, standing on
// y = 0). Each model is built once per process and shared.
namespace Content {
class ItemKit;
}

namespace Content::HomeProps {

struct Model {
    std::shared_ptr<Engine::Mesh> mesh;
    std::vector<std::shared_ptr<Engine::Material>> materials;
};

// A display cabinet with `slots` shelf places, three to a row (a short last row is centred):
// the slot anchors (where an item stands, front and centre of its place) and the room an item
// may take there.
struct CabinetModel {
    Model body;
    std::vector<glm::vec3> slots;
    glm::vec3 slotSize{0.0f};
    float width = 0.0f;
    float height = 0.0f;
};
const CabinetModel& Cabinet(int slots);

// The kit's model `name` with its surfaces as materials of their clean look; `glow` slots are
// drawn unlit (lamps, fire, windows), so they read as light sources.
Model Finish(ItemKit& kit, const std::string& name, const std::vector<int>& glow = {});

// Keys: "noel_tree", "fireplace", "presents", "garland", "snow_window", "noel_rug",
// "stocking_lamp", "padlock", "sky_window", "pendant_lamp", "sideboard", "round_rug",
// "shelf_plant", "modern_stool", "lock_glass", "slot_button".
const Model& Furniture(const std::string& key);

// An object showing `model` under `parent`.
Engine::GameObject* Add(const std::string& name, const Model& model, Engine::Transform* parent,
                        glm::vec3 position, float yawDegrees = 0.0f, float scale = 1.0f);

}  // namespace Content::HomeProps
