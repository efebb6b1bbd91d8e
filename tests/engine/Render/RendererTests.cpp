/*
 * Runs whole frames of a test world through a Renderer and checks what reaches its back end. Most
 * tests build a scene, call test.Step() and then read the NullRenderBackend's record of the last
 * frame or the renderer's own command list. That record covers one frame, so uploads have to be
 * checked right after the step that makes them. The scenes cover draw order, culling, sub-meshes,
 * batching, uploads, render targets, interface lists and the freeing of CPU copies. The last test
 * drives back ends directly, without a renderer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/NullRenderBackend.h"
#include "engine/Render/Primitives.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"
#include "engine/Render/UiDrawList.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

// Holds a world with one Renderer in it. The world is declared before the materials, so it is
// destroyed after them.
class RendererTest : public ::testing::Test {
protected:
    // The plain pointer to the back end is taken before the unique_ptr moves into the renderer,
    // which itself moves into the world. Both pointers only observe and are good as long as the
    // world keeps the renderer.
    RendererTest() {
        auto backend = std::make_unique<NullRenderBackend>();
        null = backend.get();
        renderer = test.world().AddSystem(std::make_unique<Renderer>(std::move(backend)));
    }

    // A camera at -Z looking along +Z at the origin.
    Camera* AddCamera(float z = -10.0f) {
        GameObject* object = GameObject::Create("Camera");
        object->transform()->SetPosition({0, 0, z});
        return object->AddComponent<Camera>();
    }

    // Without a mesh the object gets a box. The renderer is returned so that a test can go on to
    // set flags, layers or materials.
    MeshRenderer* AddObject(const char* name, glm::vec3 position,
                            std::shared_ptr<Material> material,
                            std::shared_ptr<Mesh> mesh = nullptr) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        object->AddComponent<MeshFilter>()->SetMesh(mesh ? mesh : Primitives::Box());
        auto* r = object->AddComponent<MeshRenderer>();
        r->SetMaterial(std::move(material));
        return r;
    }

    // Gives the names in draw order for one pass. A draw without a renderer is a merged batch and
    // appears as "(batch)".
    std::vector<std::string> DrawnNames(int pass = 0) const {
        std::vector<std::string> names;
        for (const auto& draw : null->lastFrame().draws) {
            if (draw.pass == pass) {
                names.push_back(draw.renderer ? draw.renderer->name() : "(batch)");
            }
        }
        return names;
    }

    Testing::TestWorld test;
    NullRenderBackend* null = nullptr;
    Renderer* renderer = nullptr;
    std::shared_ptr<Material> opaque = std::make_shared<Material>(MaterialKind::Lit);
    std::shared_ptr<Material> glass = std::make_shared<Material>(MaterialKind::Transparent);
};

using Names = std::vector<std::string>;

// The camera stands at z = -10, so an object's distance is its z plus 10: the opaque ones lie at
// 12, 14 and 18, the glass at 11 and 16. They are added out of order, so creation order cannot
// pass for sorting.
TEST_F(RendererTest, OpaqueFrontToBackThenShadowsThenTransparentBackToFront) {
    AddCamera();
    AddObject("OpaqueFar", {0, 0, 8}, opaque);
    AddObject("GlassNear", {0, 0, 1}, glass);
    AddObject("OpaqueNear", {0, 0, 2}, opaque)->SetContactShadow(true);
    AddObject("GlassFar", {0, 0, 6}, glass);
    AddObject("OpaqueMid", {0.5f, 0, 4}, opaque);
    auto early = std::make_shared<Material>(MaterialKind::Lit);
    early->renderQueue = 1000;  // a lower queue draws first whatever its distance
    AddObject("Background", {0, 0, 20}, early);
    test.Step();

    EXPECT_EQ(DrawnNames(), (Names{"Background", "OpaqueNear", "OpaqueMid", "OpaqueFar", "GlassFar",
                                   "GlassNear"}));
    // The contact shadow lies between the opaque and the transparent draws.
    const auto& commands = renderer->commands().commands;
    std::vector<RenderCommandType> kinds;
    for (const RenderCommand& c : commands) {
        if (c.type == RenderCommandType::DrawMesh ||
            c.type == RenderCommandType::DrawContactShadow) {
            kinds.push_back(c.type);
        }
    }
    // Six meshes and one shadow. Index 4 comes right after the four opaque draws at 0 to 3.
    ASSERT_EQ(kinds.size(), 7u);
    EXPECT_EQ(kinds[4], RenderCommandType::DrawContactShadow);
    EXPECT_EQ(null->lastFrame().contactShadows, 1);
}

TEST_F(RendererTest, CamerasSeeOnlyTheLayersOnTheirMaskAndWhatIsInFront) {
    Camera* all = AddCamera();
    Camera* uiOnly = AddCamera();
    // The camera with the higher depth draws later, so this one is pass 1 and the other is pass 0.
    uiOnly->depth = 1;
    // Bit n of the mask stands for layer n, so 1u << 5 selects layer 5 alone.
    uiOnly->cullingMask = 1u << 5;
    AddObject("Default", {0, 0, 0}, opaque);
    AddObject("OnLayer5", {0, 0, 0}, opaque)->gameObject()->SetLayer(5);
    AddObject("Behind", {0, 0, -20}, opaque);
    AddObject("FarOffToTheSide", {500, 0, 0}, opaque);
    MeshRenderer* disabled = AddObject("Disabled", {0, 0, 0}, opaque);
    disabled->SetEnabled(false);
    AddObject("Inactive", {0, 0, 0}, opaque)->gameObject()->SetActive(false);
    test.Step();

    EXPECT_EQ(null->lastFrame().passes, 2);
    EXPECT_EQ(DrawnNames(0), (Names{"Default", "OnLayer5"}));
    EXPECT_EQ(DrawnNames(1), (Names{"OnLayer5"}));

    all->cullingMask &= ~(1u << 5);
    // The object is enabled again but is not on layer 5, so the one camera left on still must not
    // draw it.
    disabled->SetEnabled(true);
    all->SetEnabled(false);
    test.Step();
    EXPECT_EQ(null->lastFrame().passes, 1);
    // With the first camera off, the remaining one moves up from pass 1 to pass 0.
    EXPECT_EQ(DrawnNames(0), (Names{"OnLayer5"}));
}

TEST_F(RendererTest, OneDrawPerSubMeshWithAMaterial) {
    AddCamera();
    auto mesh = Primitives::Box();
    // A copy, because the first SetTriangles below replaces the very list these indices come from.
    const std::vector<std::uint32_t> triangles = mesh->GetTriangles(0);
    // The box's 12 triangles are split into 2, 2 and 8, which is 6, 6 and 24 indices.
    mesh->SetTriangles({triangles.begin(), triangles.begin() + 6}, 0);
    mesh->SetTriangles({triangles.begin() + 6, triangles.begin() + 12}, 1);
    mesh->SetTriangles({triangles.begin() + 12, triangles.end()}, 2);
    MeshRenderer* r = AddObject("Parts", {0, 0, 0}, opaque, mesh);
    auto other = std::make_shared<Material>(MaterialKind::Unlit);
    // Materials pair with sub-meshes by index. The null one leaves sub-mesh 1 undrawn, so 2 + 8 =
    // 10 of the 12 triangles are counted.
    r->SetMaterials({opaque, nullptr, other, opaque});  // the fourth has no sub-mesh
    test.Step();
    const auto& draws = null->lastFrame().draws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].subMesh, 0);
    EXPECT_EQ(draws[0].material, opaque.get());
    EXPECT_EQ(draws[1].subMesh, 2);
    EXPECT_EQ(draws[1].material, other.get());
    // Counted as a device would be asked: two draws of 2 and 8 triangles.
    EXPECT_EQ(null->lastFrameStats().drawCalls, 2);
    EXPECT_EQ(null->lastFrameStats().triangles, 10);
}

// Merging takes the batched flag, an opaque look and at least one other flagged renderer with the
// same material. The scene holds a case that fails each condition: NotBatched, the glass pair,
// AloneInItsLook and the washable pair, all of which must be drawn one by one.
TEST_F(RendererTest, BatchedRenderersOfAnOpaqueMaterialDrawAsOneMeshInWorldSpace) {
    AddCamera();
    auto box = Primitives::Box();
    auto batched = [&](const char* name, glm::vec3 at, std::shared_ptr<Material> material) {
        MeshRenderer* r = AddObject(name, at, std::move(material), box);
        r->SetBatched(true);
        return r;
    };
    batched("Near", {-1, 0, 2}, opaque);
    MeshRenderer* far = batched("Far", {1, 0, 6}, opaque);
    // Uneven scale together with a rotation makes the normal matrix differ from the model matrix,
    // so normals transformed by the wrong one would show up below.
    far->transform()->SetLocalScale({2.0f, 1.0f, 0.5f});
    far->transform()->SetLocalEulerAngles({0, 30, 0});
    AddObject("NotBatched", {0, 0, 4}, opaque, box);
    batched("GlassA", {0, 0, 3}, glass);  // see-through looks sort one by one
    batched("GlassB", {0, 0, 5}, glass);
    batched("AloneInItsLook", {0, 1, 1}, std::make_shared<Material>(MaterialKind::Unlit));
    auto washable = std::make_shared<Material>(MaterialKind::Washable);  // shaded in its own space
    batched("WashableA", {0, -1, 3}, washable);
    batched("WashableB", {0, -1, 5}, washable);
    test.Step();

    // The batch is drawn between AloneInItsLook at z = 1 and WashableA at z = 3. That fits its
    // nearest member, Near at z = 2, and not the middle of its two members at z = 4.
    EXPECT_EQ(DrawnNames(), (Names{"AloneInItsLook", "(batch)", "WashableA", "NotBatched",
                                   "WashableB", "GlassB", "GlassA"}));
    const auto& draws = null->lastFrame().draws;
    const auto batch = std::find_if(draws.begin(), draws.end(),
                                    [](const auto& d) { return d.renderer == nullptr; });
    ASSERT_NE(batch, draws.end());
    EXPECT_EQ(batch->material, opaque.get());
    const Mesh& merged = *batch->mesh;
    ASSERT_EQ(merged.vertexCount(), 2 * box->vertexCount());
    EXPECT_EQ(merged.triangleCount(), 2 * box->triangleCount());
    EXPECT_EQ(merged.colors().size(), merged.vertexCount());
    // The far box's corners and normals (its triangles come second) as the back end would have
    // transformed them.
    const glm::mat4 model = far->transform()->localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale. The
    // product is compared without being normalised, so the batch has to hold it at the same
    // length.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
    const std::vector<std::uint32_t>& own = box->GetTriangles(0);
    const std::vector<std::uint32_t>& merges = merged.GetTriangles(0);
    ASSERT_EQ(merges.size(), 2 * own.size());
    for (std::size_t k = 0; k < own.size(); ++k) {
        const std::uint32_t i = own[k];
        // Corners are matched by their place in the index list, not by vertex number. The second
        // half of the merged list must therefore already point at the far box's vertices inside
        // the merged arrays.
        const std::uint32_t j = merges[own.size() + k];
        const glm::vec3 corner(model * glm::vec4(box->vertices()[i], 1.0f));
        EXPECT_LT(glm::distance(merged.vertices()[j], corner), 1e-5f);
        EXPECT_LT(glm::distance(merged.normals()[j], normals * box->normals()[i]), 1e-5f);
        EXPECT_EQ(merged.uv()[j], box->uv()[i]);
        EXPECT_EQ(merged.colors()[j], box->colors()[i]);
    }
    // The members themselves are never uploaded; the batch is.
    EXPECT_EQ(std::count(null->lastFrame().meshUploads.begin(), null->lastFrame().meshUploads.end(),
                         &merged),
              1);
}

TEST_F(RendererTest, ABatchIsBuiltAgainOnlyWhenAMemberMovesChangesOrLeaves) {
    AddCamera();
    MeshRenderer* a = AddObject("A", {-1, 0, 2}, opaque);
    auto painted = Primitives::Box();
    MeshRenderer* b = AddObject("B", {1, 0, 2}, opaque, painted);
    a->SetBatched(true);
    b->SetBatched(true);
    test.Step();
    ASSERT_EQ(null->lastFrame().draws.size(), 1u);
    // This pointer is compared in later frames too, so a rebuild has to refill the same Mesh
    // object instead of making a new one.
    const Mesh* merged = null->lastFrame().draws[0].mesh;
    EXPECT_EQ(null->lastFrame().meshUploads, (std::vector<const Mesh*>{merged}));

    test.Step();  // at rest: nothing to upload
    EXPECT_TRUE(null->lastFrame().meshUploads.empty());

    a->transform()->SetPosition({-1, 0.5f, 2});
    test.Step();
    EXPECT_EQ(null->lastFrame().meshUploads, (std::vector<const Mesh*>{merged}));
    // The box reaches 0.5 above its centre and A now sits at y = 0.5, so the top is 1.0. Had the
    // batch kept the old position it would still be 0.5.
    EXPECT_NEAR(merged->bounds().max().y, 1.0f, 1e-5f);

    // A member's colours: the batch takes them (white for a member without any).
    painted->SetColors(std::vector<glm::vec4>(painted->vertexCount(), glm::vec4(0, 1, 0, 1)));
    a->mesh()->SetColors({});
    test.Step();
    EXPECT_EQ(null->lastFrame().meshUploads, (std::vector<const Mesh*>{merged}));
    ASSERT_EQ(merged->colors().size(), merged->vertexCount());
    // A's vertices come first in the batch and B's last, so the front shows the white that stands
    // in for A's missing colours and the back shows B's green.
    EXPECT_EQ(merged->colors().front(), glm::vec4(1.0f));
    EXPECT_EQ(merged->colors().back(), glm::vec4(0, 1, 0, 1));
    test.Step();
    EXPECT_TRUE(null->lastFrame().meshUploads.empty());

    // One left of its look: it draws alone, uploaded as any mesh.
    b->SetEnabled(false);
    test.Step();
    EXPECT_EQ(DrawnNames(), (Names{"A"}));
    // Until now A was only ever drawn as part of the batch, so its own mesh reaches the device
    // here for the first time and goes up whole.
    EXPECT_EQ(null->lastFrame().meshUploads, (std::vector<const Mesh*>{a->mesh()}));
}

TEST_F(RendererTest, OnlyTheChangedColourRangeIsUploaded) {
    AddCamera();
    // Ten cells a side give 11 x 11 = 121 vertices.
    auto mesh = Primitives::Plane({2, 2}, 10);  // 121 vertices
    AddObject("Painted", {0, 0, 0}, opaque, mesh);
    AddObject("SameMesh", {1, 0, 0}, opaque, mesh);

    test.Step();  // first sight: one whole upload, however many objects show the mesh
    EXPECT_EQ(null->lastFrame().meshUploads, (std::vector<const Mesh*>{mesh.get()}));
    EXPECT_TRUE(null->lastFrame().colorUploads.empty());

    test.Step();
    EXPECT_TRUE(null->lastFrame().meshUploads.empty());
    EXPECT_TRUE(null->lastFrame().colorUploads.empty());

    auto& colors = mesh->MutableColors();
    for (std::size_t i = 40; i < 45; ++i) {
        colors[i] = glm::vec4(0, 1, 0, 1);
    }
    mesh->MarkColorsChanged(40, 5);
    // Marks made before a frame grow into one range. 40 to 44 and 60 to 61 become 40 to 61, which
    // is 22 colours, including the unmarked 45 to 59 between them.
    mesh->MarkColorsChanged(60, 2);
    test.Step();
    ASSERT_EQ(null->lastFrame().colorUploads.size(), 1u);
    EXPECT_EQ(null->lastFrame().colorUploads[0].first, 40u);
    EXPECT_EQ(null->lastFrame().colorUploads[0].count, 22u);
    EXPECT_TRUE(null->lastFrame().meshUploads.empty());

    // A geometry change uploads everything again.
    mesh->RecalculateNormals();
    // The whole upload already carries the colours, so this mark must cause no upload of its own,
    // yet it has to be cleared from the pending range all the same.
    mesh->MarkColorsChanged(0, 1);
    test.Step();
    EXPECT_EQ(null->lastFrame().meshUploads.size(), 1u);
    EXPECT_TRUE(null->lastFrame().colorUploads.empty());
    EXPECT_EQ(mesh->pendingColorChanges().count, 0u);
}

TEST_F(RendererTest, ColourChangesOfAHiddenMeshWaitUntilItIsSeen) {
    Camera* camera = AddCamera();
    auto mesh = Primitives::Plane({1, 1}, 4);
    AddObject("Item", {0, 0, 0}, opaque, mesh);
    test.Step();
    camera->SetEnabled(false);
    // No camera is on, so the mesh is not drawn and the marked range has to stay pending. If it
    // were dropped in that frame, the device would keep the old colours once the mesh is seen
    // again.
    mesh->MarkColorsChanged(3, 2);
    test.Step();
    EXPECT_TRUE(null->lastFrame().colorUploads.empty());
    camera->SetEnabled(true);
    test.Step();
    ASSERT_EQ(null->lastFrame().colorUploads.size(), 1u);
    EXPECT_EQ(null->lastFrame().colorUploads[0].first, 3u);
}

TEST_F(RendererTest, RenderTextureCamerasDrawFirstGroupedByTarget) {
    Camera* screen = AddCamera();
    // The lowest depth of all, yet it still draws last, because cameras with a target texture go
    // before the screen.
    screen->depth = -5;
    Camera* previewA = AddCamera();
    previewA->targetTexture = Texture::CreateRenderTarget(64, 64);
    previewA->depth = 3;
    Camera* previewB = AddCamera();
    previewB->targetTexture = Texture::CreateRenderTarget(32, 32);
    previewB->depth = 1;
    Camera* previewA2 = AddCamera();
    // Shares previewA's texture. By depth alone the order would be previewA2 (0), previewB (1),
    // previewA (3); grouping pulls previewA forward, next to the camera with the same target.
    previewA2->targetTexture = previewA->targetTexture;
    previewA2->depth = 0;
    previewA2->clearFlags = CameraClearFlags::Depth;
    Camera* notATarget = AddCamera();
    // An ordinary 1x1 texture with four bytes of pixels. Its camera gets no pass at all and leaves
    // a warning.
    notATarget->targetTexture = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>(4));
    test.Step();

    std::vector<const Camera*> order;
    for (const PassCommand& pass : renderer->commands().passes) {
        order.push_back(pass.camera);
    }
    EXPECT_EQ(order, (std::vector<const Camera*>{previewA2, previewA, previewB, screen}));
    EXPECT_EQ(renderer->commands().passes[0].targetWidth, 64);
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "not a render target"));
}

TEST_F(RendererTest, InterfaceListsDrawInSortOrderAfterTheSceneAndTheQueueEmpties) {
    AddCamera();
    AddObject("Box", {0, 0, 0}, opaque);
    // The queue is handed pointers to these lists, so they must outlive the step that draws them.
    UiDrawList back, front, middleA, middleB, empty;
    for (UiDrawList* list : {&back, &front, &middleA, &middleB}) {
        list->vertices.resize(3);
        list->indices = {0, 1, 2};
        list->commands.push_back(UiDrawCommand{nullptr, 0, 3});
    }
    back.sortKey = -1;
    front.sortKey = 10;
    // Equal keys keep the order of submission, so middleA stays ahead of middleB.
    middleA.sortKey = middleB.sortKey = 5;
    // The list without any commands is submitted as well and must be left out, which makes four
    // lists drawn and not five.
    for (const UiDrawList* list : {&front, &middleA, &empty, &back, &middleB}) {
        UiDrawQueue::Submit(list);
    }
    test.Step();
    EXPECT_EQ(renderer->commands().interfaceLists,
              (std::vector<const UiDrawList*>{&back, &middleA, &middleB, &front}));
    EXPECT_EQ(renderer->commands().commands.back().type, RenderCommandType::DrawInterface);
    EXPECT_EQ(null->lastFrame().interfaceLists, 4);
    EXPECT_TRUE(UiDrawQueue::lists().empty());
    // The queue was emptied by the last frame, so a list that should stay on screen has to be
    // submitted again for every frame.
    test.Step();
    EXPECT_EQ(null->lastFrame().interfaceLists, 0);
}

TEST_F(RendererTest, NonReadableMeshesAndTexturesFreeTheirCpuCopyOnceUploadedAndStillDraw) {
    AddCamera();
    renderer->freeCpuCopies = true;
    auto mesh = Primitives::Plane({2, 2}, 10);  // 121 vertices, 200 triangles
    mesh->SetReadable(false);
    // Copied beforehand, to be compared after the mesh has given up its arrays.
    const Bounds bounds = mesh->bounds();
    auto kept = Primitives::Plane({2, 2}, 10);
    // 4 x 4 pixels of 4 bytes each make the 64 bytes.
    auto pattern = std::make_shared<Texture>(4, 4, std::vector<std::uint8_t>(64, 200));
    pattern->SetReadable(false);
    auto textured = std::make_shared<Material>(MaterialKind::Lit);
    textured->texture = pattern;
    AddObject("Static", {0, 0, 0}, textured, mesh);
    AddObject("Readable", {1, 0, 0}, opaque, kept);
    auto sprite = std::make_shared<Texture>(2, 2, std::vector<std::uint8_t>(16, 255));
    // This texture is reached only through the interface list, not through a scene material, and
    // its pixels have to be freed as well.
    sprite->SetReadable(false);
    UiDrawList list;
    list.vertices.resize(3);
    list.indices = {0, 1, 2};
    list.commands.push_back(UiDrawCommand{sprite.get(), 0, 3});
    UiDrawQueue::Submit(&list);
    // Not drawn yet: everything is still here.
    EXPECT_FALSE(mesh->cpuCopyReleased());
    EXPECT_EQ(pattern->pixels().size(), 64u);

    test.Step();
    EXPECT_EQ(null->lastFrame().meshUploads.size(), 2u);
    EXPECT_TRUE(mesh->cpuCopyReleased());
    EXPECT_TRUE(mesh->vertices().empty());
    EXPECT_TRUE(mesh->GetTriangles().empty());
    EXPECT_EQ(mesh->cpuBytes(), 0u);
    // Counts and bounds outlive the arrays, so code that needs them after the release must use
    // these and not vertices().size(), which is 0 by now.
    EXPECT_EQ(mesh->vertexCount(), 121u);
    EXPECT_EQ(mesh->triangleCount(), 200u);
    EXPECT_EQ(mesh->bounds().extents, bounds.extents);
    EXPECT_FALSE(kept->cpuCopyReleased());
    EXPECT_EQ(kept->vertices().size(), 121u);
    EXPECT_TRUE(pattern->pixelsReleased());
    EXPECT_TRUE(pattern->pixels().empty());
    EXPECT_EQ(pattern->width(), 4);
    EXPECT_TRUE(null->HasCurrentPixels(*pattern));
    EXPECT_TRUE(sprite->pixelsReleased());

    // Drawn on from the device copy, with no upload.
    test.Step();
    EXPECT_EQ(DrawnNames(), (Names{"Static", "Readable"}));
    EXPECT_TRUE(null->lastFrame().meshUploads.empty());

    // A copy of a freed mesh has nothing to upload: it is skipped, with an error.
    AddObject("Copy", {-1, 0, 0}, opaque, std::make_shared<Mesh>(*mesh));
    test.Step();
    // The copy has neither arrays nor a device upload of its own. It is left out while the
    // original goes on drawing.
    EXPECT_EQ(DrawnNames(), (Names{"Static", "Readable"}));
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "freed its CPU copy"));
    test.log().Clear();

    // A renderer that does not free copies keeps them.
    renderer->freeCpuCopies = false;
    auto keptToo = Primitives::Plane({2, 2}, 10);
    // Being non-readable is not enough by itself: the copy is freed only if the renderer's
    // freeCpuCopies is on too.
    keptToo->SetReadable(false);
    AddObject("KeptToo", {0, 1, 0}, opaque, keptToo);
    test.Step();
    EXPECT_FALSE(keptToo->cpuCopyReleased());
    EXPECT_EQ(keptToo->vertices().size(), 121u);

    // New positions make it a mesh of its own again, uploaded and kept until then.
    mesh->SetVertices(kept->vertices());
    EXPECT_FALSE(mesh->cpuCopyReleased());
    EXPECT_EQ(mesh->vertexCount(), 121u);
    // The freed triangles do not come back with the new positions, so they have to be set again
    // before the mesh can show anything.
    EXPECT_EQ(mesh->triangleCount(), 0u);
}

// A mesh notes in gpu.owner which back end holds its upload, and the back end keeps its own
// record. Both sides must drop the link when either is destroyed, or the other would reach into
// freed memory.
TEST(RenderBackendTest, UploadsAreForgottenWhenEitherSideGoesAway) {
    Testing::TestWorld test;
    auto mesh = Primitives::Box();
    auto first = std::make_unique<NullRenderBackend>();
    RenderCommandList list;
    list.uploads.push_back(MeshUploadCommand{mesh.get(), {}});
    // The 0 is an index into list.uploads, so swapping the mesh in that entry later reuses the
    // same command.
    list.commands.push_back(RenderCommand{RenderCommandType::UploadMesh, 0});
    first->Execute(list, {});
    EXPECT_TRUE(first->HasCurrentGeometry(*mesh));

    // Another back end taking the mesh over releases it from the first.
    NullRenderBackend second;
    second.Execute(list, {});
    EXPECT_TRUE(second.HasCurrentGeometry(*mesh));
    EXPECT_FALSE(first->HasCurrentGeometry(*mesh));

    // The first back end goes while the mesh is alive but owned by the second, so its destruction
    // must leave that ownership alone.
    first.reset();
    // From here to the assignment below, list.uploads[0].mesh points to a destroyed mesh, so the
    // list must not be executed in between.
    mesh.reset();  // frees through the second back end; must not touch the first
    auto other = Primitives::Box();
    {
        NullRenderBackend third;
        list.uploads[0].mesh = other.get();
        third.Execute(list, {});
        EXPECT_EQ(other->gpu.owner, &third);
    }
    // Leaving the block destroyed the third back end while the mesh lives on, so the owner has to
    // be back to null.
    EXPECT_EQ(other->gpu.owner, nullptr);
    EXPECT_FALSE(second.HasCurrentGeometry(*other));
}

}  // namespace
