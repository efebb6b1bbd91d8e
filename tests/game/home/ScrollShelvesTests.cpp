/*
 * Drives the swipeable strip of cabinets through its touch handlers and checks which tab it picks,
 * where it comes to rest and when the purchase popup opens. The fixture builds a camera, the strip
 * with two cabinets and a popup registry in one test world. Swipe turns a distance in world units
 * into pointer events on one ShelfFruit and steps the world once per drag event, after which the
 * tests read currentTab, the strip's x or the popup count. The swiping tests set the cabinet count
 * on GameData before their first step, because that count decides which tabs are locked.
 */
#include "game/home/ScrollShelves.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Camera.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/home/CabinetCollection.h"
#include "game/home/ShelfFruit.h"

namespace {

using Engine::GameObject;
using Engine::UI::PointerEventData;

// Init only counts, so each opened popup leaves a number that BuySlotOpenings can add up.
class CountingScreen : public Halvek::UIManager::BaseUI {
public:
    int opened = 0;
    void Init(const Halvek::UIManager::UIArgs&) override { ++opened; }
};

// A strip with two cabinets 5.85 apart seen by a camera 10 units in front; the swipe is driven
// through the touch area's handlers with screen positions, frame by frame.
class ScrollShelvesTest : public ::testing::Test {
protected:
    ScrollShelvesTest() {
        Engine::World::BuildScope scope(test.world());
        data = GameObject::Create("GameData")->AddComponent<GameData>();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Engine::Camera>();
        cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        shelves = GameObject::Create("Strip")->AddComponent<ScrollShelves>();
        // Each entry is the strip x that brings the cabinet of the same index in front of the
        // camera. Cabinet 1 sits at +5.85, so the strip has to move to -5.85.
        shelves->posTab = {0.0f, -5.85f};
        for (int id = 0; id < 2; ++id) {
            GameObject* cabinetObject = GameObject::Create("Cabinet", shelves->transform());
            cabinetObject->transform()->SetLocalPosition({5.85f * static_cast<float>(id), 0, 0});
            auto* cabinet = cabinetObject->AddComponent<CabinetCollection>();
            cabinet->cabinetId = id;
            auto* area = cabinetObject->AddComponent<ShelfFruit>();
            area->scrollShelves = shelves;
            area->cabinet = cabinet;
            areas.push_back(area);
        }
        auto assets = std::make_shared<Halvek::UIManager::CanvasPrefAssets>();
        auto prefab = std::make_shared<Engine::Prefab>();
        // The popup goes under a canvas, so its root gets a RectTransform; the factory makes a new
        // one on each call.
        prefab->makeTransform = [] { return std::make_unique<Engine::UI::RectTransform>(); };
        prefab->build = [](GameObject& root) { root.AddComponent<CountingScreen>(); };
        assets->uiAsset.push_back({"BuySlotPopup", eUIName::BuySlotPopup, eUIType::Popup, prefab});
        GameObject* canvas = GameObject::Create<Engine::UI::RectTransform>("Canvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        canvas->AddComponent<Engine::UI::CanvasScaler>();
        registry = canvas->AddComponent<Halvek::UIManager::CanvasManager>();
        registry->Serializers = assets;
    }

    // Screen pixels per world unit at the strip's depth.
    float PixelsPerUnit() const {
        // Subtracting two projected points cancels the offset of the screen centre and leaves only
        // the scale. One value serves the whole strip because its cabinets share the same depth.
        return camera->WorldToScreenPoint({1.0f, 0.0f, 0.0f}).x -
               camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}).x;
    }

    // Presses on cabinet `id`'s touch area, moves `units` world units along x in `frames`
    // frames and releases.
    void Swipe(int id, float units, int frames) {
        ShelfFruit* area = areas[static_cast<std::size_t>(id)];
        // The press lands on the projected world origin whatever `id` is: the handler is called
        // directly, so no hit test picks the area.
        const glm::vec2 start = glm::vec2(camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}));
        PointerEventData event;
        event.position = start;
        area->OnPointerDown(event);
        for (int f = 1; f <= frames; ++f) {
            // Each position is measured from the start, not from the last frame, so the final drag
            // ends at the full distance. For -1.0 units in 3 frames the offsets are -1/3, -2/3 and
            // -1 unit.
            event.position = start + glm::vec2(PixelsPerUnit() * units * static_cast<float>(f) /
                                                   static_cast<float>(frames),
                                               0.0f);
            area->OnDrag(event);
            test.Step();
        }
        area->OnPointerUp(event);
    }

    float StripX() const { return shelves->transform()->localPosition().x; }

    // The sum over all instances is the same whether a second opening reuses the popup or makes
    // another. The cast holds because the registered prefab adds a CountingScreen. The count is
    // never reset within a test.
    int BuySlotOpenings() {
        int count = 0;
        for (const auto& instance : registry->ListUI[eUIName::BuySlotPopup]) {
            count += static_cast<CountingScreen*>(instance.Get())->opened;
        }
        return count;
    }

    Engine::Testing::TestWorld test;
    GameData* data = nullptr;
    Engine::Camera* camera = nullptr;
    ScrollShelves* shelves = nullptr;
    std::vector<ShelfFruit*> areas;
    Halvek::UIManager::CanvasManager* registry = nullptr;
};

TEST_F(ScrollShelvesTest, ASlowDragSnapsBackAndAQuickFlickMovesOneCabinet) {
    data->SetCabinetCollectionCount(2);
    test.Step();
    // This is about 0.0067 units per frame, against 0.33 per frame for the flicks below.
    Swipe(0, -0.4f, 60);  // slow: the trailing reference keeps up
    EXPECT_EQ(shelves->currentTab, 0);
    test.RunFor(1.0);
    EXPECT_NEAR(StripX(), 0.0f, 0.01f);

    Swipe(0, -1.0f, 3);  // a flick to the left
    // The tab must already be chosen when the pointer is released, since no frame runs between the
    // release and this check; only the movement to it takes time.
    EXPECT_EQ(shelves->currentTab, 1);
    test.RunFor(1.0);
    EXPECT_NEAR(StripX(), -5.85f, 0.01f);

    Swipe(1, -1.0f, 3);  // no tab further left
    EXPECT_EQ(shelves->currentTab, 1);
    Swipe(1, 1.0f, 3);  // and back to the right
    EXPECT_EQ(shelves->currentTab, 0);
}

TEST_F(ScrollShelvesTest, TheNearestTabDuringADragIsNeverTheLockedCabinet) {
    data->SetCabinetCollectionCount(1);
    test.Step();
    shelves->isAutoMove = false;
    // At -5.0 the strip is 5.0 from tab 0 and only 0.85 from tab 1. Tab 1 is therefore nearest in
    // both checks, and only the cabinet count can change the answer.
    shelves->transform()->SetLocalPosition({-5.0f, 0.0f, 0.0f});
    shelves->CheckCurrentTab();
    EXPECT_EQ(shelves->currentTab, 0);
    data->SetCabinetCollectionCount(2);
    shelves->CheckCurrentTab();
    EXPECT_EQ(shelves->currentTab, 1);
}

TEST_F(ScrollShelvesTest, TappingTheLockedNextCabinetOffersItAndSwipingAcrossItDoesNot) {
    data->SetCabinetCollectionCount(1);
    test.Step();
    // Swipe multiplies by the same scale, so dividing by it here gives drags of exact pixel
    // lengths.
    const float pixels = PixelsPerUnit();
    Swipe(1, 60.0f / pixels, 20);  // 60 pixels: a swipe
    EXPECT_EQ(BuySlotOpenings(), 0);
    Swipe(1, 20.0f / pixels, 2);  // 20 pixels: a tap
    EXPECT_EQ(BuySlotOpenings(), 1);
    Swipe(0, 0.0f, 1);  // a tap on the cabinet in use offers nothing
    EXPECT_EQ(BuySlotOpenings(), 1);
}

TEST_F(ScrollShelvesTest, NarrowScreensShrinkTheCabinetsWhenTheyAreSizedAsAWhole) {
    shelves->changeAllSize = true;
    for (ShelfFruit* area : areas) {
        shelves->listScrollObject.emplace_back(area->transform());
    }
    // The argument is 0.8 times 0.5625, so the cabinets shrink to 0.8 and their spacing with them:
    // 5.85 becomes 4.68. The tab positions must follow, or the strip would stop beside a cabinet.
    shelves->LayoutTabs(0.5625f * 0.8f);
    EXPECT_FLOAT_EQ(areas[1]->transform()->localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(areas[1]->transform()->localPosition().x, 5.85f * 0.8f);
    EXPECT_FLOAT_EQ(areas[1]->transform()->localPosition().y, -0.1f);
    EXPECT_FLOAT_EQ(shelves->posTab[1], -5.85f * 0.8f);
}

}  // namespace
