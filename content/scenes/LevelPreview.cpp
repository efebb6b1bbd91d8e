/*
 * Builds a scene that shows one level's item, or its rock, held at a chosen stage of play. Build
 * reads the level and stage from the environment, makes the level set, then takes one of two
 * paths: a rock in front of the hammer, or an item on its turntable before the gun. Either path
 * ends by handing a copy of the set to a director component, whose Start puts the scene in its
 * final look. The directors use the stage and level that Build read and don't read the environment
 * again.
 */
#include "content/scenes/LevelPreview.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "content/canvas/CanvasContent.h"
#include "content/config/Catalogues.h"
#include "content/config/CoreServices.h"
#include "content/pooling/PoolServices.h"
#include "content/scenes/LevelSet.h"
#include "content/scenes/LevelSetHammer.h"
#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/Pooling/ePrefabPool.h"
#include "game/config/GameConfig.h"
#include "game/gameplay/Smashing.h"
#include "game/home/SetItemColor.h"

namespace Content {
namespace {

using Halvek::ObjectPool::ePrefabPool;

// Build indexes the level list with this result and checks it no further, so each unusable value
// has to become 0 here.
int PreviewLevel() {
    const char* text = std::getenv("SHINEBOX_PREVIEW_LEVEL");
    if (!text || !*text) {
        return 0;
    }
    const std::string_view view(text);
    int level = -1;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), level);
    // The whole text must be the number: "12a" parses as 12 but stops at the "a", and a leading
    // space or plus sign fails at once. A number too large for int comes back as an error.
    // TotalLevel itself is accepted.
    if (error != std::errc() || end != view.data() + view.size() || level < 0 ||
        level > GameConfig::TotalLevel) {
        Engine::Log::Warning("SHINEBOX_PREVIEW_LEVEL '{}' is not a level index 0..{}; showing 0",
                             view, GameConfig::TotalLevel);
        return 0;
    }
    return level;
}

PreviewStage Stage() {
    const char* text = std::getenv("SHINEBOX_PREVIEW_STAGE");
    if (!text || !*text) {
        return PreviewStage::Start;
    }
    if (auto stage = ParsePreviewStage(text)) {
        return *stage;
    }
    Engine::Log::Warning(
        "SHINEBOX_PREVIEW_STAGE '{}' is none of start, washing, done, smash, smashed, "
        "relic; showing the start",
        text);
    return PreviewStage::Start;
}

// Puts the item in the look of the stage once everything has woken.
class PreviewDirector : public Engine::Component {
public:
    // Held by value because the set in Build is a local that is gone before Start runs; the copy's
    // pointers still name the same scene objects.
    LevelSet set;
    Engine::Ref<Engine::GameObject> item;
    PreviewStage stage = PreviewStage::Start;
    int level = 0;
    bool foamLevel = false;
    // Top of the item's mesh in its own space. The washing stage places its edge by fractions of
    // it, so the edge suits items of different heights.
    float itemHeight = 1.0f;

protected:
    void Start() override {
        Engine::GameObject* target = item.Get();
        if (!target) {
            return;
        }
        auto* looks = target->GetComponent<SetItemColor>();
        Engine::Mesh& mesh = *target->GetComponent<Engine::MeshFilter>()->mesh();
        // The foam gun belongs to the untouched foam level alone; in the later stages the water
        // gun is out, even on a foam level.
        const bool foamGun = foamLevel && stage == PreviewStage::Start;
        set.gun.gunFoamPar->SetActive(foamGun);
        set.gun.gunWaterPar->SetActive(!foamGun);
        switch (stage) {
            case PreviewStage::Start:
            case PreviewStage::Smash:
            case PreviewStage::Smashed:
                break;
            case PreviewStage::Washing: {
                if (foamLevel) {
                    looks->SetBubbleColor();
                }
                const glm::vec3 middle(0.0f, itemHeight * 0.55f, 0.0f);
                // The dirty side lies towards +x and somewhat up. For an item 2 units high the
                // plane passes through y = 1.1 and the edge width is 0.24. The spray's aim, 0.08
                // further along x, falls about 0.07 into the dirty side, well within the soft
                // edge.
                PaintWashedPart(mesh, middle, glm::normalize(glm::vec3(1.0f, 0.45f, 0.2f)),
                                itemHeight * 0.12f);
                // At the edge of the washed part, where the stream works now.
                Spray(target->transform()->TransformPoint(middle + glm::vec3(0.08f, 0, 0)));
                break;
            }
            case PreviewStage::Done:
            case PreviewStage::Relic:
                // A plane 1000 units below the item, with dirt facing down, leaves every vertex on
                // the clean side: one at y = 0 gets a side of -1000, far past the edge width of 1,
                // and turns fully green.
                PaintWashedPart(mesh, glm::vec3(0.0f, -1e3f, 0.0f), glm::vec3(0, -1, 0), 1.0f);
                looks->SetDoneColor();
                break;
        }
        if (stage == PreviewStage::Relic) {
            // The popup shows the stored level's relic: this level's, in memory only.
            GameData::Instance()->Data.CurrentLevel = level;
            // Needs the canvas manager, which Build sets up for this stage alone.
            Halvek::UIManager::CanvasManager::Instance()->Push(eUIName::RareRelicPopup);
        }
    }

private:
    // Aims the gun at `aim` and sprays as the gun does: the stream stretched to what the
    // muzzle's ray meets, its effect shown, the splash there.
    void Spray(glm::vec3 aim) {
        // Turn the gun first: the muzzle hangs under this pivot, so its position and direction
        // below are right only after the turn.
        set.gun.waterGun->LookAt(aim);
        const glm::vec3 from = set.gun.shootPoint->position();
        const glm::vec3 along = set.gun.shootPoint->forward();
        const auto hit = Engine::Physics::Raycast(from, along, 100.0f, Engine::Physics::kAllLayers);
        if (!hit) {
            Engine::Log::Warning("level-preview: the stream meets nothing");
            return;
        }
        // The stream's mesh is 1 / 0.6 units long at scale 1, so a hit 3 units away needs a z
        // scale of 1.8 to end exactly on the surface.
        set.gun.waterStream->transform()->SetLocalScale({1.0f, 1.0f, hit->distance * 0.6f});
        set.gun.waterStream->SetActive(true);
        set.gun.waterVFX->SetActive(true);
        // Pulled 0.3 units back towards the muzzle, so the drops burst in front of the surface and
        // not inside it.
        set.gun.splashParticles->transform()->SetPosition(hit->point - along * 0.3f);
        set.gun.splashParticles->Play();
    }
};

// A rock level's hammer phase as the level sets it up: the rock shattered at smashEggPos with its
// item inside, the hammer out, the camera at the smashing pose; then `strikes` pieces broken, the
// nearest to the hammer's head first, one a frame, and the hammer armed.
class SmashDirector : public Engine::Component {
public:
    LevelSet set;
    Engine::Ref<EggController> rock;
    // Zero leaves the shattered rock unstruck and the hammer unarmed.
    int strikes = 0;

protected:
    void Start() override { StartRoutine(Run(), "smash"); }

private:
    // Compares straight distances to the pieces still on the crack layer and not being destroyed;
    // null when none is left.
    CrackFragment* NearestPiece(glm::vec3 point) const {
        CrackFragment* nearest = nullptr;
        float best = 1e9f;
        for (CrackFragment* piece :
             set.crackHolder->gameObject()->GetComponentsInChildren<CrackFragment>()) {
            const float d = glm::distance(piece->transform()->position(), point);
            if (piece->gameObject()->layer() == kCrackPieceLayer &&
                !piece->gameObject()->isDestroying() && d < best) {
                best = d;
                nearest = piece;
            }
        }
        return nearest;
    }

    Engine::Routine Run() {
        EggController* shell = rock.Get();
        Engine::Transform* holder = shell->ItemHolder();
        shell->SetActiveRigid(true);
        shell->fractureBody->Demolish();
        // Takes the item out of the broken rock's hierarchy and hangs it from the same holder that
        // carries the pieces.
        holder->SetParent(set.eggHolder, true);
        auto* hammer = set.hammer->GetComponent<HammerController>();
        // At the pace of a player's strikes: the swing, the piece nearest the head breaking at
        // the impact, the end of the swing and the cool-down.
        co_await Engine::Wait(0.5);
        // One strike takes kHammerStrikeSeconds plus the cool-down in all, since the impact wait
        // is subtracted from the second wait.
        for (int i = 0; i < strikes; ++i) {
            hammer->animator->SetBool("smash", true);
            co_await Engine::Wait(kHammerImpactSeconds);
            // Chosen after the wait, so the distance is measured from where the head is at the
            // impact. With no piece left the swing still plays out.
            if (CrackFragment* piece = NearestPiece(hammer->startPosUp->position())) {
                piece->Crack(hammer->startPosUp->position());
            }
            co_await Engine::Wait(kHammerStrikeSeconds - kHammerImpactSeconds +
                                  GameData::DelayHammerCooldown);
        }
        if (strikes > 0) {
            hammer->SetCanCheck(true);
        }
    }
};

// Expects a record that has a rock: a type other than Square or Vertical, None included, would get
// the horizontal one. Build rules out None before calling.
void BuildSmash(LevelSet& set, const ItemCollectionInfo& record, int strikes) {
    const ePrefabPool shape = record.rockType == RockType::Square     ? ePrefabPool::RockSquare
                              : record.rockType == RockType::Vertical ? ePrefabPool::RockVertical
                                                                      : ePrefabPool::RockHorizontal;
    // Comes before the load below, which asks for a pool template by its path.
    RegisterPoolResources();
    const auto prefab = Engine::Resources::Load<Engine::Prefab>(PoolTemplatePath(shape));
    Engine::GameObject* rockObject = Engine::Instantiate(*prefab, set.crackHolder);
    rockObject->transform()->SetLocalScale(
        glm::vec3(record.rockType == RockType::Horizontal ? 3.0f : 3.5f));
    // The rock hangs under crackHolder, itself under eggHolder, so this one move brings rock,
    // pieces and item to the hammer.
    set.eggHolder->SetPosition(set.smashEggPos->position());
    auto* rock = rockObject->GetComponent<EggController>();
    // The item must be in the holder before the director starts, because Run moves that holder out
    // of the rock.
    Engine::Instantiate(*record.itemWash, rock->ItemHolder());
    set.gun.root->SetActive(false);
    set.hammer->SetActive(true);
    set.ApplyCameraPose(set.smashPose);
    auto* director = Engine::GameObject::Create("SmashDirector")->AddComponent<SmashDirector>();
    director->set = set;
    director->rock = rock;
    director->strikes = strikes;
}

void Build() {
    BuildCoreServices();
    // Held until the end of Build, so the directors' fields are filled in before the components
    // wake.
    Engine::World::BuildScope scope(Engine::World::Current());
    const int level = PreviewLevel();
    const ItemCollectionInfo& record =
        LevelCatalogue()->listItemCollection[static_cast<std::size_t>(level)];
    LevelSet set = BuildLevelSet();
    const PreviewStage stage = Stage();
    // A level without a rock falls through to the turntable, where the director leaves the smash
    // stages looking like the start.
    if (record.rockType != RockType::None &&
        (stage == PreviewStage::Smash || stage == PreviewStage::Smashed)) {
        BuildSmash(set, record, stage == PreviewStage::Smashed ? 10 : 0);
        Engine::Log::Info("level-preview: level {} '{}' in its rock", level, record.nameItem);
        return;
    }
    Turntable& podium = set.ShowPodium(record.bigItem);
    // A quarter turn towards the camera's left shows the item's front and one side.
    podium.rotateObject->SetLocalEulerAngles({0.0f, -28.0f, 0.0f});
    Engine::GameObject* item = Engine::Instantiate(*record.itemWash, podium.rotateObject);
    // Bounds are taken in the turntable's space, so the turn above doesn't change them, and the
    // pose found keeps the item in view at any angle.
    set.ApplyCameraPose(
        set.PoseForItem(LevelSet::BoundsIn(*item, *podium.rotateObject), record.bigItem));

    auto* director = Engine::GameObject::Create("PreviewDirector")->AddComponent<PreviewDirector>();
    director->set = set;
    director->item = item;
    director->stage = stage;
    director->level = level;
    if (stage == PreviewStage::Relic) {
        RegisterCanvasContent();
        BuildCanvasManager();
    }
    director->foamLevel = record.isFoamLevel;
    // The item's root object itself must carry the mesh; the director reads it from there too.
    director->itemHeight = item->GetComponent<Engine::MeshFilter>()->mesh()->bounds().max().y;
    Engine::Log::Info("level-preview: level {} '{}'", level, record.nameItem);
}

}  // namespace

// Matches exactly, case included: "Done" or "done " gives nullopt, and the caller picks the
// fallback.
std::optional<PreviewStage> ParsePreviewStage(std::string_view text) {
    if (text == "start") {
        return PreviewStage::Start;
    }
    if (text == "washing") {
        return PreviewStage::Washing;
    }
    if (text == "done") {
        return PreviewStage::Done;
    }
    if (text == "smash") {
        return PreviewStage::Smash;
    }
    if (text == "smashed") {
        return PreviewStage::Smashed;
    }
    if (text == "relic") {
        return PreviewStage::Relic;
    }
    return std::nullopt;
}

void RegisterLevelPreviewScene() {
    Engine::SceneManager::Register("level-preview", Build);
}

// Red marks dirt and green marks clean. The direction should have length 1 so that side is a true
// distance, and edgeWidth must be above zero. The blend runs edgeWidth to both sides of the plane:
// with 0.24, a vertex on the plane is half clean, one 0.12 into the dirt about 16% clean, and one
// 0.24 into it fully dirty.
void PaintWashedPart(Engine::Mesh& mesh, glm::vec3 center, glm::vec3 dirtyDirection,
                     float edgeWidth) {
    std::vector<glm::vec4>& colors = mesh.MutableColors();
    const auto& vertices = mesh.vertices();
    // Stops at the shorter array, so a mesh without colours is left unpainted.
    for (std::size_t i = 0; i < vertices.size() && i < colors.size(); ++i) {
        const float side = glm::dot(vertices[i] - center, dirtyDirection);
        const float clean = 1.0f - glm::smoothstep(-edgeWidth, edgeWidth, side);
        colors[i] =
            glm::mix(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f), clean);
    }
    // The colours were written straight into the mesh's array, so the mesh has to be told that the
    // whole range changed.
    mesh.MarkColorsChanged(0, colors.size());
}

}  // namespace Content
