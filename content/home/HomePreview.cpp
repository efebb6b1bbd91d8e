/*
 * Registers a scene that builds the normal gameplay scene and adds one component to it, which sets
 * up the view once and then stays idle. That component reads its settings from environment
 * variables and writes the chosen items, theme and bought rows into the game data. After that it
 * makes the rooms exist, fills the cabinets from that data and moves the camera, so the data has
 * to be written before the cabinets are set up.
 */
#include "content/home/HomePreview.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/config/Catalogues.h"
#include "content/scenes/GamePlayScene.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/World.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/config/ItemCollectionData.h"
#include "game/home/CollectionManager.h"
#include "game/home/HomeManager.h"

namespace Content {
namespace {

// An unset or empty variable gives the fallback silently. The whole text must parse, so "12x", or
// a number too large for int, logs a warning and gives the fallback too.
int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) {
        return fallback;
    }
    const std::string_view view(text);
    int value = fallback;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size()) {
        Engine::Log::Warning("home-preview: {}='{}' is not a number", name, text);
        return fallback;
    }
    return value;
}

// Puts the camera on the asked view once the home manager has opened its screens.
class HomePreviewDirector : public Engine::Component {
protected:
    void Update() override {
        // The counter passes this test only when it reaches 2, so everything below runs once, in
        // the second update.
        if (++frames_ != 2) {
            return;
        }
        GameData* data = GameData::Instance();
        // The default of -1 leaves the saved items alone, while 0 replaces them with an empty
        // list.
        const int items = EnvInt("SHINEBOX_HOME_ITEMS", -1);
        if (data && items >= 0) {
            std::vector<std::int32_t> ids;
            const auto catalogue = LevelCatalogue();
            for (std::size_t i = 0;
                 i < catalogue->listItemCollection.size() && static_cast<int>(ids.size()) < items;
                 ++i) {
                const ItemCollectionInfo& r = catalogue->listItemCollection[i];
                if (r.rockType == RockType::None && !r.isSpecialLevel && !r.decorItem &&
                    r.skinGiftBoxID == 0) {
                    ids.push_back(static_cast<std::int32_t>(i));
                }
            }
            data->SetListItemCollectedID(ids);
            // The level is only ever raised, to one past the last picked index: if that index is
            // 7, the level becomes at least 8.
            data->SetCurrentLevel(std::max(data->CurrentLevel(), ids.empty() ? 0 : ids.back() + 1));
        }
        const int theme = EnvInt("SHINEBOX_HOME_THEME", 0);
        if (data && theme > 0) {
            data->SetCabinetCollectionCount(std::max(data->CabinetCollectionCount(), theme));
            data->SetCurrentTheme(theme);
        }
        // Rows bought for cabinet 0 (three slots each).
        const int rows = EnvInt("SHINEBOX_HOME_ROWS", 0);
        if (data && rows > 0) {
            data->SetCabinetItemCount(
                0, GameConfig::DefaultCabinetItemCount + rows * GameConfig::CabinetSlotCountInRow);
        }
        // The scene leaves its rooms to later; the preview fills their cabinets now.
        if (HomeManager::IsInstanceValid()) {
            // The CollectionManager object is created while the rooms are built, so this has to
            // come before the check for it below.
            HomeManager::Instance()->EnsureRooms();
        }
        if (CollectionManager::IsInstanceValid()) {
            CollectionManager::Instance()->SetupCabinet();
        }
        const char* view = std::getenv("SHINEBOX_HOME_VIEW");
        const std::string name = view && *view ? view : "collection";
        if (name == "home" || !HomeManager::IsInstanceValid()) {
            return;
        }
        if (Halvek::UIManager::CanvasManager::IsInstanceValid()) {
            Halvek::UIManager::CanvasManager::Instance()->Pop(eUIType::Menu);
        }
        // Any name other than "home" and "decor" ends up at the collection view.
        HomeManager::Instance()->CamSetup(name == "decor" ? CamPosType::Decor
                                                          : CamPosType::Collection);
        Engine::Log::Info("home-preview: the {} view of room {}", name,
                          data ? data->CurrentTheme() : 1);
    }

private:
    int frames_ = 0;
};

}  // namespace

void RegisterHomePreviewScene() {
    Engine::SceneManager::Register("home-preview", [] {
        BuildGamePlayScene();
        Engine::GameObject::Create("HomePreviewDirector")->AddComponent<HomePreviewDirector>();
    });
}

}  // namespace Content
