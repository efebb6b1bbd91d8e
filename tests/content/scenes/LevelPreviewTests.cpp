/*
 * Checks the level preview at two depths: two plain tests call the stage parser and the wash
 * painter directly, and the fixture tests run the registered scene inside a test world. Scene
 * tests pass their input through two environment variables, which must be set before the scene
 * loads, and then look up objects by name to judge what was built. The expected materials come
 * from the level catalogue at the same index the test asked for, so these tests follow the
 * catalogue's contents.
 */
#include "content/scenes/LevelPreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Content.h"
#include "content/config/Catalogues.h"
#include "content/items/ItemModels.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Primitives.h"
#include "engine/Testing/TestWorld.h"
#include "game/gameplay/CrackFragment.h"

namespace {

using Content::PreviewStage;

TEST(LevelPreview, StagesAreReadByName) {
    EXPECT_EQ(Content::ParsePreviewStage("start"), PreviewStage::Start);
    EXPECT_EQ(Content::ParsePreviewStage("washing"), PreviewStage::Washing);
    EXPECT_EQ(Content::ParsePreviewStage("done"), PreviewStage::Done);
    EXPECT_EQ(Content::ParsePreviewStage("smash"), PreviewStage::Smash);
    EXPECT_EQ(Content::ParsePreviewStage("smashed"), PreviewStage::Smashed);
    // Matching is case-sensitive, and an unknown or empty name gives no value instead of a default
    // stage.
    EXPECT_EQ(Content::ParsePreviewStage("Done"), std::nullopt);
    EXPECT_EQ(Content::ParsePreviewStage(""), std::nullopt);
}

TEST(LevelPreview, WashedPartIsGreenOnItsSideRedBeyondASoftEdge) {
    auto mesh = Engine::Primitives::Plane({4.0f, 4.0f}, 40);
    Content::PaintWashedPart(*mesh, glm::vec3(0.0f), {1.0f, 0.0f, 0.0f}, 0.2f);
    const auto& colors = mesh->colors();
    const auto& vertices = mesh->vertices();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const float x = vertices[i].x;
        // Holds inside the soft edge too: green falls by exactly as much as red rises, so the two
        // always share a total of one.
        EXPECT_FLOAT_EQ(colors[i].r + colors[i].g, 1.0f);
        if (x <= -0.2f) {
            EXPECT_EQ(colors[i], glm::vec4(0.0f, 1.0f, 0.0f, 1.0f)) << x;
        } else if (x >= 0.2f) {
            EXPECT_EQ(colors[i], glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)) << x;
        }
    }
    // A full repaint has to leave the whole colour array marked as changed, not just the vertices
    // near the edge.
    EXPECT_EQ(mesh->pendingColorChanges().count, vertices.size());
}

// Runs the scene with the preview's environment, put back afterwards.
class PreviewScene : public ::testing::Test {
protected:
    // Both variables are overwritten if already set, and the level goes in as text, so a test can
    // pass something that is not a number. The two steps at the end let the loaded scene start
    // before a test inspects it.
    void Load(const char* level, const char* stage) {
        setenv("SHINEBOX_PREVIEW_LEVEL", level, 1);
        setenv("SHINEBOX_PREVIEW_STAGE", stage, 1);
        Content::RegisterContent();
        test.world().LoadScene("level-preview");
        test.Step(2);
    }
    void TearDown() override {
        unsetenv("SHINEBOX_PREVIEW_LEVEL");
        unsetenv("SHINEBOX_PREVIEW_STAGE");
    }
    // Returns the first object with this name, or null, so callers that cannot go on without it
    // assert first.
    Engine::GameObject* Find(const char* name) {
        for (Engine::GameObject* object : test.world().AllGameObjects()) {
            if (object->name() == name) {
                return object;
            }
        }
        return nullptr;
    }

    Engine::Testing::TestWorld test;
};

TEST_F(PreviewScene, BigFoamLevelMidWashShowsTheFoamLookAndTheStreamOnTheItem) {
    Load("19", "washing");  // the classic car: big, foam
    const ItemCollectionInfo& record = Content::LevelCatalogue()->listItemCollection[19];
    // Guards the test's own assumption: if the catalogue is reordered, this fails before the
    // checks on the podium and foam materials can mislead.
    ASSERT_TRUE(record.bigItem && record.isFoamLevel);
    Engine::GameObject* item = Find("classic_car");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->transform()->IsChildOf(Find("BigPodium")->transform()));
    EXPECT_FALSE(Find("SmallPodium")->activeSelf());
    EXPECT_EQ(item->GetComponent<Engine::MeshRenderer>()->materials(), record.listBubbleMat);
    const auto& colors = item->GetComponent<Engine::MeshFilter>()->mesh()->colors();
    // Above 0.8 a vertex counts as washed. Mid-wash means some vertices pass and some do not,
    // hence the two bounds below.
    const auto green =
        std::count_if(colors.begin(), colors.end(), [](const glm::vec4& c) { return c.g > 0.8f; });
    EXPECT_GT(green, 0);
    EXPECT_LT(static_cast<std::size_t>(green), colors.size());
    Engine::GameObject* stream = Find("WaterStream");
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->activeInHierarchy());
    // The stream's z scale is 0.6 per unit of reach, so a scale of 0.6 is one unit.
    EXPECT_GT(stream->transform()->localScale().z, 0.6f) << "reaches over a unit to the car";
    EXPECT_FALSE(Find("GunFoamIdle")->activeSelf()) << "the water pass";
}

TEST_F(PreviewScene, ARockLevelsHammerPhaseShattersTheRockAndBreaksPiecesAtThePlayersPace) {
    Load("5", "smashed");  // the golden idol, in a tall rock
    const auto pieces = [&] {
        int kept = 0;
        for (Engine::GameObject* object : test.world().AllGameObjects()) {
            // Inactive pieces are left out, so the count drops whether a broken piece is hidden or
            // removed.
            kept += object->layer() == kCrackPieceLayer && object->activeInHierarchy() ? 1 : 0;
        }
        return kept;
    };
    const int whole = pieces();
    EXPECT_GE(whole, 11) << "enough pieces for the eleven strikes";
    Engine::GameObject* hammer = Find("Hammer");
    ASSERT_NE(hammer, nullptr);
    EXPECT_TRUE(hammer->activeInHierarchy());
    EXPECT_FALSE(Find("WaterGun")->activeInHierarchy());
    Engine::GameObject* idol = Find("golden_idol");
    ASSERT_NE(idol, nullptr);
    EXPECT_TRUE(idol->transform()->IsChildOf(Find("EggHolder")->transform()));
    // Two seconds at 0.67 s a strike is about three strikes. The checks accept one to four lost
    // pieces, which leaves room for where in the swing the run begins.
    test.RunFor(2.0);
    const int later = pieces();
    EXPECT_LT(later, whole);
    EXPECT_GT(later, whole - 5) << "a strike about every 0.67 s";
}

TEST_F(PreviewScene, UnreadableLevelFallsBackToTheFirstWithAWarning) {
    Load("forty-two", "start");
    EXPECT_TRUE(test.log().Contains(Engine::LogLevel::Warning, "SHINEBOX_PREVIEW_LEVEL"));
    Engine::GameObject* item = Find(Content::ItemPlan()[0].key.c_str());
    ASSERT_NE(item, nullptr);
    // The dirty materials show that the requested stage still applies when the level falls back to
    // index 0.
    EXPECT_EQ(item->GetComponent<Engine::MeshRenderer>()->materials(),
              Content::LevelCatalogue()->listItemCollection[0].listDirtyMat);
    EXPECT_FALSE(Find("WaterStream")->activeSelf());
}

}  // namespace
