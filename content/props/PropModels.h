#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "content/items/ItemModels.h"
#include "engine/Render/Mesh.h"

namespace Content {

// A level-set prop: a mesh with one surface per sub-mesh and named points in the mesh's own
// space (world units), such as a gun's "muzzle" and "pivot" or a turntable's "top".
struct PropModel {
    std::shared_ptr<Engine::Mesh> mesh;
    std::vector<ItemSurface> surfaces;
    float height = 0.0f;
    std::map<std::string, glm::vec3> anchors;
};

// The gift box comes in two meshes so the lid can fly off; both share the box's space (the lid
// sits closed), and the lid's "hinge" anchor is the back edge it swings about.
struct GiftBoxModel {
    PropModel box;
    PropModel lid;
};

constexpr int kGunSkinCount = 5;
constexpr int kHammerSkinCount = 3;
constexpr int kKnifeSkinCount = 2;

// Every prop key: "work_table", "turntable_big", "turntable_small", "gun_0".."gun_4",
// "hammer_0".."hammer_2", "knife_0", "knife_1", "gift_box", "gift_box_lid", "cabinet".
const std::vector<std::string>& PropKeys();

// Builds one prop; throws std::invalid_argument for an unknown key. Deterministic.
PropModel BuildProp(std::string_view key, int detail = 1);

// The water gun with skin 0..4: anchors "muzzle" (where the stream leaves, pointing along
// "muzzleDirection"), "pivot" (the point the gun turns about), "grip".
PropModel BuildGun(int skin, int detail = 1);
// A hammer with skin 0..2, handle along +y: anchors "grip" and "strike" (face centre).
PropModel BuildHammer(int skin, int detail = 1);
// A knife with skin 0..1, blade along +y: anchors "grip" and "tip".
PropModel BuildKnife(int skin, int detail = 1);
GiftBoxModel BuildGiftBox(int detail = 1);

}  // namespace Content
