#include "game/gameplay/Cleaner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ranges>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Render/MeshFilter.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/Pooling/PoolingManager.h"
#include "game/config/GameConfig.h"
#include "game/config/ItemCollectionInfo.h"
#include "game/core/Utility.h"
#include "game/gameplay/GameManager.h"
#include "game/home/SetItemColor.h"

namespace {

GameManager* LevelFlow() {
    return GameManager::Instance();
}

bool IsFoamLevel() {
    const ItemCollectionInfo* record = GameManager::LevelRecord();
    return record && record->isFoamLevel;
}

float CleanPercent() {
    const ItemCollectionInfo* record = GameManager::LevelRecord();
    return record ? record->cleanPercent : 1.0f;
}

// The paint radius in the mesh's own units, for sizing the index cells: the world radius over the
// largest axis scale of the mesh's placement.
float LocalRadius(const Engine::Transform& placement, float worldRadius) {
    const glm::mat4& m = placement.localToWorldMatrix();
    const float scale = std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    return std::isfinite(scale) && scale > 0.0f ? worldRadius / scale : worldRadius;
}

}  // namespace

float Cleaner::CleanLevel() {
    return CleanLevelFor(clean);
}

float Cleaner::CleanLevelFor(float value) {
    return value + (1.0f - CleanPercent());
}

void Cleaner::OnEnable() {
    GameManager::OnGameStart += Engine::Action::Bind(this, &Cleaner::StartGame);
    doneWashListener_ = Halvek::EventCallback::Bind(this, &Cleaner::OnDoneWash);
    Halvek::EventDispatcher::RegisterListener(Halvek::EventID::DoneWash, doneWashListener_);
}

void Cleaner::OnDisable() {
    GameManager::OnGameStart -= Engine::Action::Bind(this, &Cleaner::StartGame);
    // Every DoneWash listener goes, whoever registered it.
    Halvek::EventDispatcher::RemoveListener(Halvek::EventID::DoneWash);
}

void Cleaner::StartGame() {
    const ItemCollectionInfo* record = GameManager::LevelRecord();
    // Rock levels set the item up when it is put into the rock.
    if (record && record->rockType == RockType::None) {
        SetupTargetObject();
    }
}

void Cleaner::SetupTargetObject() {
    GameManager* flow = LevelFlow();
    if (!flow) {
        return;
    }
    Engine::GameObject* target = flow->targetObject.Get();
    taregtObject = target;
    paint_ = VertexPaint();
    meshTransform_ = nullptr;
    Engine::MeshFilter* filter =
        target ? target->GetComponentInChildren<Engine::MeshFilter>(true) : nullptr;
    if (!filter || !filter->mesh()) {
        Engine::Log::Error("Cleaner: the level's target {} has no mesh to wash",
                           target ? target->name() : std::string("(none)"));
        flow->state.colors.clear();
        return;
    }
    std::shared_ptr<Engine::Mesh> mesh = filter->mesh();
    // Held here and by the filter only: nothing else shows these colours. Otherwise the item
    // gets a copy of its own, so painting it leaves the template and other objects alone.
    if (mesh.use_count() > 2) {
        auto own = std::make_shared<Engine::Mesh>(*mesh);
        filter->SetMesh(own);
        mesh = std::move(own);
    }

    const ItemCollectionInfo* record = GameManager::LevelRecord();
    const bool rockLevel = record && record->rockType != RockType::None;
    const bool wide = rockLevel || (GameData::IsInstanceValid() &&
                                    GameData::Instance()->CurrentLevel() == kWideRadiusLevel);
    cleaningRadius = wide ? kWideRadius : kDefaultRadius;
    OnStreamScale.Invoke(wide ? kWideRadius : 1.0f);

    meshTransform_ = filter->transform();
    paint_.Setup(std::move(mesh), LocalRadius(*filter->transform(), cleaningRadius));
    timeWinCountdown = kWinCountdownSeconds;
    countdownWin = false;
    MarkUnpublished({0, paint_.vertexCount()});
    UpdateMesh();
}

void Cleaner::ColorVertecis(const glm::vec3& hitPoint) {
    Engine::Transform* placement = meshTransform_.Get();
    if (!placement || !paint_.mesh()) {
        return;
    }
    const VertexPaint::Result result =
        paint_.Paint(placement->localToWorldMatrix(), hitPoint, cleaningRadius);
    if (result.mudCount > 0) {
        PlayMud(result.mudPoint, result.mudCount);
    }
    MarkUnpublished(result.changed);
    clean = result.cleanFraction;
    OnClean.Invoke(clean);

    const float cleanPercent = CleanPercent();
    if (!countdownWin && (cleanPercent <= 0.0f || clean / cleanPercent > kNearWinShare)) {
        countdownWin = true;  // the remaining time carries over
    }
    if (clean >= cleanPercent) {
        EndPass();
    }
    UpdateMesh();
}

void Cleaner::PlayMud(const glm::vec3& point, std::size_t vertexCount) {
    Engine::ParticleSystem* mud = mudParticles.Get();
    if (!mud) {
        return;
    }
    mud->transform()->SetPosition(point);
    // Played again for every muddy vertex; once the effect plays, a further Play changes nothing,
    // so the calls stop there.
    std::size_t plays = 0;
    do {
        mud->Play();
    } while (++plays < vertexCount && !mud->isPlaying());
}

void Cleaner::Update() {
    if (!countdownWin) {
        return;
    }
    timeWinCountdown -= Engine::Time::deltaTime();
    if (timeWinCountdown <= 0.0f) {
        EndPass();
    }
}

void Cleaner::CheckDoneCountdownWin() {
    countdownWin = false;
}

void Cleaner::EndPass() {
    // A pass ends once: the countdown cannot end it again in the same frame.
    countdownWin = false;
    FadeColor();
    if (!IsFoamLevel()) {
        OnWashDone.Invoke();
    }
}

void Cleaner::FadeColor() {
    Engine::GameObject* target = taregtObject.Get();
    SetItemColor* looks = target ? target->GetComponent<SetItemColor>() : nullptr;
    if (!IsFoamLevel()) {
        if (looks) {
            looks->SetDoneColor();
        }
        return;
    }
    const GameManager* flow = LevelFlow();
    if (!flow) {
        return;
    }
    if (flow->state.step == 1) {
        // The water pass is done: the item is finished and so is the level.
        if (looks) {
            looks->SetDoneColor();
        }
        OnWashDone.Invoke();
        return;
    }
    // The foam pass is done: the item is dirty under its foam, to be washed off with water.
    if (looks) {
        looks->SetBubbleColor();
    }
    paint_.ResetToRed();
    clean = 0.0f;
    MarkUnpublished({0, paint_.vertexCount()});
    UpdateMesh();
    OnFoamPassDone.Invoke();
}

void Cleaner::SpawnBubble(const glm::vec3& hitPoint) {
    const GameManager* flow = LevelFlow();
    if (!flow || flow->state.step != 0) {
        return;  // bubbles only in the foam pass
    }
    if (glm::distance(hitPoint, tempBubblePos) <= kBubbleSpacing) {
        return;
    }
    if (!Engine::Physics::OverlapSphere(hitPoint, kBubbleSpacing, bubbleLayer).empty()) {
        return;
    }
    listBubblePos.push_back(hitPoint);
    Halvek::ObjectPool::PoolingManager* pool = Halvek::ObjectPool::PoolingManager::Instance();
    if (!pool) {
        return;
    }
    // 1 + k / 100 with k drawn from -50 to -1: 0.5 to 0.99.
    const int k = Halvek::Utility::GetRandom(std::views::iota(-50, 0));
    const float scale = 1.0f + static_cast<float>(k) / 100.0f;
    Halvek::ObjectPool::BasePooling* bubble = pool->GetObject(
        Halvek::ObjectPool::ePrefabPool::Bubble, nullptr, hitPoint, glm::vec3(scale));
    if (!bubble) {
        return;
    }
    if (Engine::GameObject* target = taregtObject.Get()) {
        bubble->transform()->SetParent(target->transform(), true);  // turns with the item
    }
    tempBubblePos = bubble->transform()->position();
}

void Cleaner::MarkUnpublished(Engine::Mesh::Range range) {
    if (range.count == 0) {
        return;
    }
    if (unpublishedBegin_ == unpublishedEnd_) {
        unpublishedBegin_ = range.first;
        unpublishedEnd_ = range.first + range.count;
        return;
    }
    unpublishedBegin_ = std::min(unpublishedBegin_, range.first);
    unpublishedEnd_ = std::max(unpublishedEnd_, range.first + range.count);
}

void Cleaner::UpdateMesh() {
    GameManager* flow = GameManager::TryInstance();
    if (!flow) {
        return;
    }
    const std::span<const glm::vec4> colors = paint_.colors();
    std::vector<glm::vec4>& published = flow->state.colors;
    if (published.size() != colors.size()) {
        published.assign(colors.begin(), colors.end());
    } else if (unpublishedBegin_ < unpublishedEnd_) {
        const std::size_t end = std::min(unpublishedEnd_, colors.size());
        const std::size_t begin = std::min(unpublishedBegin_, end);
        std::copy(colors.begin() + static_cast<std::ptrdiff_t>(begin),
                  colors.begin() + static_cast<std::ptrdiff_t>(end),
                  published.begin() + static_cast<std::ptrdiff_t>(begin));
    }
    unpublishedBegin_ = unpublishedEnd_ = 0;
}

void Cleaner::OnDoneWash(Engine::Component* /*sender*/, const std::any& /*payload*/) {
    const ItemCollectionInfo* record = GameManager::LevelRecord();
    if (!record || record->rockType != RockType::None || record->isSpecialLevel ||
        record->skinGiftBoxID != 0 || record->decorItem) {
        return;
    }
    GameData::Instance()->AddItemCollect(GameData::Instance()->CurrentLevel());
    // The cabinets show the collected list when they are built; this scene has no cabinets yet.
}
