#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "SaveFiles.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"

using Engine::LogLevel;
using IdList = std::vector<std::int32_t>;

namespace {

class SaveDataDomainTest : public SaveFiles::SaveTest {
protected:
    // A GameConfig with skin catalogues of ids 0-2, as the scene wires it before GameData.
    void MakeConfig() {
        auto* config = Engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
        auto skins = [](SkinShopType kind) {
            auto catalogue = std::make_shared<GunResourceData>();
            for (int id : {0, 1, 2}) {
                catalogue->listSkinResource.emplace_back(id, "icon", 100, SkinPlayerType::Coin,
                                                         kind, nullptr);
            }
            return catalogue;
        };
        config->gunResourceData = skins(SkinShopType::Gun);
        config->knifeResourceData = skins(SkinShopType::Knife);
        config->hammerResourceData = skins(SkinShopType::Hammer);
    }
};

// What a save may not hold is clamped or dropped at load, logged, and written back; the rest of
// the same file and every other key stay as saved.
TEST_F(SaveDataDomainTest, OutOfDomainValuesAreClampedOrDroppedAndTheRestIsKept) {
    struct Case {
        const char* key;
        std::string saved;
        std::string loaded;
    };
    const Case cases[] = {
        {"CurrentLevel", "-7", "0"},
        {"CurrentLevel", "2147483647", "40"},
        {"CurrentLevel", "40", "40"},
        {"LevelUnlocked", "-1", "0"},
        {"LevelUnlocked", "1000", "40"},
        {"ListItemCollectedID", "[3,-1,40,7,1000,39]", "[3,7,39]"},
        {"ListGunUnlockedID", "[0,2,9,-4]", "[0,2]"},
        {"ListKnifeUnlockedID", "[77]", "[0]"},
        {"ListHammerUnlockedID", "[1,2]", "[1,2]"},
        {"MasterVolume", "3.5", "1.0"},
        {"MusicVolume", "-0.5", "0.0"},
        {"SoundFXVolume", "0.25", "0.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.saved);
        test_.log().Clear();
        files_.WriteJson("Coin", R"({"value":1234})");
        files_.WriteJson(c.key, R"({"value":)" + c.saved + "}");
        MakeConfig();
        GameData* data = MakeGameData();
        EXPECT_EQ(files_.Json(c.key), R"({"value":)" + c.loaded + "}");
        EXPECT_EQ(data->Coin(), 1234);
        EXPECT_EQ(test_.log().Count(LogLevel::Warning), c.saved == c.loaded ? 0 : 1);
        EXPECT_EQ(test_.log().Count(LogLevel::Error), 0);
        Engine::Destroy(data->gameObject());
        Engine::Destroy(GameConfig::Instance()->gameObject());
        test_.Step();
        files_.Remove(c.key);
    }
}

// A saved level at the top of the 32-bit range no longer overflows the next level step.
TEST_F(SaveDataDomainTest, TheLargestSavedLevelStillAdvances) {
    files_.WriteJson("CurrentLevel", R"({"value":2147483647})");
    files_.WriteJson("ReachFullLevel", R"({"value":true})");
    GameData* data = MakeGameData();
    ASSERT_EQ(data->CurrentLevel(), GameConfig::TotalLevel + 1);
    data->SetCurrentLevel(data->CurrentLevel() + 1);
    EXPECT_EQ(data->CurrentLevel(), GameConfig::TotalLevel + 1);
}

// Without a GameConfig the skin lists cannot be judged and stay as saved.
TEST_F(SaveDataDomainTest, SkinListsStayWithoutTheirCatalogues) {
    files_.WriteJson("ListGunUnlockedID", R"({"value":[0,9]})");
    GameData* data = MakeGameData();
    EXPECT_EQ(data->ListGunUnlockedID(), (IdList{0, 9}));
}

// A kill between writing a save's temporary file and renaming it leaves the temporary behind;
// the next start removes it (and only what such a dead writer left).
TEST_F(SaveDataDomainTest, StartRemovesTemporaryFilesOfInterruptedSaves) {
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string coinFile = files_.PathOf("Coin").filename().string();
    const auto stale = files_.path / ("." + coinFile + "." + std::to_string(dead) + "-3-a1b2.tmp");
    const auto running =
        files_.path / ("." + coinFile + "." + std::to_string(::getppid()) + "-0-ff.tmp");
    const auto other = files_.path / "notes.tmp";
    for (const auto& path : {stale, running, other}) {
        SaveFiles::WriteBytes(path, "{\"value\":5");
    }
    MakeGameData();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(running)) << "its writer may still rename it";
    EXPECT_TRUE(std::filesystem::exists(other)) << "not a save's temporary file";
    EXPECT_TRUE(test_.log().Contains(LogLevel::Info, "Removed 1 temporary files"));
}

}  // namespace
