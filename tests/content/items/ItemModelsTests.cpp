/*
 * Builds each entry of the item plan and checks the resulting mesh, then checks how the plan
 * spreads its kinds of level and how surface patterns choose colours. MeshProblems does the
 * geometric checks and returns a text, so a failed comparison with the empty string prints the
 * reason. The plan length of 40 also stands as a plain number in the rejected level and in the gap
 * after the last relic, so those lines must change together with it. The tests share no state of
 * their own and can run in any order.
 */
#include "content/items/ItemModels.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace {

using Content::BuildItemModel;
using Content::ItemModel;
using Content::ItemPlan;
using Content::ItemPlanEntry;

// Every property a renderer and the cleaner rely on; returns the first failure or "".
std::string MeshProblems(const Engine::Mesh& mesh, std::size_t surfaceCount) {
    const auto& p = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    // This has to come first: the loop below uses position indices on the other arrays, and a
    // shorter one would be read past its end.
    if (n.size() != p.size() || uv.size() != p.size() || mesh.colors().size() != p.size()) {
        return "attribute arrays differ in length";
    }
    if (static_cast<std::size_t>(mesh.subMeshCount()) != surfaceCount) {
        return "sub-mesh count " + std::to_string(mesh.subMeshCount()) + " != surfaces " +
               std::to_string(surfaceCount);
    }
    for (std::size_t i = 0; i < p.size(); ++i) {
        // One sum covers all components, because a NaN or an infinity in one term leaves the sum
        // non-finite.
        if (!std::isfinite(p[i].x + p[i].y + p[i].z) || !std::isfinite(uv[i].x + uv[i].y)) {
            return "non-finite vertex " + std::to_string(i);
        }
        if (std::abs(glm::length(n[i]) - 1.0f) > 1e-3f) {
            return "normal " + std::to_string(i) + " is not unit length";
        }
        if (mesh.colors()[i] != glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)) {
            return "vertex " + std::to_string(i) + " does not start dirty red";
        }
    }
    double volume = 0.0, agree = 0.0, total = 0.0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        // The multiple-of-three test also keeps tris[i + 2] inside the array in the loop below.
        if (tris.empty() || tris.size() % 3 != 0) {
            return "sub-mesh " + std::to_string(s) + " has no whole triangles";
        }
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            const auto a = tris[i], b = tris[i + 1], c = tris[i + 2];
            if (a >= p.size() || b >= p.size() || c >= p.size()) {
                return "index out of range in sub-mesh " + std::to_string(s);
            }
            const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
            // Signed volume of the tetrahedron between the origin and this triangle. Over a closed
            // surface wound outward the terms add up to the enclosed volume, wherever the origin
            // lies; inward winding makes the sum negative. Doubles limit the rounding loss when
            // many small terms of both signs are added.
            volume +=
                glm::dot(glm::dvec3(p[a]), glm::cross(glm::dvec3(p[b]), glm::dvec3(p[c]))) / 6.0;
            // The cross product's length is twice the triangle's area. The factor cancels in agree
            // / total, so slivers weigh little and large faces weigh much.
            total += glm::length(face);
            if (glm::dot(face, n[a] + n[b] + n[c]) > 0.0f) {
                agree += glm::length(face);
            }
        }
    }
    const glm::vec3 size = mesh.bounds().size();
    // Where closed parts overlap, the shared space is counted once per part, so the sum may exceed
    // the bounding box. The limit leaves room for half as much again.
    if (volume <= 0.0 || volume > 1.5 * size.x * size.y * size.z) {
        return "enclosed volume " + std::to_string(volume) + " is not that of outward-facing parts";
    }
    if (agree < 0.995 * total) {
        return "triangles disagree with their normals (" + std::to_string(agree / total) + ")";
    }
    return "";
}

TEST(ItemModels, EveryPlannedItemBuildsASaneMeshStandingOnTheTurntable) {
    const auto& plan = ItemPlan();
    ASSERT_EQ(plan.size(), 40u);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const ItemPlanEntry& entry = plan[i];
        SCOPED_TRACE(std::to_string(i) + " " + entry.key);
        const ItemModel model = BuildItemModel(static_cast<int>(i));
        // ASSERT ends the test here, since the lines below dereference the mesh.
        ASSERT_TRUE(model.mesh);
        EXPECT_EQ(model.mesh->name, entry.key);
        EXPECT_EQ(MeshProblems(*model.mesh, model.surfaces.size()), "");
        EXPECT_GE(model.mesh->vertexCount(), 2000u);
        EXPECT_LE(model.mesh->vertexCount(), 60000u);
        const Engine::Bounds& b = model.mesh->bounds();
        // With the lowest point at y = 0 and the box centred in x and z, the item stands on the
        // ground plane and turns about its own middle.
        EXPECT_NEAR(b.min().y, 0.0f, 1e-4f);
        EXPECT_NEAR(b.center.x, 0.0f, 1e-4f);
        EXPECT_NEAR(b.center.z, 0.0f, 1e-4f);
        EXPECT_NEAR(model.height, b.size().y, 1e-4f);
        const float reach = std::max({b.size().x, b.size().y, b.size().z});
        // Big items are limited by their longest side alone. The others are limited by height as
        // well, so a flat one must still be 0.9 tall and may be at most 2.0 wide or deep.
        if (entry.big) {
            EXPECT_GE(reach, 2.2f);
            EXPECT_LE(reach, 3.6f);
        } else {
            EXPECT_GE(model.height, 0.9f);
            EXPECT_LE(model.height, 1.65f);
            EXPECT_LE(reach, 2.0f);
        }
        for (const Content::ItemSurface& s : model.surfaces) {
            EXPECT_FALSE(s.name.empty());
            EXPECT_GT(s.baseColor.a, 0.0f);
            EXPECT_GE(s.gloss, 0.0f);
            EXPECT_LE(s.gloss, 1.0f);
        }
    }
}

TEST(ItemModels, BuildsAreDeterministicAndDetailScalesTheDensity) {
    for (const char* key : {"teapot", "bicycle", "snow_globe"}) {
        SCOPED_TRACE(key);
        const ItemModel a = BuildItemModel(key), b = BuildItemModel(key);
        // The arrays must match exactly, without tolerance, so a builder that uses random numbers
        // has to repeat the same sequence on each build.
        EXPECT_EQ(a.mesh->vertices(), b.mesh->vertices());
        EXPECT_EQ(a.mesh->normals(), b.mesh->normals());
        EXPECT_EQ(a.mesh->uv(), b.mesh->uv());
        for (int s = 0; s < a.mesh->subMeshCount(); ++s) {
            EXPECT_EQ(a.mesh->GetTriangles(s), b.mesh->GetTriangles(s));
        }
        // The second argument sets the detail. A build without it must fall between 0 and 2 in
        // vertex count, while height and surface count show that detail changes the sampling and
        // not the item.
        const ItemModel coarse = BuildItemModel(key, 0), fine = BuildItemModel(key, 2);
        EXPECT_LT(coarse.mesh->vertexCount(), a.mesh->vertexCount());
        EXPECT_GT(fine.mesh->vertexCount(), a.mesh->vertexCount());
        EXPECT_NEAR(fine.height, a.height, 1e-3f);
        EXPECT_EQ(fine.surfaces.size(), a.surfaces.size());
    }
}

TEST(ItemModels, PlanSpreadsTheLevelKindsAlongTheProgression) {
    const auto& plan = ItemPlan();
    std::set<std::string> keys, names;
    // firstFoam stays at -1 when no entry suggests foam, which then fails the lower limit of 3.
    int big = 0, decor = 0, special = 0, gift = 0, firstFoam = -1;
    std::vector<int> relics;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const ItemPlanEntry& e = plan[i];
        keys.insert(e.key);
        names.insert(e.displayName);
        big += e.big;
        decor += e.decor;
        special += e.special;
        gift += e.gift;
        if (e.relic) {
            relics.push_back(static_cast<int>(i));
            // A relic is found in a rock and is neither a gift nor a decoration.
            EXPECT_FALSE(e.gift || e.decor || e.special) << e.key;
        }
        if (e.foamSuggested && firstFoam < 0) {
            firstFoam = static_cast<int>(i);
        }
    }
    // A set drops duplicates, so its size equals the plan's only when no key is used twice. The
    // same holds for the display names.
    EXPECT_EQ(keys.size(), plan.size());
    EXPECT_EQ(names.size(), plan.size());
    const ItemPlanEntry& first = plan.front();
    EXPECT_FALSE(first.big || first.decor || first.relic || first.special || first.gift ||
                 first.foamSuggested);
    EXPECT_GE(firstFoam, 3);
    EXPECT_LE(firstFoam, 5);
    EXPECT_TRUE(big >= 3 && big <= 5) << big;
    EXPECT_TRUE(decor >= 3 && decor <= 5) << decor;
    EXPECT_TRUE(special >= 2 && special <= 3) << special;
    EXPECT_TRUE(gift >= 2 && gift <= 4) << gift;
    // ASSERT guards front() and back() below, which need a non-empty vector.
    ASSERT_GE(relics.size(), 5u);
    EXPECT_LE(relics.front(), 7);
    for (std::size_t i = 1; i < relics.size(); ++i) {
        // Relics at 5, 11 and 17 pass with gaps of 6; relics at 5 and 13 fail with a gap of 8.
        const int gap = relics[i] - relics[i - 1];
        EXPECT_TRUE(gap >= 5 && gap <= 7) << relics[i - 1] << " to " << relics[i];
    }
    // 39 is the last index of a 40-entry plan, so two more entries must follow the last relic: 37
    // passes and 38 fails.
    EXPECT_GE(39 - relics.back(), 2);
}

TEST(ItemModels, UnknownKeysAndLevelsAreRejected) {
    // An unknown key and a level outside 0 to 39 throw different exception types, so callers can
    // tell them apart.
    EXPECT_THROW(BuildItemModel("no_such_item"), std::invalid_argument);
    EXPECT_THROW(BuildItemModel(-1), std::out_of_range);
    EXPECT_THROW(BuildItemModel(40), std::out_of_range);
    EXPECT_EQ(BuildItemModel(0, 0).mesh->name, ItemPlan()[0].key);
}

TEST(ItemModels, SurfacePatternsMixTheirTwoColours) {
    Content::ItemSurface s;
    s.baseColor = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    s.patternColor = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    s.patternScale = 4.0f;
    EXPECT_EQ(Content::SurfaceColorAt(s, {0.3f, 0.7f}), s.baseColor);
    s.pattern = "checker";
    EXPECT_EQ(Content::SurfaceColorAt(s, {0.1f, 0.1f}), s.baseColor);
    // At scale 4, u = 0.1 becomes 0.4 and u = 0.3 becomes 1.2. That is one square further along u
    // while v stays put, so the colour must flip.
    EXPECT_EQ(Content::SurfaceColorAt(s, {0.3f, 0.1f}), s.patternColor);
    s.pattern = "dots";
    // 0.125 * 4 = 0.5, the middle of a pattern cell, while (0, 0) is a cell's corner.
    EXPECT_EQ(Content::SurfaceColorAt(s, {0.125f, 0.125f}), s.patternColor);  // a dot's centre
    EXPECT_EQ(Content::SurfaceColorAt(s, {0.0f, 0.0f}), s.baseColor);         // between dots
    for (const char* pattern :
         {"stripes", "bands", "wood", "marble", "sparkle", "blobs", "landscape"}) {
        SCOPED_TRACE(pattern);
        s.pattern = pattern;
        bool varies = false;
        const glm::vec4 start = Content::SurfaceColorAt(s, {0.0f, 0.0f});
        for (int i = 0; i < 400; ++i) {
            // Walks a 20 by 20 grid over the unit square: i = 43 is column 3, row 2, giving uv
            // (0.15, 0.1).
            const glm::vec2 uv(static_cast<float>(i % 20) / 20.0f,
                               static_cast<float>(i / 20) / 20.0f);
            const glm::vec4 c = Content::SurfaceColorAt(s, uv);
            // Asking twice shows that the colour depends on the arguments alone and not on a
            // running random state.
            ASSERT_EQ(c, Content::SurfaceColorAt(s, uv));
            ASSERT_TRUE(std::isfinite(c.r + c.g + c.b + c.a));
            // Pure red and pure blue are about 1.41 apart, so 0.1 is roughly a 7 percent mix. One
            // such grid point is enough.
            varies = varies || glm::length(c - start) > 0.1f;
        }
        EXPECT_TRUE(varies);
    }
}

}  // namespace
