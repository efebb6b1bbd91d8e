/*
 * Builds each prop by its key and checks mesh, surfaces and anchors, then checks relations
 * particular to the guns, the gift box, the cabinet and the turntables. Anchors are looked up by
 * name and hold either a point in the model's space or a unit direction. Renaming an anchor
 * therefore needs a matching change here.
 */
#include "content/props/PropModels.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using Content::BuildProp;
using Content::PropModel;

TEST(PropModels, EveryPropBuildsWithItsSurfacesAndAnchorsOnTheModel) {
    for (const std::string& key : Content::PropKeys()) {
        SCOPED_TRACE(key);
        const PropModel prop = BuildProp(key);
        ASSERT_TRUE(prop.mesh);
        const Engine::Mesh& mesh = *prop.mesh;
        EXPECT_EQ(mesh.name, key);
        EXPECT_EQ(static_cast<std::size_t>(mesh.subMeshCount()), prop.surfaces.size());
        EXPECT_GE(mesh.vertexCount(), 1000u);
        EXPECT_LE(mesh.vertexCount(), 60000u);
        double volume = 0.0;
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& tris = mesh.GetTriangles(s);
            EXPECT_FALSE(tris.empty());
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
                // Testing the largest index covers all three, and ASSERT stops before the reads
                // below could leave the vertex array.
                ASSERT_LT(std::max({tris[i], tris[i + 1], tris[i + 2]}), mesh.vertexCount());
                const glm::dvec3 a(mesh.vertices()[tris[i]]), b(mesh.vertices()[tris[i + 1]]),
                    c(mesh.vertices()[tris[i + 2]]);
                // Signed tetrahedron volumes against the origin; the sum is positive only when
                // outward-facing triangles outweigh inward ones.
                volume += glm::dot(a, glm::cross(b, c)) / 6.0;
            }
        }
        EXPECT_GT(volume, 0.0);
        for (const glm::vec3& n : mesh.normals()) {
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
        }
        // Anchors are points on or near the model (directions are unit vectors).
        Engine::Bounds grown = mesh.bounds();
        // Enlarges the box a little, so that an anchor on the surface or just off it still counts
        // as on the model.
        grown.extents += glm::vec3(0.05f);
        for (const auto& [name, point] : prop.anchors) {
            SCOPED_TRACE(name);
            // The name decides the test: a direction anchor without "Direction" in its name would
            // be checked as a point.
            if (name.find("Direction") != std::string::npos) {
                EXPECT_NEAR(glm::length(point), 1.0f, 1e-4f);
            } else {
                EXPECT_TRUE(grown.Contains(point));
            }
        }
    }
}

TEST(PropModels, GunsHaveAMuzzleAheadOfTheirPivot) {
    for (int skin = 0; skin < Content::kGunSkinCount; ++skin) {
        SCOPED_TRACE(skin);
        const PropModel gun = Content::BuildGun(skin);
        // Checked first because at() throws on a missing name, which would hide which gun part is
        // absent.
        ASSERT_TRUE(gun.anchors.count("muzzle") && gun.anchors.count("pivot") &&
                    gun.anchors.count("muzzleDirection"));
        const glm::vec3 ahead = gun.anchors.at("muzzle") - gun.anchors.at("pivot");
        // With a unit direction this is the distance from pivot to muzzle along the barrel. A
        // muzzle behind the pivot would give a negative value.
        EXPECT_GT(glm::dot(ahead, gun.anchors.at("muzzleDirection")), 0.3f);
        // The muzzle sits at the front tip of the mesh.
        EXPECT_NEAR(gun.anchors.at("muzzle").z, gun.mesh->bounds().max().z, 0.05f);
    }
    EXPECT_NE(Content::BuildGun(0).surfaces[0].baseColor,
              Content::BuildGun(1).surfaces[0].baseColor);
    // Skins run from 0 to the count minus one. A bad number throws out_of_range, a bad key
    // invalid_argument.
    EXPECT_THROW(Content::BuildGun(Content::kGunSkinCount), std::out_of_range);
    EXPECT_THROW(Content::BuildHammer(-1), std::out_of_range);
    EXPECT_THROW(BuildProp("gun_9"), std::invalid_argument);
}

TEST(PropModels, GiftLidSitsOnItsBoxAndTheCabinetHasTwelveSlots) {
    const Content::GiftBoxModel gift = Content::BuildGiftBox();
    const Engine::Bounds box = gift.box.mesh->bounds(), lid = gift.lid.mesh->bounds();
    EXPECT_NEAR(box.min().y, 0.0f, 1e-4f);
    // The lid's lower edge must overlap the box's rim by less than 0.2: for a box 1.0 tall it lies
    // between 0.8 and 1.0.
    EXPECT_GT(lid.min().y, box.max().y - 0.2f);
    EXPECT_LT(lid.min().y, box.max().y);
    EXPECT_GE(lid.size().x, box.size().x);
    ASSERT_TRUE(gift.lid.anchors.count("hinge"));

    const PropModel cabinet = BuildProp("cabinet");
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(cabinet.anchors.count("slot" + std::to_string(i))) << i;
    }
    // Slots run left to right, then top to bottom.
    EXPECT_LT(cabinet.anchors.at("slot0").x, cabinet.anchors.at("slot1").x);
    // Slot 3 lies below slot 0, so in this order a row holds at most three slots.
    EXPECT_GT(cabinet.anchors.at("slot0").y, cabinet.anchors.at("slot3").y);
    const PropModel big = BuildProp("turntable_big"), small = BuildProp("turntable_small");
    EXPECT_GT(big.mesh->bounds().size().x, 1.5f * small.mesh->bounds().size().x);
    EXPECT_NEAR(big.anchors.at("top").y, big.mesh->bounds().max().y, 0.05f);
}

}  // namespace
