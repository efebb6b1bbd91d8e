#include "engine/UI/CanvasSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Core/GameObject.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/UiDrawList.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/LayoutInterfaces.h"
#include "engine/UI/RectMask.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI {
namespace {

struct WalkState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

void ApplyGroup(const GameObject* object, WalkState& state) {
    for (const CanvasGroup* group : object->GetComponents<CanvasGroup>()) {
        if (!group->isActiveAndEnabled()) {
            continue;
        }
        if (group->ignoreParentGroups()) {
            state.alpha = group->alpha();
            state.blocksRaycasts = group->blocksRaycasts();
        } else {
            state.alpha *= group->alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
        }
    }
}

void ApplyMask(const GameObject* object, WalkState& state) {
    const RectMask* mask = object->GetComponent<RectMask>();
    if (!mask || !mask->isActiveAndEnabled()) {
        return;
    }
    const auto* rt = dynamic_cast<const RectTransform*>(object->transform());
    if (!rt) {
        return;
    }
    const Rect r = rt->worldRect();
    state.clip = state.clipped ? state.clip.Intersect(r) : r;
    state.clipped = true;
}

bool OwnsUnit(const GameObject* object) {
    const Canvas* canvas = object->GetComponent<Canvas>();
    return canvas && canvas->isActiveAndEnabled() && canvas->overrideSorting();
}

void Walk(GameObject* object, WalkState state, Canvas* unit, bool unitRoot,
          std::vector<DrawEntry>& out) {
    if (!object->activeSelf() || object->isDestroying()) {
        return;
    }
    if (!unitRoot && OwnsUnit(object)) {
        return;  // drawn in its own list
    }
    ApplyGroup(object, state);
    for (const auto& component : object->components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get());
            graphic && graphic->isActiveAndEnabled()) {
            out.push_back(
                {graphic, unit, state.alpha, state.blocksRaycasts, state.clipped, state.clip});
        }
    }
    ApplyMask(object, state);
    const int count = object->childObjectCount();
    for (int i = 0; i < count; ++i) {
        Walk(object->childObject(i), state, unit, false, out);
    }
}

// What the groups and masks above a nested canvas impose on it.
WalkState InheritedState(const Canvas* unit) {
    std::vector<const GameObject*> above;
    for (const GameObject* o = unit->gameObject()->parentObject(); o; o = o->parentObject()) {
        above.push_back(o);
    }
    WalkState state;
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        ApplyGroup(*it, state);
        ApplyMask(*it, state);
    }
    return state;
}

// Sibling indices from the root down, the active scene before the persistent one.
std::vector<int> HierarchyPath(const GameObject* object) {
    std::vector<int> path;
    const GameObject* top = object;
    for (const GameObject* o = object; o; o = o->parentObject()) {
        path.push_back(o->transform()->GetSiblingIndex());
        top = o;
    }
    const bool persistent =
        World::HasCurrent() && top->scene() == &World::Current().persistentScene();
    path.push_back(persistent ? 1 : 0);
    std::reverse(path.begin(), path.end());
    return path;
}

void RunLayout(GameObject* object, std::vector<ILayoutController*>& scratch) {
    if (!object->activeSelf() || object->isDestroying()) {
        return;
    }
    scratch.clear();
    for (const auto& component : object->components()) {
        if (auto* controller = dynamic_cast<ILayoutController*>(component.get());
            controller && component->isActiveAndEnabled()) {
            scratch.push_back(controller);
        }
    }
    std::stable_sort(scratch.begin(), scratch.end(),
                     [](const ILayoutController* a, const ILayoutController* b) {
                         return a->layoutPhase() < b->layoutPhase();
                     });
    // Controllers may create objects; work from a copy.
    const std::vector<ILayoutController*> controllers = scratch;
    for (ILayoutController* controller : controllers) {
        controller->SetLayout();
    }
    const int count = object->childObjectCount();
    for (int i = 0; i < count; ++i) {
        RunLayout(object->childObject(i), scratch);
    }
}

bool SameBatch(const UiDrawCommand& c, const Texture* texture, bool alphaMask, bool clip,
               const Rect& clipRect) {
    if (c.texture != texture || c.alphaMask != alphaMask || c.clip != clip) {
        return false;
    }
    return !clip ||
           c.clipRect == glm::vec4(clipRect.x, clipRect.y, clipRect.width, clipRect.height);
}

}  // namespace

CanvasSystem& CanvasSystem::Get() {
    World& world = World::Current();
    if (auto* system = world.GetSystem<CanvasSystem>()) {
        return *system;
    }
    return *world.AddSystem(std::make_unique<CanvasSystem>());
}

void CanvasSystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
        canvases_.push_back(canvas);
    }
}

void CanvasSystem::Unregister(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

void CanvasSystem::UpdateLayout() {
    const glm::vec2 screen(static_cast<float>(Screen::width()),
                           static_cast<float>(Screen::height()));
    std::vector<ILayoutController*> scratch;
    // Layout controllers may enable canvases; walk a copy.
    const std::vector<Canvas*> canvases = canvases_;
    for (Canvas* canvas : canvases) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) {
            continue;
        }
        if (const auto* scaler = canvas->GetComponent<CanvasScaler>();
            scaler && scaler->isActiveAndEnabled()) {
            canvas->SetScaleFactor(scaler->ComputeScaleFactor(screen));
        }
        canvas->FitToScreen(Screen::width(), Screen::height());
        RunLayout(canvas->gameObject(), scratch);
    }
}

std::vector<Canvas*> CanvasSystem::DrawOrder() const {
    struct Unit {
        Canvas* canvas;
        std::int64_t key;
        std::vector<int> path;
    };
    std::vector<Unit> units;
    for (Canvas* canvas : canvases_) {
        if (canvas->isActiveAndEnabled() && canvas->drawsOwnList()) {
            units.push_back({canvas, canvas->sortKey(), HierarchyPath(canvas->gameObject())});
        }
    }
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
        return a.key != b.key ? a.key < b.key : a.path < b.path;
    });
    std::vector<Canvas*> order;
    order.reserve(units.size());
    for (const Unit& unit : units) {
        order.push_back(unit.canvas);
    }
    return order;
}

void CanvasSystem::CollectGraphics(std::vector<DrawEntry>& out) const {
    for (Canvas* canvas : DrawOrder()) {
        const WalkState state = canvas->isRootCanvas() ? WalkState{} : InheritedState(canvas);
        Walk(canvas->gameObject(), state, canvas, true, out);
    }
}

void CanvasSystem::Render() {
    UpdateLayout();
    entries_.clear();
    CollectGraphics(entries_);
    drawn_ = culled_ = 0;
    std::size_t begin = 0;
    for (Canvas* canvas : DrawOrder()) {
        std::size_t end = begin;
        while (end < entries_.size() && entries_[end].canvas == canvas) {
            ++end;
        }
        BuildList(canvas, entries_, begin, end);
        if (!canvas->drawList_.commands.empty()) {
            UiDrawQueue::Submit(&canvas->drawList_);
        }
        begin = end;
    }
}

void CanvasSystem::EndFrame() {
    // The renderer clears the queue when it draws; without one (headless) nobody else would.
    UiDrawQueue::Clear();
}

void CanvasSystem::BuildList(Canvas* canvas, const std::vector<DrawEntry>& entries,
                             std::size_t begin, std::size_t end) {
    UiDrawList& list = canvas->drawList_;
    list.Clear();
    list.sortKey = canvas->sortKey();
    const float scale = canvas->scaleFactor();
    for (std::size_t i = begin; i < end; ++i) {
        const DrawEntry& entry = entries[i];
        Graphic* graphic = entry.graphic;
        const RectTransform* rt = graphic->rectTransform();
        if (!rt) {
            continue;
        }
        glm::vec4 multiplier = graphic->tintColor();
        multiplier.a *= entry.alpha;
        const UiMesh& mesh = graphic->GetMesh(scale);
        if (mesh.indices.empty() || multiplier.a <= 0.0f) {
            continue;
        }
        const glm::mat4& m = rt->localToWorldMatrix();
        glm::vec2 snap(0.0f);
        if (graphic->pixelSnap() && m[0][1] == 0.0f && m[1][0] == 0.0f) {
            const glm::vec2 origin = glm::vec2(m * glm::vec4(graphic->SnapOrigin(), 0.0f, 1.0f));
            snap = glm::round(origin) - origin;
        }
        const std::size_t base = list.vertices.size();
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const UiVertex& v : mesh.vertices) {
            const glm::vec2 p = glm::vec2(m * glm::vec4(v.position, 0.0f, 1.0f)) + snap;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            list.vertices.push_back({p, v.uv, v.color * multiplier});
        }
        bool clip = entry.clipped;
        if (clip) {
            const Rect bounds = Rect::MinMax(lo, hi);
            if (!bounds.Overlaps(entry.clip)) {
                list.vertices.resize(base);
                ++culled_;
                continue;
            }
            // Wholly inside: no clipping needed, which keeps batches together.
            clip = !(lo.x >= entry.clip.x && lo.y >= entry.clip.y && hi.x <= entry.clip.xMax() &&
                     hi.y <= entry.clip.yMax());
        }
        const Texture* texture = graphic->mainTexture();
        const bool alphaMask = graphic->alphaMask();
        const auto firstIndex = static_cast<std::uint32_t>(list.indices.size());
        for (std::uint32_t index : mesh.indices) {
            list.indices.push_back(static_cast<std::uint32_t>(base) + index);
        }
        const auto count = static_cast<std::uint32_t>(mesh.indices.size());
        if (!list.commands.empty() &&
            SameBatch(list.commands.back(), texture, alphaMask, clip, entry.clip)) {
            list.commands.back().indexCount += count;
        } else {
            UiDrawCommand command;
            command.texture = texture;
            command.firstIndex = firstIndex;
            command.indexCount = count;
            command.alphaMask = alphaMask;
            command.clip = clip;
            if (clip) {
                command.clipRect =
                    glm::vec4(entry.clip.x, entry.clip.y, entry.clip.width, entry.clip.height);
            }
            list.commands.push_back(command);
        }
        ++drawn_;
    }
}

}  // namespace Engine::UI
