/*
 * Tests how a FractureBody breaks an object into fragment objects and what those fragments then
 * do. The fixture hangs a scaled rock under a turned holder above a floor, so that mistakes in
 * parent, rotation or scale show up in positions and masses. Demolish creates the pieces and calls
 * the hook for each; the hook records the piece and chooses its layer by simulation type. The
 * tests then step physics and check volume, placement, motion, materials and repeated breaking,
 * where fragments are FractureBody objects themselves and can be demolished in turn.
 */
#include <gtest/gtest.h>

#include "engine/Core/Time.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Fracture/ShellBuilder.h"
#include "engine/Fracture/ShellFracture.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/PhysicsTestScenes.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using namespace Engine::TestSupport;

namespace {

constexpr int kHittableLayer = 13;
constexpr int kFlyingLayer = 14;

// What the game's hook does: pieces kept in place go on the hittable layer, flying ones on
// theirs with a push away from a point.
class PieceMarker : public Component {};

// Members are initialised in declaration order, so the world has to come first: the initialisers
// below it already create game objects. The rock hangs under the holder, which lets the tests
// check that pieces take over the rock's parent.
class FractureBodyTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    std::shared_ptr<Mesh> rockMesh =
        ShellBuilder::Rock(ShellBuilder::RockPreset(RockShape::Square, 2));
    GameObject* holder = GameObject::Create("Holder");
    GameObject* rock = GameObject::Create("Rock", holder->transform());
    FractureBody* body = nullptr;
    // Raw pointers in the order the hook was called. They do not keep pieces alive, so a test that
    // steps the world must not dereference entries whose piece may have been destroyed.
    std::vector<GameObject*> hooked;

    void SetUp() override {
        Time::SetFixedDeltaTime(0.02f);
        // The box is 1 high and centred at -0.5, which puts the floor's surface at y = 0, the
        // height the resting test measures against.
        MakeStaticBox("Floor", glm::vec3(0, -0.5f, 0), glm::vec3(40, 1, 40));
        holder->transform()->SetPosition(glm::vec3(0, 3, 0));
        holder->transform()->SetEulerAngles(glm::vec3(0, 30, 0));
        rock->transform()->SetLocalPosition(glm::vec3(0.5f, 0, 0));
        rock->transform()->SetLocalScale(glm::vec3(1.5f));
        body = rock->AddComponent<FractureBody>();
        body->mesh = rockMesh;
        body->pieceCount = 7;
        // The fixed seed makes the cut repeatable, which the test that breaks the rock twice
        // relies on when it compares piece counts.
        body->seed = 42;
        // The hook needs a piece that is already complete: it reads the simulation type, the
        // Rigidbody and the world position, so all of these must be set before the event fires.
        body->onFragmentCreated += [this](GameObject& piece) {
            hooked.push_back(&piece);
            piece.AddComponent<PieceMarker>();
            auto* fragment = piece.GetComponent<FractureBody>();
            if (fragment->simulationType() == FractureSimulation::Dynamic) {
                piece.SetLayer(kFlyingLayer);
                // Pushes the piece at 2 units per second away from the holder's position.
                // VelocityChange ignores mass, so small and large pieces get the same speed.
                piece.GetComponent<Rigidbody>()->AddForce(
                    glm::normalize(piece.transform()->position() - glm::vec3(0, 3, 0)) * 2.0f,
                    ForceMode::VelocityChange);
            } else {
                piece.SetLayer(kHittableLayer);
            }
        };
    }

    // Turns references into plain pointers and drops objects that are gone or marked for
    // destruction. The order is kept, so indices match the source list as long as nothing was
    // dropped.
    std::vector<GameObject*> Live(const std::vector<Ref<GameObject>>& objects) {
        std::vector<GameObject*> live;
        for (const auto& o : objects) {
            if (o && !o->isDestroying()) {
                live.push_back(o.Get());
            }
        }
        return live;
    }
};

TEST_F(FractureBodyTest, DemolishReplacesTheObjectByItsFragmentsAndCallsTheHookOncePerFragment) {
    body->SetSimulationType(FractureSimulation::Kinematic);
    ASSERT_TRUE(body->Demolish());
    // This reference stays usable because the rock is only deactivated by the demolition, not
    // destroyed, so its component and list live on.
    const auto& pieces = body->fragmentObjects();
    // The requested count is a lower bound: cutting a hollow shell can leave more separate pieces
    // than were asked for.
    ASSERT_GE(pieces.size(), 7u);
    EXPECT_EQ(hooked.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(hooked[i], pieces[i].Get());
    }
    EXPECT_FALSE(rock->activeSelf());
    EXPECT_FALSE(body->Demolish());  // once only

    // Meshes hold unscaled vertices, so volumes in world units are larger by the cube of the
    // rock's scale: 1.5 cubed is 3.375.
    const double scale3 = 1.5 * 1.5 * 1.5;
    double volume = 0.0;
    for (GameObject* piece : Live(pieces)) {
        SCOPED_TRACE(piece->name());
        EXPECT_EQ(piece->transform()->parent(), holder->transform());
        EXPECT_EQ(piece->layer(), kHittableLayer);
        // Exactly one marker shows that the hook ran once for this piece; a second call would have
        // added another.
        EXPECT_EQ(piece->GetComponents<PieceMarker>().size(), 1u);
        auto* fragment = piece->GetComponent<FractureBody>();
        ASSERT_NE(fragment, nullptr);
        EXPECT_EQ(fragment->depth(), 1);
        EXPECT_TRUE(fragment->isActiveAndEnabled());
        const double pieceVolume = ShellFracture::SignedVolume(*fragment->mesh);
        volume += pieceVolume;
        auto* rigidbody = piece->GetComponent<Rigidbody>();
        ASSERT_NE(rigidbody, nullptr);
        EXPECT_TRUE(rigidbody->isKinematic());
        // Mass equals the volume in world units, so a piece with mesh volume 0.2 weighs 0.2 *
        // 3.375 = 0.675.
        EXPECT_NEAR(rigidbody->mass(), pieceVolume * scale3, 1e-4);
        auto* collider = piece->GetComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->sharedMesh(), fragment->mesh);
        EXPECT_FALSE(collider->convex());
    }
    // Both sides are unscaled mesh volumes, so the scale factor must not appear here. The
    // tolerance is relative to the total.
    EXPECT_NEAR(volume, ShellFracture::SignedVolume(*rockMesh), 1e-4 * volume);

    // Kept in place: a second later they are where the rock was, and follow the holder.
    const glm::vec3 before = pieces.front()->transform()->position();
    test.RunFor(1.0, 0.02);
    EXPECT_LT(glm::distance(pieces.front()->transform()->position(), before), 1e-5f);
    // The rock sits 0.5 off the holder's axis, so a quarter turn carries its origin about 0.7
    // units away. Pieces that had lost their parent would stay where they were.
    holder->transform()->Rotate(glm::vec3(0, 90, 0), true);
    test.Step(1, 0.02);
    EXPECT_GT(glm::distance(pieces.front()->transform()->position(), before), 0.1f);
}

TEST_F(FractureBodyTest, FragmentsKeepTheRocksShapeWhereTheRockWas) {
    // A ray that hits the rock hits a fragment at the same point after demolition.
    body->SetSimulationType(FractureSimulation::Inactive);
    rock->AddComponent<MeshCollider>()->SetSharedMesh(rockMesh);
    const glm::vec3 origin(0.4f, 9.0f, 0.3f);
    const auto before = Physics::Raycast(origin, glm::vec3(0, -1, 0));
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->gameObject(), rock);
    ASSERT_TRUE(body->Demolish());
    // The mask has only bit 13 set, so the ray sees just the layer on which the hook puts kept
    // pieces. This also shows that Inactive pieces have colliders that can be hit.
    const auto after =
        Physics::Raycast(origin, glm::vec3(0, -1, 0), Physics::kInfinity, 1u << kHittableLayer);
    ASSERT_TRUE(after.has_value());
    EXPECT_NE(after->gameObject(), rock);
    EXPECT_NEAR(after->distance, before->distance, 1e-3f);
}

TEST_F(FractureBodyTest, DynamicFragmentsFlyApartAndComeToRestOnTheFloor) {
    body->SetSimulationType(FractureSimulation::Dynamic);
    ASSERT_TRUE(body->Demolish());
    const auto pieces = Live(body->fragmentObjects());
    for (GameObject* piece : pieces) {
        EXPECT_EQ(piece->layer(), kFlyingLayer);
        EXPECT_FALSE(piece->GetComponent<Rigidbody>()->isKinematic());
        // Pieces that move get convex colliders, whereas the kinematic ones in the first test keep
        // the exact mesh shape.
        EXPECT_TRUE(piece->GetComponent<MeshCollider>()->convex());
    }
    test.Step(1, 0.02);
    // The hook's push was kept although it came before the bodies woke.
    for (GameObject* piece : pieces) {
        // The push was 2 units per second; asking for half of it leaves room for one step of
        // gravity and contact between neighbours.
        EXPECT_GT(glm::length(piece->GetComponent<Rigidbody>()->velocity()), 1.0f);
    }
    test.RunFor(4.0, 0.02);
    for (GameObject* piece : pieces) {
        // Starts above any possible height, so the first vertex replaces it. Every vertex is taken
        // to world space because a tumbled piece can rest on any corner.
        float lowest = 1e9f;
        for (const glm::vec3& v : piece->GetComponent<FractureBody>()->mesh->vertices()) {
            lowest = std::min(lowest, piece->transform()->TransformPoint(v).y);
        }
        EXPECT_GT(lowest, -0.05f) << piece->name();  // on the floor, not through it
        EXPECT_LT(lowest, 0.05f) << piece->name();   // resting on it
    }
}

TEST_F(FractureBodyTest, ActivateReleasesKeptPiecesAndDisablingHoldsThem) {
    body->SetSimulationType(FractureSimulation::Inactive);
    ASSERT_TRUE(body->Demolish());
    auto pieces = Live(body->fragmentObjects());
    // At least one piece must remain besides the held one, or the averages below would divide by
    // zero.
    ASSERT_GE(pieces.size(), 3u);
    // One piece is held (disabled); every other one is released and falls to the floor.
    auto* held = pieces[0]->GetComponent<FractureBody>();
    held->SetEnabled(false);
    held->Activate();  // ignored while disabled
    EXPECT_EQ(held->simulationType(), FractureSimulation::Inactive);
    float releasedHeight = 0.0f;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        auto* piece = pieces[i]->GetComponent<FractureBody>();
        piece->Activate();
        EXPECT_EQ(piece->simulationType(), FractureSimulation::Dynamic);
        releasedHeight += pieces[i]->transform()->position().y;
    }
    // Taken before physics runs. The later comparison is exact on purpose, since a held piece must
    // not drift even by a rounding error.
    const glm::vec3 heldAt = pieces[0]->transform()->position();
    test.RunFor(2.0, 0.02);
    float fallenHeight = 0.0f;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        fallenHeight += pieces[i]->transform()->position().y;
    }
    // Averages are compared because single pieces may land on top of others. The rock starts
    // around y = 3, so a mean drop of more than 1.5 means the pieces really fell.
    EXPECT_LT(fallenHeight / (pieces.size() - 1), releasedHeight / (pieces.size() - 1) - 1.5f);
    EXPECT_EQ(pieces[0]->transform()->position(), heldAt);
    // Disabling blocks demolition as well as activation.
    EXPECT_FALSE(held->Demolish());
    // Made dynamic while disabled, it stays put until enabled.
    held->SetSimulationType(FractureSimulation::Dynamic);
    EXPECT_TRUE(pieces[0]->GetComponent<Rigidbody>()->isKinematic());
    held->SetEnabled(true);
    EXPECT_FALSE(pieces[0]->GetComponent<Rigidbody>()->isKinematic());
}

// The hammer's path: a kept piece is struck, made dynamic and demolished into flying pieces.
TEST_F(FractureBodyTest, AStruckPieceBreaksIntoSmallerFlyingPieces) {
    body->SetSimulationType(FractureSimulation::Kinematic);
    // The rock counts as depth 0, its pieces as 1 and theirs as 2, so a limit of 2 allows exactly
    // two rounds of cutting.
    body->depthLimit = 2;
    body->pieceCount = 4;
    ASSERT_TRUE(body->Demolish());
    const auto hit = Physics::Raycast(glm::vec3(0.5f, 10, 0.1f), glm::vec3(0, -1, 0),
                                      Physics::kInfinity, 1u << kHittableLayer);
    ASSERT_TRUE(hit.has_value());
    GameObject* struck = hit->gameObject();
    // A weak reference taken while the piece is alive; it turns false once the object has been
    // freed, which a raw pointer could not show.
    const Ref<GameObject> struckRef(struck);
    auto* piece = struck->GetComponent<FractureBody>();
    const std::size_t hookedBefore = hooked.size();
    // The type is changed before breaking because the new pieces take it over: they end up on the
    // flying layer.
    piece->SetSimulationType(FractureSimulation::Dynamic);
    ASSERT_TRUE(piece->Demolish());
    // Copied out now, because the struck piece owns the list and is freed in the next step.
    const auto smaller = Live(piece->fragmentObjects());
    ASSERT_GE(smaller.size(), 4u);
    EXPECT_EQ(hooked.size() - hookedBefore, smaller.size());
    double volume = 0.0;
    for (GameObject* s : smaller) {
        EXPECT_EQ(s->layer(), kFlyingLayer);
        EXPECT_EQ(s->GetComponent<FractureBody>()->depth(), 2);
        volume += ShellFracture::SignedVolume(*s->GetComponent<FractureBody>()->mesh);
    }
    // The struck piece is marked for destruction but still in memory until the frame ends, so its
    // mesh can be read here.
    EXPECT_NEAR(volume, ShellFracture::SignedVolume(*piece->mesh), 1e-3 * volume);
    EXPECT_TRUE(struck->isDestroying());
    test.Step(1, 0.02);
    EXPECT_FALSE(struckRef);  // freed at the end of the frame
    // The depth limit stops a third generation.
    EXPECT_FALSE(smaller.front()->GetComponent<FractureBody>()->Demolish());
}

// A pooled rock goes back into the pool when it breaks and comes out whole for the next level.
TEST_F(FractureBodyTest, AShownAgainBodyIsWholeAndBreaksAgain) {
    ASSERT_TRUE(body->Demolish());
    const std::size_t first = body->fragmentObjects().size();
    EXPECT_FALSE(body->Demolish());
    // Activating the object again is what clears the demolished state; no separate reset is
    // called.
    rock->SetActive(true);
    EXPECT_FALSE(body->demolished());
    ASSERT_TRUE(body->Demolish());
    EXPECT_EQ(body->fragmentObjects().size(), first);
    // Counts both rounds, since the list is never cleared. Its entries are not dereferenced here
    // because pieces of the first round may be gone.
    EXPECT_EQ(hooked.size(), 2 * first);
}

TEST_F(FractureBodyTest, PiecesMadeAheadAreUsedAsTheyAre) {
    // Builds two levels ahead: 5 pieces for the rock and, through depth 1, about 3 more below each
    // of them.
    ShellFractureOptions options;
    options.pieces = 5;
    options.seed = 8;
    options.depth = 1;
    options.piecesBelow = 3;
    body->fragments =
        std::make_shared<const FragmentList>(ShellFracture::Split(*rockMesh, options));
    body->depthLimit = 0;  // no cutting at demolition: only what was made ahead
    ASSERT_TRUE(body->Demolish());
    const auto pieces = Live(body->fragmentObjects());
    ASSERT_EQ(pieces.size(), body->fragments->size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Sharing the same mesh pointer proves that nothing was cut or copied at demolition.
        EXPECT_EQ(pieces[i]->GetComponent<FractureBody>()->mesh, (*body->fragments)[i].mesh);
    }
    auto* first = pieces.front()->GetComponent<FractureBody>();
    ASSERT_TRUE(first->Demolish());
    // The piece received its own premade list from the nested level, so it can break even with the
    // depth limit at 0.
    EXPECT_EQ(first->fragmentObjects().size(), (*body->fragments)[0].pieces->size());
}

TEST_F(FractureBodyTest, FragmentsAreDrawnWithTheBodysLooks) {
    auto stone = std::make_shared<Material>(MaterialKind::Lit);
    auto inside = std::make_shared<Material>(MaterialKind::Lit);
    // Set up as content does: the looks on the object's renderer.
    rock->AddComponent<MeshFilter>()->SetMesh(rockMesh);
    rock->AddComponent<MeshRenderer>()->SetMaterials({stone, inside});
    GameObject* other = GameObject::Create("Other");
    auto* plain = other->AddComponent<FractureBody>();
    plain->mesh = rockMesh;
    plain->pieceCount = 3;
    GameObject* third = GameObject::Create("Third");
    auto* single = third->AddComponent<FractureBody>();
    single->mesh = rockMesh;
    single->pieceCount = 3;
    // Set directly on the component, as this object has no renderer to take materials from.
    single->materials = {stone};

    // With the mesh and materials left empty, the body has to fall back on the components of its
    // own object.
    body->mesh.reset();  // taken from the MeshFilter
    body->materials.clear();
    ASSERT_TRUE(body->Demolish());
    EXPECT_EQ(body->mesh, rockMesh);
    for (const auto& piece : body->fragmentObjects()) {
        const auto* renderer = piece->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // Two materials match the two submeshes of a fragment: the old surface first, the cut
        // faces second.
        EXPECT_EQ(renderer->materials(), (std::vector<std::shared_ptr<Material>>{stone, inside}));
        EXPECT_EQ(piece->GetComponent<MeshFilter>()->mesh(),
                  piece->GetComponent<FractureBody>()->mesh);
    }
    ASSERT_TRUE(single->Demolish());  // one look: the cuts wear it too
    EXPECT_EQ(single->fragmentObjects().front()->GetComponent<MeshRenderer>()->materials(),
              (std::vector<std::shared_ptr<Material>>{stone, stone}));
    ASSERT_TRUE(plain->Demolish());  // no looks: nothing to draw with
    EXPECT_EQ(plain->fragmentObjects().front()->GetComponent<MeshRenderer>(), nullptr);
}

}  // namespace
