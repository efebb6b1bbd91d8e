/*
 * Checks the templates and models behind the forty catalogue items, from the records through the
 * objects made of them to the cache that keeps their models. Much of it is about identity: which
 * objects share one mesh, which get a copy of their own to paint, and which materials are the very
 * same. Tests that start objects make a TestWorld, build the core services and step once before
 * they instantiate. The model cache outlives a single test, so the test that measures it empties
 * it first.
 */
#include "content/items/ItemTemplates.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "content/config/Catalogues.h"
#include "content/config/CoreServices.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Testing/TestWorld.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/home/CabinetCollection.h"
#include "game/home/SetItemColor.h"

namespace {

using Engine::GameObject;
using Engine::MaterialKind;

// Hands out the catalogue's own list, not a copy, so the checks see the records the game uses.
const std::vector<ItemCollectionInfo>& Levels() {
    return Content::LevelCatalogue()->listItemCollection;
}

// Comparing two results compares pointers: equal means one shared mesh, not two with the same
// content. The object must have a MeshFilter.
std::shared_ptr<Engine::Mesh> MeshOf(const GameObject& object) {
    return object.GetComponent<Engine::MeshFilter>()->mesh();
}

TEST(ItemTemplates, EveryRecordHasItsFourTemplatesAndFiveLooksOfOneMaterialPerPart) {
    Content::RegisterItemTemplates();
    ASSERT_EQ(Levels().size(), 40u);
    // Lives across all records, so a template used twice is caught between items as well as within
    // one: 40 records with 5 templates each must give 200 different pointers.
    std::set<const Engine::Prefab*> seen;
    for (int i = 0; i < 40; ++i) {
        const ItemCollectionInfo& record = Levels()[static_cast<std::size_t>(i)];
        SCOPED_TRACE(record.nameItem);
        const Content::ItemTemplateSet& set = Content::GetItemTemplates(i);
        EXPECT_EQ(record.itemWash, set.wash);
        EXPECT_EQ(record.itemObj, set.obj);
        EXPECT_EQ(record.itemUI, set.ui);
        EXPECT_EQ(record.itemAuctionUI, set.auction);
        const std::string& key = Content::ItemPlan()[static_cast<std::size_t>(i)].key;
        // The shelf template is the fifth. The record has no field checked for it; the cabinets
        // get it through ShelfTemplate.
        for (const auto& [kind, prefab] :
             {std::pair{"wash", set.wash}, std::pair{"obj", set.obj}, std::pair{"shelf", set.shelf},
              std::pair{"ui", set.ui}, std::pair{"auction", set.auction}}) {
            ASSERT_TRUE(prefab) << kind;
            EXPECT_TRUE(seen.insert(prefab.get()).second) << kind << " is shared";
            EXPECT_EQ(Engine::Resources::Load<Engine::Prefab>(Content::ItemTemplatePath(key, kind)),
                      prefab);
            const SetItemColorPreset* preset = SetItemColor::PresetOf(prefab.get());
            ASSERT_NE(preset, nullptr) << kind;
            EXPECT_EQ(preset->id, i);
            // kind is a plain character pointer, so it is made a string first; comparing it
            // directly would compare addresses.
            EXPECT_EQ(preset->setStartColor, std::string(kind) != "wash")
                << "the washable item keeps its dirt until the washing code switches";
        }
        EXPECT_EQ(CabinetCollection::ShelfTemplate(i), set.shelf)
            << "the cabinets show shelf models";

        // Asking for the assets builds them when needed, whereas ItemAssetsBuilt only reports.
        // Holding the reference keeps the model alive for the checks below.
        const Content::ItemAssetsRef assets = Content::GetItemAssets(i);
        EXPECT_TRUE(Content::ItemAssetsBuilt(i));
        const std::size_t parts = static_cast<std::size_t>(assets->model.mesh->subMeshCount());
        // The materials are held by reference, which is fine because the record outlives the list.
        struct List {
            const std::vector<MaterialRef>& materials;
            MaterialKind solidKind;
        };
        const List lists[] = {{record.listDirtyMat, MaterialKind::Washable},
                              {record.listBubbleMat, MaterialKind::Foam},
                              {record.listDefaultMat, MaterialKind::Lit},
                              {record.listCleanMat, MaterialKind::Lit},
                              {record.listDoneMat, MaterialKind::Finished}};
        for (const List& list : lists) {
            ASSERT_EQ(list.materials.size(), parts);
            for (std::size_t p = 0; p < parts; ++p) {
                ASSERT_TRUE(list.materials[p]);
                // A part with a base colour alpha under 1 may have a material of another kind in
                // any of the five looks, but it still needs one in each.
                const bool glass = assets->model.surfaces[p].baseColor.a < 1.0f;
                if (!glass) {
                    EXPECT_EQ(list.materials[p]->kind, list.solidKind);
                }
            }
        }
    }
    // Valid indices are 0 to 39, so 40 is the first one past the end.
    EXPECT_THROW(Content::GetItemTemplates(40), std::out_of_range);
    EXPECT_THROW(Content::GetItemAssets(-1), std::out_of_range);
}

TEST(ItemTemplates, EachWashableItemPaintsItsOwnMeshWhileShelfItemsShareOne) {
    Engine::Testing::TestWorld test;
    Content::BuildCoreServices();
    test.Step();
    const ItemCollectionInfo& record = Levels()[0];
    GameObject* first = Engine::Instantiate(*record.itemWash);
    GameObject* second = Engine::Instantiate(*record.itemWash);
    GameObject* shelfA = Engine::Instantiate(*record.itemObj);
    GameObject* shelfB = Engine::Instantiate(*record.itemObj);
    // The step lets the new objects start, which is when they take the looks checked below.
    test.Step();

    const auto full = Content::GetItemAssets(0)->model.mesh;
    const auto shared = Content::GetShelfItemAssets(0)->model.mesh;
    ASSERT_TRUE(MeshOf(*first) && MeshOf(*second));
    // Two instances of one template must not share a mesh, or washing one would clean the other.
    // The shelf items only show theirs, so one mesh serves them both.
    EXPECT_NE(MeshOf(*first), MeshOf(*second));
    EXPECT_NE(MeshOf(*first), full);
    EXPECT_EQ(MeshOf(*first)->vertexCount(), full->vertexCount()) << "washed at full detail";
    EXPECT_EQ(MeshOf(*shelfA), shared);
    EXPECT_EQ(MeshOf(*shelfB), shared);

    // The cleaner paints one washable item; the other and the shelf items do not change.
    MeshOf(*first)->MutableColors()[0] = glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
    MeshOf(*first)->MarkColorsChanged(0, 1);
    EXPECT_EQ(MeshOf(*second)->colors()[0], glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(full->colors()[0], glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(shared->colors()[0], glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));

    EXPECT_EQ(first->tag(), Content::kToCleanTag);
    EXPECT_EQ(first->GetComponent<Engine::MeshRenderer>()->materials(), record.listDirtyMat)
        << "a washable item stays dirty when it starts";
    // Level 0 is not won yet and not a foam level: the shelf shows it plain.
    EXPECT_EQ(shelfA->GetComponent<Engine::MeshRenderer>()->materials(), record.listDefaultMat);
    auto* looks = first->GetComponent<SetItemColor>();
    ASSERT_TRUE(looks && looks->sparkleVFX);
    EXPECT_FALSE(looks->sparkleVFX->activeSelf());
    // The sparkle belongs to the finished look: hidden at the start and switched on by this call.
    looks->SetDoneColor();
    EXPECT_TRUE(looks->sparkleVFX->activeSelf());
}

TEST(ItemTemplates, PreviewsStandOnTheirOwnLayersAndShowTheWonLook) {
    Engine::Testing::TestWorld test;
    Content::BuildCoreServices();
    test.Step();
    // Set before the previews are made, because they choose their look as they start. At level 5,
    // item 3 counts as won and gets the done materials.
    GameData::Instance()->Data.CurrentLevel = 5;
    const ItemCollectionInfo& record = Levels()[3];
    GameObject* popup = Engine::Instantiate(*record.itemUI);
    GameObject* auction = Engine::Instantiate(*record.itemAuctionUI);
    test.Step();
    EXPECT_EQ(popup->layer(), Content::kItemPreviewLayer);
    EXPECT_EQ(auction->layer(), Content::kAuctionPreviewLayer);
    // The children are checked one by one, since an object has its own layer and one left behind
    // would be missing from the preview.
    for (const auto* child : popup->transform()->children()) {
        EXPECT_EQ(child->gameObject()->layer(), Content::kItemPreviewLayer);
    }
    EXPECT_NE(MeshOf(*popup), Content::GetItemAssets(3)->model.mesh)
        << "a popup may paint its preview";
    EXPECT_EQ(MeshOf(*popup)->vertexCount(), Content::GetItemAssets(3)->model.mesh->vertexCount())
        << "the popup shows the item at full detail";
    // Unlike the popup, the auction preview shows the cached model itself, so its colours must not
    // be painted.
    EXPECT_EQ(MeshOf(*auction), Content::GetItemAssets(3)->model.mesh);
    EXPECT_EQ(popup->GetComponent<Engine::MeshRenderer>()->materials(), record.listDoneMat);
    EXPECT_EQ(auction->GetComponent<Engine::MeshRenderer>()->materials(), record.listDoneMat);
}

// A full copy of a mesh's shape that stays valid after the mesh is gone. Vertex colours are not
// part of it. The comparison is exact, with no tolerance for rounding.
struct MeshData {
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uv;
    std::vector<std::vector<std::uint32_t>> triangles;
    bool operator==(const MeshData&) const = default;
};

MeshData DataOf(const Engine::Mesh& mesh) {
    MeshData data{mesh.vertices(), mesh.normals(), mesh.uv(), {}};
    // Triangles are kept per submesh, so one that moved to another material counts as a
    // difference.
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        data.triangles.push_back(mesh.GetTriangles(s));
    }
    return data;
}

TEST(ItemTemplates, TheCacheKeepsFewModelsAndBuildsADroppedOneAgainBitForBit) {
    Engine::Testing::TestWorld test;
    Content::BuildCoreServices();
    test.Step();
    // Models left by earlier tests would change which one the cache drops first.
    Content::DropItemModels();
    MeshData before;
    // Watches the model without keeping it alive, so it can tell when the last real holder lets
    // go.
    std::weak_ptr<const Content::ItemAssets> dropped;
    std::vector<MaterialRef> looks;
    {
        // The inner block ends this strong reference. After it, only the cache and whatever shows
        // the model can hold it.
        const Content::ItemAssetsRef first = Content::GetItemAssets(0);
        before = DataOf(*first->model.mesh);
        dropped = first;
        looks = first->looks.plain;
    }
    GameObject* onTheTable = Engine::Instantiate(*Levels()[0].itemWash);
    // A model is let go once more other items than the cache keeps were used after it...
    for (int level = 1; level <= Content::kFullModelCacheSize; ++level) {
        Content::GetItemAssets(level);
    }
    EXPECT_TRUE(Content::ItemAssetsBuilt(1)) << "only the least recently used one goes";
    // ItemAssetsBuilt speaks for the cache, not for the model's life: it says false here while the
    // object on the table still holds the model.
    EXPECT_FALSE(Content::ItemAssetsBuilt(0));
    // ...but while an object shows it, it lives and is found again rather than built twice.
    EXPECT_FALSE(dropped.expired());
    EXPECT_EQ(Content::GetItemAssets(0), dropped.lock());
    // The lookup above put item 0 back into the cache, so it has to be pushed out again before the
    // object is destroyed.
    for (int level = 1; level <= Content::kFullModelCacheSize; ++level) {
        Content::GetItemAssets(level);
    }
    // Destroyed at once and not at the end of a frame, since the next line already expects the
    // model to be released.
    test.world().DestroyImmediate(onTheTable);
    EXPECT_TRUE(dropped.expired()) << "nothing holds the model any more";

    const Content::ItemAssetsRef again = Content::GetItemAssets(0);
    EXPECT_TRUE(DataOf(*again->model.mesh) == before) << "a rebuild gives the same mesh";
    // Compares the material references, so looks made anew would fail even if they appeared the
    // same.
    EXPECT_EQ(again->looks.plain, looks) << "the looks are built once and kept";
}

TEST(ItemTemplates, ShelfModelsAreLighterVersionsOfTheSameItem) {
    // A sample: the first item, the last and two between, instead of building all forty at both
    // levels of detail.
    for (int level : {0, 9, 24, 39}) {
        SCOPED_TRACE(level);
        const auto full = Content::GetItemAssets(level);
        const auto shelf = Content::GetShelfItemAssets(level);
        const Engine::Mesh& a = *full->model.mesh;
        const Engine::Mesh& b = *shelf->model.mesh;
        // Less than half the triangles: for a full model of 10000, the shelf model may have 4999
        // at most.
        EXPECT_LT(b.triangleCount() * 2, a.triangleCount());
        EXPECT_EQ(b.subMeshCount(), a.subMeshCount());
        // The same shape: the same box within a small share of its size.
        const glm::vec3 size = a.bounds().size();
        for (int axis = 0; axis < 3; ++axis) {
            // The tolerance is 5 percent of the size along the same axis, so an item 2 units wide
            // may be off by 0.1 on each side.
            EXPECT_NEAR(b.bounds().min()[axis], a.bounds().min()[axis], 0.05f * size[axis]);
            EXPECT_NEAR(b.bounds().max()[axis], a.bounds().max()[axis], 0.05f * size[axis]);
        }
        // Both versions use the same materials, so the parts must keep their order when a model is
        // made lighter.
        EXPECT_EQ(shelf->looks.plain, full->looks.plain);
        EXPECT_EQ(shelf->looks.done, full->looks.done);
    }
}

}  // namespace
