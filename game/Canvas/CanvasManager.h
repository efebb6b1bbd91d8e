#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/Core/Prefab.h"
#include "engine/Core/Ref.h"
#include "game/Canvas/BaseUI.h"
#include "game/Canvas/CanvasPrefAssets.h"
#include "game/Canvas/eUIName.h"
#include "game/core/SingletonComponent.h"

namespace Engine {
class GameObject;
namespace UI {
class Canvas;
class CanvasScaler;
class RectTransform;
}  // namespace UI
}  // namespace Engine

namespace Halvek::UIManager {

// The registry that shows every screen and popup by name. It sits on the scene's interface
// canvas and keeps three layers under it (Menu, Popup, AlwaysOnTop, later ones drawn on top).
// A screen is made from its template under its layer the first time it is pushed and is kept:
// hiding deactivates it and puts it on its name's hidden stack, and the next Push of that name
// shows the one hidden last. Templates come from `Serializers` (referenced up front) or, on first
// use, from the "CanvasPrefTable" resource. Main thread only.
class CanvasManager : public SingletonComponent<CanvasManager> {
public:
    // Set before the registry wakes (as an editor would).
    std::shared_ptr<const CanvasPrefAssets> Serializers;
    // Shown, in order, when the registry starts (None is skipped).
    std::vector<eUIName> startMenu;

    Engine::UI::Canvas* canvas = nullptr;
    Engine::UI::CanvasScaler* canvasScaler = nullptr;

    std::map<eUIName, Engine::PrefabRef> DictUIPref;
    std::map<eUIName, eUIType> DictUIType;
    // Every instance ever made per name, shown or hidden, in creation order.
    std::map<eUIName, std::vector<Engine::Ref<BaseUI>>> ListUI;
    // Hidden instances per name; the back is the one hidden last.
    std::map<eUIName, std::vector<Engine::Ref<BaseUI>>> DictUIDisabled;
    std::map<eUIType, Engine::Ref<Engine::UI::RectTransform>> DictMenu;

    // Screen width / height when the registry was made.
    float aspect() const { return aspect_; }
    const std::vector<eUIName>& StartMenus() const { return startMenu; }

    // Shows a screen of that name (a hidden one if any, else a new one on top of its layer),
    // runs its Init(args) and returns it. A name in neither the asset nor the table, or whose
    // template cannot be loaded, logs an error and returns nullptr.
    BaseUI* Push(eUIName identifier, const UIArgs& args = {});
    template <class T>
    T* Push(eUIName identifier, const UIArgs& args = {}) {
        return dynamic_cast<T*>(Push(identifier, args));
    }
    // Hides `ui`: deactivates it and puts it on its name's hidden stack (no check that it was
    // shown, so popping twice stacks it twice).
    void Pop(BaseUI* ui);
    // Calls the own Pop of the first shown instance of the name; nothing when none is shown.
    void Pop(eUIName identifier);
    // For every name: calls the own Pop of its first shown instance of that type.
    void Pop(eUIType identifier);

    // The first shown instance of the name (creation order), or nullptr.
    BaseUI* FindEnabling(eUIName identifier);
    template <class T>
    T* FindEnabling(eUIName identifier) {
        return dynamic_cast<T*>(FindEnabling(identifier));
    }
    bool IsShowing(eUIName identifier);
    // Any name has a shown instance of that type.
    bool IsHaveUIShowing(eUIType UIType) const;

    // Makes the screen the last child of its layer, so it draws over its layer's other screens.
    void GotoTop(BaseUI* baseUi);
    // Stretches the object's rect over its parent: anchors 0..1, pivot centre, no offsets.
    static void SetFullRect(Engine::GameObject* object);

    // The layer object of a type.
    Engine::UI::RectTransform* Layer(eUIType type) const;

    // Registers a name from the table when the registry does not know it yet; false when the
    // name has no usable template (logged).
    bool UpdateUIAsset(eUIName identifier);
    // Whether a Push of the name would find a template (in the asset, or in the table with its
    // resource registered), without registering it and without logging. Flows that go on to a
    // screen built later ask this first and take their fallback when it is false.
    bool HasScreen(eUIName identifier) const;

protected:
    void Awake() override;
    void Start() override;

private:
    float aspect_ = 1.0f;
};

}  // namespace Halvek::UIManager
