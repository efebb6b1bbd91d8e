/*
 * Turns the canvases' object trees into flat draw lists in two stages. Refresh walks the trees
 * when a version counter has moved and stores graphics plus a chain of group and mask nodes;
 * CollectGraphics then resolves those nodes into alpha, hit and clip values on every call. Render
 * runs layout first, since clip rects and matrices depend on it, then collects entries and cuts
 * them into one run per canvas for BuildList. That cutting works because entries come out in the
 * same canvas order as order_.
 */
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

// A nested canvas that does not override sorting stays part of the enclosing walk, so its graphics
// join the outer canvas's list.
bool OwnsUnit(const GameObject* object) {
    const Canvas* canvas = object->GetComponent<Canvas>();
    return canvas && canvas->isActiveAndEnabled() && canvas->overrideSorting();
}

// Sibling indices from the root down, the active scene before the persistent one.
std::vector<int> HierarchyPath(const GameObject* object) {
    // Vectors compare element by element, so a parent's path {0, 1} sorts before its third child's
    // {0, 1, 2}, which gives bottom-to-top tree order.
    std::vector<int> path;
    const GameObject* top = object;
    for (const GameObject* o = object; o; o = o->parentObject()) {
        path.push_back(o->transform()->GetSiblingIndex());
        top = o;
    }
    const bool persistent =
        World::HasCurrent() && top->scene() == &World::Current().persistentScene();
    // Pushed last so that the reversal puts it first, where it outweighs every sibling index.
    path.push_back(persistent ? 1 : 0);
    std::reverse(path.begin(), path.end());
    return path;
}

// Appends the enabled controllers of a subtree, parents before children; an inactive or dying
// object hides its whole subtree.
void CollectControllers(GameObject* object, std::vector<ILayoutController*>& out) {
    if (!object->activeSelf() || object->isDestroying()) {
        return;
    }
    const std::size_t first = out.size();
    for (const auto& component : object->components()) {
        if (auto* controller = dynamic_cast<ILayoutController*>(component.get());
            controller && component->isActiveAndEnabled()) {
            out.push_back(controller);
        }
    }
    // Sorts just the slice this object added, by phase. Sorting from the start of the list would
    // mix in the ancestors' controllers and break the parents-first order.
    std::stable_sort(out.begin() + static_cast<long>(first), out.end(),
                     [](const ILayoutController* a, const ILayoutController* b) {
                         return a->layoutPhase() < b->layoutPhase();
                     });
    const int count = object->childObjectCount();
    for (int i = 0; i < count; ++i) {
        CollectControllers(object->childObject(i), out);
    }
}

// Tells whether a graphic can extend an existing command instead of starting a new one. Clip rects
// are compared only when both are clipped, as an unclipped command leaves its rect unset.
bool SameBatch(const UiDrawCommand& c, const Texture* texture, bool alphaMask, bool clip,
               const Rect& clipRect) {
    if (c.texture != texture || c.alphaMask != alphaMask || c.clip != clip) {
        return false;
    }
    return !clip ||
           c.clipRect == glm::vec4(clipRect.x, clipRect.y, clipRect.width, clipRect.height);
}

}  // namespace

CanvasSystem& CanvasSystem::Of(World& world) {
    if (auto* system = world.GetSystem<CanvasSystem>()) {
        return *system;
    }
    return *world.AddSystem(std::make_unique<CanvasSystem>());
}

CanvasSystem& CanvasSystem::Get() {
    return Of(World::Current());
}

// Registering twice keeps one entry, so a canvas is never laid out or drawn twice, but still marks
// the structure changed.
void CanvasSystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
        canvases_.push_back(canvas);
    }
    UiBehaviour::MarkStructureChanged();
}

// The cached lists still hold the pointer after this; marking the change makes the next Refresh
// drop it before they are read.
void CanvasSystem::Unregister(Canvas* canvas) {
    std::erase(canvases_, canvas);
    UiBehaviour::MarkStructureChanged();
}

// Chains a node for each enabled group on the object, and for its mask if asked, below `node`.
// Returns the innermost node, or `node` itself when nothing was added.
int CanvasSystem::AddNodesOf(const GameObject* object, int node, bool withMask) const {
    for (const CanvasGroup* group : object->GetComponents<CanvasGroup>()) {
        if (group->isActiveAndEnabled()) {
            nodes_.push_back({node, group, nullptr});
            node = static_cast<int>(nodes_.size()) - 1;
        }
    }
    if (withMask) {
        const RectMask* mask = object->GetComponent<RectMask>();
        const auto* rt = dynamic_cast<const RectTransform*>(object->transform());
        if (mask && mask->isActiveAndEnabled() && rt) {
            nodes_.push_back({node, nullptr, rt});
            node = static_cast<int>(nodes_.size()) - 1;
        }
    }
    return node;
}

// Walks depth first, storing an object's graphics before its children's, so children draw on top.
// `node` is passed by value, so what one subtree adds to the chain does not leak to its siblings.
void CanvasSystem::CollectObject(GameObject* object, int node, Canvas* unit, bool unitRoot) const {
    if (!object->activeSelf() || object->isDestroying()) {
        return;
    }
    // The unit's own root also passes OwnsUnit when it overrides sorting; without the flag its
    // walk would stop here and draw nothing.
    if (!unitRoot && OwnsUnit(object)) {
        return;  // drawn in its own list
    }
    // Groups go in before the graphics because they affect the object's own picture; the mask is
    // left out here and added after them.
    node = AddNodesOf(object, node, false);
    for (const auto& component : object->components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get());
            graphic && graphic->isActiveAndEnabled()) {
            cached_.push_back({graphic, unit, node});
        }
    }
    // A mask clips what is under it, not its own graphic.
    const int before = static_cast<int>(nodes_.size());
    const RectMask* mask = object->GetComponent<RectMask>();
    const auto* rt = dynamic_cast<const RectTransform*>(object->transform());
    if (mask && mask->isActiveAndEnabled() && rt) {
        nodes_.push_back({node, nullptr, rt});
        // The size taken before the push is the index of the new mask node.
        node = before;
    }
    const int count = object->childObjectCount();
    for (int i = 0; i < count; ++i) {
        CollectObject(object->childObject(i), node, unit, false);
    }
}

void CanvasSystem::CollectUnit(Canvas* unit) const {
    // -1 means no group or mask applies.
    int node = -1;
    if (!unit->isRootCanvas()) {
        // The groups and masks above a nested canvas apply to it too.
        std::vector<const GameObject*> above;
        for (const GameObject* o = unit->gameObject()->parentObject(); o; o = o->parentObject()) {
            above.push_back(o);
        }
        // Goes from the root down, because each node must be stored after its parent for
        // CollectGraphics to resolve them in one pass.
        for (auto it = above.rbegin(); it != above.rend(); ++it) {
            node = AddNodesOf(*it, node, true);
        }
    }
    CollectObject(unit->gameObject(), node, unit, true);
}

// Compares two counters with those of the last rebuild and returns early when both match. The
// cached counters start at the largest 64-bit value, so the first call rebuilds.
void CanvasSystem::Refresh() const {
    const std::uint64_t hierarchy = World::Current().hierarchyVersion();
    const std::uint64_t structure = UiBehaviour::structureVersion();
    if (hierarchy == cachedHierarchy_ && structure == cachedStructure_) {
        return;
    }
    ++rebuilds_;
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
    // The sort key decides first; equal keys fall back to tree position, so the result does not
    // depend on the order in which canvases registered.
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
        return a.key != b.key ? a.key < b.key : a.path < b.path;
    });
    order_.clear();
    nodes_.clear();
    cached_.clear();
    for (const Unit& unit : units) {
        order_.push_back(unit.canvas);
        CollectUnit(unit.canvas);
    }
    layoutRoots_.clear();
    for (Canvas* canvas : canvases_) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) {
            continue;
        }
        const auto* scaler = canvas->GetComponent<CanvasScaler>();
        // A missing or disabled scaler is stored as null, and UpdateLayout then leaves the
        // canvas's scale factor as it is.
        LayoutRoot root{canvas, scaler && scaler->isActiveAndEnabled() ? scaler : nullptr, {}};
        CollectControllers(canvas->gameObject(), root.controllers);
        layoutRoots_.push_back(std::move(root));
    }
    // Reading the trees must not count as a change of them.
    cachedHierarchy_ = World::Current().hierarchyVersion();
    cachedStructure_ = UiBehaviour::structureVersion();
}

// The order matters for each root: scale factor first, then the fit to the screen, then the
// controllers, which work within the resulting rects.
void CanvasSystem::UpdateLayout() {
    Refresh();
    const glm::vec2 screen(static_cast<float>(Screen::width()),
                           static_cast<float>(Screen::height()));
    // Controllers only set rects; a copy guards against one that does more.
    const std::vector<LayoutRoot> roots = layoutRoots_;
    for (const LayoutRoot& root : roots) {
        if (root.scaler) {
            root.canvas->SetScaleFactor(root.scaler->ComputeScaleFactor(screen));
        }
        root.canvas->FitToScreen(Screen::width(), Screen::height());
        for (ILayoutController* controller : root.controllers) {
            controller->SetLayout();
        }
    }
}

std::vector<Canvas*> CanvasSystem::DrawOrder() const {
    Refresh();
    return order_;
}

// Appends to `out` without clearing it. Since parents precede children in nodes_, one forward pass
// finds each parent's state finished: a group of 0.5 under another of 0.5 gives 0.25.
void CanvasSystem::CollectGraphics(std::vector<DrawEntry>& out) const {
    Refresh();
    states_.resize(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        NodeState state =
            node.parent >= 0 ? states_[static_cast<std::size_t>(node.parent)] : NodeState{};
        if (const CanvasGroup* group = node.group) {
            // Ignoring parents replaces the inherited alpha and hit flag, but the clip from masks
            // above still applies.
            if (group->ignoreParentGroups()) {
                state.alpha = group->alpha();
                state.blocksRaycasts = group->blocksRaycasts();
            } else {
                state.alpha *= group->alpha();
                state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
            }
        }
        if (node.mask) {
            const Rect r = node.mask->worldRect();
            // Nested masks narrow the clip to their common area; the first mask has nothing to
            // intersect with.
            state.clip = state.clipped ? state.clip.Intersect(r) : r;
            state.clipped = true;
        }
        states_[i] = state;
    }
    out.reserve(out.size() + cached_.size());
    for (const Cached& c : cached_) {
        const NodeState state =
            c.node >= 0 ? states_[static_cast<std::size_t>(c.node)] : NodeState{};
        out.push_back(
            {c.graphic, c.canvas, state.alpha, state.blocksRaycasts, state.clipped, state.clip});
    }
}

void CanvasSystem::Render() {
    UpdateLayout();
    entries_.clear();
    CollectGraphics(entries_);
    drawn_ = culled_ = 0;
    std::size_t begin = 0;
    // Read after CollectGraphics, whose Refresh may have rebuilt order_, so it matches the
    // entries. A canvas without graphics gets an empty run, which still clears its old list but
    // submits nothing.
    for (Canvas* canvas : order_) {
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

// Writes entries [begin, end) into the canvas's list as screen-space vertices, merging neighbours
// that share the same state.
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
        if (!rt || graphic->isDestroying()) {
            continue;
        }
        glm::vec4 multiplier = graphic->tintColor();
        multiplier.a *= entry.alpha;
        // Fully transparent graphics are dropped before their mesh is requested, and count as
        // neither drawn nor culled.
        if (multiplier.a <= 0.0f) {
            continue;
        }
        const UiMesh& mesh = graphic->GetMesh(scale);
        if (mesh.indices.empty()) {
            continue;
        }
        const glm::mat4& m = rt->localToWorldMatrix();
        glm::vec2 snap(0.0f);
        // Zero off-diagonal terms mean no rotation or skew. The whole mesh then shifts by one
        // offset: an origin at 10.3 moves by -0.3 to 10, keeping its size.
        if (graphic->pixelSnap() && m[0][1] == 0.0f && m[1][0] == 0.0f) {
            const glm::vec2 origin = glm::vec2(m * glm::vec4(graphic->SnapOrigin(), 0.0f, 1.0f));
            snap = glm::round(origin) - origin;
        }
        // Screen bounds of the mesh from its local bounds, to cull before transforming.
        const Rect local = graphic->meshBounds();
        // Starts inverted so the first corner sets both bounds. All four corners are needed
        // because a rotated rect can have its extremes at any of them.
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const glm::vec2& corner : {local.min(), glm::vec2(local.x, local.yMax()), local.max(),
                                        glm::vec2(local.xMax(), local.y)}) {
            const glm::vec2 p = glm::vec2(m * glm::vec4(corner, 0.0f, 1.0f)) + snap;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        bool clip = entry.clipped;
        if (clip) {
            if (!Rect::MinMax(lo, hi).Overlaps(entry.clip)) {
                ++culled_;
                continue;
            }
            // Wholly inside: no clipping needed, which keeps batches together.
            clip = !(lo.x >= entry.clip.x && lo.y >= entry.clip.y && hi.x <= entry.clip.xMax() &&
                     hi.y <= entry.clip.yMax());
        }
        const std::size_t base = list.vertices.size();
        for (const UiVertex& v : mesh.vertices) {
            const glm::vec2 p = glm::vec2(m * glm::vec4(v.position, 0.0f, 1.0f)) + snap;
            list.vertices.push_back({p, v.uv, v.color * multiplier});
        }
        const Texture* texture = graphic->mainTexture();
        const bool alphaMask = graphic->alphaMask();
        const auto firstIndex = static_cast<std::uint32_t>(list.indices.size());
        for (std::uint32_t index : mesh.indices) {
            // Mesh indices count from the mesh's own first vertex; with 4 vertices already in the
            // list, index 2 becomes 6.
            list.indices.push_back(static_cast<std::uint32_t>(base) + index);
        }
        const auto count = static_cast<std::uint32_t>(mesh.indices.size());
        // Only the last command is tried, since joining an earlier one would draw this graphic
        // beneath those in between. Its indices directly follow that command's range, so raising
        // the count is enough.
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
