/*
 * Tests the effect that hides an object and throws chunks of its mesh outward until they shrink
 * and vanish. One test checks the mesh splitting on its own; the others call Explode on objects
 * whose mesh comes from different components. Time is advanced in small frames, and the chunks,
 * their scale and the completion callback are checked at chosen moments of a one-second lifetime.
 */
#include <gtest/gtest.h>

#include "engine/Core/Time.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Fracture/MeshExploder.h"
#include "engine/Fracture/ShellBuilder.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

class MeshExploderTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    // The exploder and the egg are created by member initialisers, so the world must be declared
    // before them.
    MeshExploder* exploder = GameObject::Create("Exploder")->AddComponent<MeshExploder>();
    std::shared_ptr<Mesh> eggMesh = ShellBuilder::Egg({});
    GameObject* egg = GameObject::Create("Egg");

    void SetUp() override {
        egg->transform()->SetPosition(glm::vec3(1, 2, 3));
        egg->transform()->SetLocalScale(glm::vec3(2.0f));
        // The egg has neither a filter nor a renderer, so its mesh can only be found through this
        // component.
        egg->AddComponent<FractureBody>()->mesh = eggMesh;
        exploder->chunkCount = 16;
        exploder->lifetime = 1.0f;
    }
};

TEST_F(MeshExploderTest, SplitsEveryTriangleIntoExactlyOneChunk) {
    std::vector<glm::vec3> centers;
    const auto chunks = MeshExploder::SplitIntoChunks(*eggMesh, 16, 3u, centers);
    ASSERT_EQ(chunks.size(), 16u);
    ASSERT_EQ(centers.size(), chunks.size());
    std::size_t triangles = 0;
    for (const auto& chunk : chunks) {
        triangles += chunk->triangleCount();
    }
    // Every source triangle is emitted twice, so a lost or duplicated triangle would change the
    // total.
    EXPECT_EQ(triangles, 2 * eggMesh->triangleCount());  // both sides of each
    // Each chunk sits around its own centre: put back, its vertices are the egg's.
    const auto& first = chunks.front()->vertices();
    bool found = false;
    for (const glm::vec3& v : eggMesh->vertices()) {
        // Chunk vertices are stored relative to the chunk's centre, so adding the centre gives
        // mesh coordinates again. One vertex of one chunk is looked up by distance because the
        // subtraction and addition round.
        found = found || glm::distance(v, first.front() + centers.front()) < 1e-5f;
    }
    EXPECT_TRUE(found);
}

TEST_F(MeshExploderTest, ChunksFlyOutShrinkAndVanishThenTheCallbackRuns) {
    int done = 0;
    ASSERT_TRUE(exploder->Explode(egg, [&] { ++done; }));
    EXPECT_FALSE(egg->activeSelf());
    // A copy, because the exploder's own list is empty once the explosion ends. The fixed order
    // also lets startDistance be matched by index.
    const auto chunks = exploder->chunkObjects();
    ASSERT_EQ(chunks.size(), 16u);
    std::vector<float> startDistance;
    for (GameObject* chunk : chunks) {
        startDistance.push_back(glm::distance(chunk->transform()->position(), glm::vec3(1, 2, 3)));
        // Chunks take over the scale of the exploded object, so full size is 2 here and not 1.
        EXPECT_EQ(chunk->transform()->localScale(), glm::vec3(2.0f));
    }
    test.RunFor(0.3, 1.0 / 60.0);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        // Thrown outward at 2 units per second or more: 0.3 s later clearly farther out.
        const glm::vec3 p = chunks[i]->transform()->position();
        // At 2 units per second, 0.3 s gives about 0.6 units of travel; asking for 0.2 leaves a
        // wide margin.
        EXPECT_GT(glm::distance(p, glm::vec3(1, 2, 3)), startDistance[i] + 0.2f);
        EXPECT_EQ(chunks[i]->transform()->localScale(), glm::vec3(2.0f));  // not shrinking yet
    }
    test.RunFor(0.5, 1.0 / 60.0);  // 0.8 s of 1.0: shrinking
    EXPECT_LT(chunks.front()->transform()->localScale().x, 2.0f);
    EXPECT_EQ(done, 0);
    // Time scale 0 holds everything.
    Time::SetTimeScale(0.0f);
    // Twice the lifetime passes in real frames, so an effect that ignored the time scale would
    // have finished here.
    test.RunFor(2.0, 1.0 / 60.0);
    EXPECT_EQ(done, 0);
    Time::SetTimeScale(1.0f);
    test.RunFor(0.15, 1.0 / 60.0);
    EXPECT_EQ(done, 0);  // 0.95 s
    test.RunFor(0.1, 1.0 / 60.0);
    // The scaled time is now 0.3 + 0.5 + 0.15 + 0.1 = 1.05 s, just past the lifetime.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(exploder->activeExplosions(), 0);
    EXPECT_TRUE(exploder->chunkObjects().empty());
    test.RunFor(1.0, 1.0 / 60.0);
    // The callback must not repeat in later frames.
    EXPECT_EQ(done, 1);
}

TEST_F(MeshExploderTest, ChunksWearTheLooksOfTheExplodedObject) {
    GameObject* vase = GameObject::Create("Vase");
    vase->AddComponent<MeshFilter>()->SetMesh(eggMesh);
    auto glaze = std::make_shared<Material>(MaterialKind::Lit);
    vase->AddComponent<MeshRenderer>()->SetMaterial(glaze);
    // The callback is optional, and here the mesh comes from the MeshFilter.
    ASSERT_TRUE(exploder->Explode(vase));
    for (GameObject* chunk : exploder->chunkObjects()) {
        ASSERT_NE(chunk->GetComponent<MeshRenderer>(), nullptr);
        EXPECT_EQ(chunk->GetComponent<MeshRenderer>()->material(), glaze);
        EXPECT_GT(chunk->GetComponent<MeshFilter>()->mesh()->triangleCount(), 0u);
    }
}

TEST_F(MeshExploderTest, FindsWhatItMayBreakByMarkerOrTag) {
    GameObject* marked = GameObject::Create("Marked");
    marked->AddComponent<Explodable>();
    GameObject* tagged = GameObject::Create("Tagged");
    tagged->SetTag("Explodable");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Explodable>();
    hidden->SetActive(false);
    // The two ways of searching exclude each other: markers by default, tags once useTags is set.
    // The inactive object is skipped although it carries the marker.
    EXPECT_EQ(exploder->FindExplodables(), (std::vector<GameObject*>{marked}));
    exploder->useTags = true;
    EXPECT_EQ(exploder->FindExplodables(), (std::vector<GameObject*>{tagged}));
}

TEST_F(MeshExploderTest, AnObjectWithoutAMeshIsLeftAlone) {
    GameObject* empty = GameObject::Create("Empty");
    EXPECT_FALSE(exploder->Explode(empty, [] {}));
    // A refused explosion must not hide the object, or it would vanish with no effect and no
    // callback.
    EXPECT_TRUE(empty->activeSelf());
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "Empty"));
    EXPECT_FALSE(exploder->Explode(nullptr));
    // A mesh collider's mesh serves as well.
    GameObject* solid = GameObject::Create("Solid");
    solid->AddComponent<MeshCollider>()->SetSharedMesh(eggMesh);
    EXPECT_TRUE(exploder->Explode(solid));
}

}  // namespace
