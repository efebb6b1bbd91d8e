#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Ref.h"
#include "game/config/ItemCollectionInfo.h"

namespace Engine {
class GameObject;
}

// The values an item template gives the SetItemColor of every object made from it (what an
// editor saves on a template's component). The template's builder copies them into each new
// component; SetIdItem numbers them.
struct SetItemColorPreset {
    bool setStartColor = true;
    bool isEgg = false;
    bool isGold = false;
    MaterialRef eggDirtyMat;
    MaterialRef eggBubbleMat;
    MaterialRef eggDoneMat;
    MaterialRef eggDefaultMat;
    int id = 0;
};

// Switches an item object between its dirty, foam, plain, clean and finished looks by replacing
// every material of the MeshRenderer on the same object with a list of its catalogue record
// (GameConfig's level record `id`), or with one egg material for an egg shell. The washing code
// calls SetBubbleColor and SetDoneColor; SetColor picks the look of the player's progress and runs
// when the object starts (unless setStartColor is off). Main thread only.
class SetItemColor : public Engine::Component {
public:
    bool setStartColor = true;
    bool isEgg = false;
    // A golden item: SetColor shows it clean only while the level ends in victory.
    bool isGold = false;
    MaterialRef eggDirtyMat;
    MaterialRef eggBubbleMat;
    MaterialRef eggDoneMat;
    MaterialRef eggDefaultMat;
    // Sparkles shown with the finished look (an object activated and deactivated), optional.
    Engine::Ref<Engine::GameObject> sparkleVFX;
    // The catalogue index of the item.
    int id = 0;

    // Won levels (id < CurrentLevel): finished; else a foam level's item dirty, any other plain.
    // A golden item then shows clean while the level state is victory, plain otherwise.
    void SetColor();
    void SetBubbleColor();
    // The finished look, then the sparkles.
    void SetDoneColor();

    void ApplyPreset(const SetItemColorPreset& preset);

    // --- Templates ---
    // Records that objects made from `prefab` carry a SetItemColor set up from `preset`; the
    // prefab's builder applies the same preset. Keyed by the prefab while it lives.
    static void AttachPreset(const Engine::PrefabRef& prefab,
                             std::shared_ptr<SetItemColorPreset> preset);
    // The preset of a template, or nullptr when its objects carry no SetItemColor.
    static SetItemColorPreset* PresetOf(const Engine::Prefab* prefab);

    // --- Level state ---
    // Whether the level being played has ended in victory. The level flow (GameManager) installs
    // its query when it starts; with none installed (home scene, previews, tests) it is false.
    using VictoryQuery = bool (*)();
    static void SetVictoryQuery(VictoryQuery query);
    static bool LevelIsVictory();

protected:
    void Start() override;

private:
    // Applies the catalogue list of `look`, or `egg` on an egg shell.
    void ApplyList(std::vector<MaterialRef> ItemCollectionInfo::*list, const MaterialRef& egg,
                   const char* lookName);
    void ApplyMaterials(std::vector<MaterialRef> materials, const char* lookName);
    const ItemCollectionInfo* Record() const;
};
