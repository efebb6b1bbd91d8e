/*
 * Checks which relic the popup shows for the stored level and what collecting it saves. SetUp
 * registers the content, builds the core services and then the canvas manager, and steps the world
 * once before the save data is fetched. Open stores the level before the push, because Push is
 * given only the popup's name and the popup has to find the level in the save.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/Content.h"
#include "content/canvas/CanvasContent.h"
#include "content/canvas/SceneFlowContent.h"
#include "content/config/Catalogues.h"
#include "content/config/CoreServices.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/Button.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/Text.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/rewards/RareRelicPopup.h"

namespace {

using Halvek::UIManager::CanvasManager;

class RareRelicPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::RegisterContent();
        Content::BuildCoreServices();
        Content::BuildCanvasManager();
        test.Step();
        data = GameData::Instance();
    }

    // The popup for a relic found at level `level`, fully opened.
    RareRelicPopup* Open(int level) {
        data->SetCurrentLevel(level);
        auto* popup = CanvasManager::Instance()->Push<RareRelicPopup>(eUIName::RareRelicPopup);
        EXPECT_NE(popup, nullptr);
        test.RunFor(0.4);
        return popup;
    }

    // A relic is recorded under the number of the level it was found at, so the level itself is
    // the id to look up.
    bool Collected(int level) const {
        const auto& ids = data->ListItemCollectedID();
        return std::find(ids.begin(), ids.end(), level) != ids.end();
    }

    Engine::Testing::TestWorld test;
    GameData* data = nullptr;
};

TEST_F(RareRelicPopupTest, ShowsTheStoredLevelsRelicInItsPreview) {
    RareRelicPopup* popup = Open(5);
    ASSERT_NE(popup->previewObject(), nullptr);
    EXPECT_TRUE(popup->previewObject()->transform()->IsChildOf(popup->itemPos.Get()));
    EXPECT_EQ(popup->itemPreview->target(), popup->previewObject());
    EXPECT_EQ(popup->itemName->text(), "Golden Idol");

    // Shown again for another relic: that one, and only that one.
    Engine::GameObject* first = popup->previewObject();
    popup->Pop();
    RareRelicPopup* again = Open(11);
    EXPECT_EQ(again, popup);
    // The second push returns the same popup, so the preview object inside it has to be replaced.
    // The old pointer is only compared here, never followed, as its object may be gone.
    EXPECT_NE(again->previewObject(), first);
    EXPECT_EQ(again->itemName->text(), "Ancient Amulet");
}

TEST_F(RareRelicPopupTest, CollectKeepsTheRelicAdvancesTheLevelAndOpensTheNextRoomAt21) {
    struct Case {
        int level;
        int rooms;  // cabinet collections owned afterwards
    };
    // Collecting at level 5 leaves one collection owned; collecting at 20 moves the save to 21 and
    // brings the second, and the theme follows the count. Both cases run on one save, so the case
    // that expects a single collection comes first.
    for (const Case& c : {Case{5, 1}, Case{20, 2}}) {
        SCOPED_TRACE(c.level);
        test.log().Clear();
        RareRelicPopup* popup = Open(c.level);
        Engine::Testing::Click(test, popup->collectButton->gameObject());
        EXPECT_EQ(data->CurrentLevel(), c.level) << "nothing changes before the close ends";
        // The click only starts the close; the save changes when it ends, within this time.
        test.RunFor(0.4);
        EXPECT_TRUE(popup->openWin);
        EXPECT_FALSE(popup->isShowing());
        EXPECT_TRUE(Collected(c.level));
        EXPECT_EQ(data->CurrentLevel(), c.level + 1);
        EXPECT_EQ(data->CabinetCollectionCount(), c.rooms);
        EXPECT_EQ(data->CurrentTheme(), c.rooms);
        EXPECT_TRUE(CanvasManager::Instance()->IsShowing(eUIName::WinPopup))
            << "the victory popup follows";
        // If the victory popup stayed up, the next case would find it showing already and its
        // check would prove nothing.
        CanvasManager::Instance()->Pop(eUIName::WinPopup);
    }
}

}  // namespace
