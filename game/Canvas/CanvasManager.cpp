/*
 * Creates, shows, hides and stacks screens by name. Awake registers the preset templates and
 * builds one full-size layer per screen type, which must exist before Push can parent a screen.
 * Names outside the presets are looked up in the table resource and registered when first needed.
 * Push prefers a hidden instance from DictUIDisabled over making a new one, and Pop puts it back
 * there. ListUI keeps each registered instance, shown or hidden, and the searches for shown
 * screens walk it.
 */
#include "game/Canvas/CanvasManager.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Resources.h"
#include "engine/Platform/Screen.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"

namespace Halvek::UIManager {

using Engine::GameObject;
using Engine::UI::RectTransform;

void CanvasManager::Awake() {
    SingletonComponent::Awake();
    // The base Awake can leave this object marked for destruction; returning keeps it from
    // building a second set of layers.
    if (gameObject()->isDestroying()) {
        return;
    }
    canvas = GetComponent<Engine::UI::Canvas>();
    canvasScaler = GetComponent<Engine::UI::CanvasScaler>();

    DictUIPref.clear();
    if (Serializers) {
        for (const CanvasPrefAssetItem& item : Serializers->uiAsset) {
            // The first item of a name wins, and its type is stored with it so the two always
            // match.
            if (!DictUIPref.contains(item.key)) {
                DictUIPref[item.key] = item.ui;
                DictUIType[item.key] = item.type;
            }
        }
    }
    const int height = Engine::Screen::height();
    // The cast avoids integer division: 1080 by 1920 gives 0.5625, not 0. A zero height falls back
    // to 1.
    aspect_ = height > 0 ? static_cast<float>(Engine::Screen::width()) / height : 1.0f;
    if (Serializers) {
        for (const CanvasPrefAssetItem& item : Serializers->uiAsset) {
            // Indexing alone creates the empty lists.
            DictUIDisabled[item.key];
            ListUI[item.key];
        }
    }
    // The order of this list is the stacking order: each new layer becomes the last sibling, so
    // AlwaysOnTop ends above Popup and Popup above Menu.
    for (eUIType type : {eUIType::Menu, eUIType::Popup, eUIType::AlwaysOnTop}) {
        GameObject* layer = GameObject::Create<RectTransform>(ToString(type), transform());
        layer->transform()->SetAsLastSibling();
        layer->transform()->SetLocalScale(glm::vec3(1.0f));
        SetFullRect(layer);
        DictMenu[type] =
            Engine::Ref<RectTransform>(static_cast<RectTransform*>(layer->transform()));
    }
}

void CanvasManager::Start() {
    // Pushed in list order, so of two entries on the same layer the later one ends on top.
    for (eUIName name : startMenu) {
        if (name != eUIName::None) {
            Push(name);
        }
    }
}

// Makes sure a name has a template entry. A preset entry counts even when its template is null;
// Push reports that case itself.
bool CanvasManager::UpdateUIAsset(eUIName identifier) {
    if (DictUIPref.contains(identifier)) {
        return true;
    }
    const auto table = Engine::Resources::Load<CanvasPrefTable>(CanvasPrefTable::kResourcePath);
    if (!table) {
        Engine::Log::Error("CanvasManager: no {} resource to find the screen {} in",
                           CanvasPrefTable::kResourcePath, ToString(identifier));
        return false;
    }
    const std::string key = ToString(identifier);
    for (const UISerializer& serializer : table->Serializers) {
        if (serializer.key != key) {
            continue;
        }
        auto prefab = Engine::Resources::Load<Engine::Prefab>(serializer.settingUI.resourcePath);
        if (!prefab) {
            Engine::Log::Error("CanvasManager: the screen {} has no template at \"{}\"", key,
                               serializer.settingUI.resourcePath);
            return false;
        }
        // Registered only after the load succeeded, so a failed name is looked up again on the
        // next call.
        DictUIPref[identifier] = std::move(prefab);
        DictUIType[identifier] = serializer.settingUI.UIType;
        DictUIDisabled[identifier];
        ListUI[identifier];
        return true;
    }
    Engine::Log::Error("CanvasManager: the screen {} is in neither the assets nor the table", key);
    return false;
}

// Answers without loading or registering the template and without logging here, unlike
// UpdateUIAsset.
bool CanvasManager::HasScreen(eUIName identifier) const {
    if (DictUIPref.contains(identifier)) {
        return true;
    }
    const auto table = Engine::Resources::Load<CanvasPrefTable>(CanvasPrefTable::kResourcePath);
    if (!table) {
        return false;
    }
    const std::string key = ToString(identifier);
    for (const UISerializer& serializer : table->Serializers) {
        if (serializer.key == key) {
            return Engine::Resources::Exists(serializer.settingUI.resourcePath);
        }
    }
    return false;
}

BaseUI* CanvasManager::Push(eUIName identifier, const UIArgs& args) {
    if (!UpdateUIAsset(identifier)) {
        return nullptr;
    }
    auto& hidden = DictUIDisabled[identifier];
    // The most recently hidden instance is reused first. It leaves the list before Init runs, so a
    // Push of the same name from inside Init cannot pick it again. Entries whose object has died
    // are dropped on the way.
    while (!hidden.empty()) {
        BaseUI* ui = hidden.back().Get();
        hidden.pop_back();
        if (Engine::IsAlive(ui) && Engine::IsAlive(ui->gameObject())) {
            ui->gameObject()->SetActive(true);
            GotoTop(ui);
            ui->Init(args);
            return ui;
        }
    }
    const Engine::PrefabRef& prefab = DictUIPref[identifier];
    if (!prefab) {
        Engine::Log::Error("CanvasManager: the screen {} has an empty template",
                           ToString(identifier));
        return nullptr;
    }
    // The layer comes from the registered type, not from the uiType of the instance.
    GameObject* object = Engine::Instantiate(*prefab, Layer(DictUIType[identifier]));
    auto* ui = object->GetComponent<BaseUI>();
    if (!ui) {
        // A single-instance screen already shown removes its copy as it wakes: the one shown
        // comes to the top and opens again with the new arguments.
        for (const auto& ref : ListUI[identifier]) {
            BaseUI* shown = ref.Get();
            if (Engine::IsAlive(shown) && shown->isShowing()) {
                Engine::Destroy(object);
                GotoTop(shown);
                shown->Init(args);
                return shown;
            }
        }
        Engine::Log::Error("CanvasManager: the template of {} has no screen component",
                           ToString(identifier));
        Engine::Destroy(object);
        return nullptr;
    }
    // Listed and named before Init, so a screen that looks itself up or closes itself during Init
    // is found and filed under the right name.
    ListUI[identifier].emplace_back(ui);
    ui->uiName = identifier;
    GotoTop(ui);
    ui->Init(args);
    return ui;
}

void CanvasManager::Pop(BaseUI* ui) {
    if (!Engine::IsAlive(ui)) {
        return;
    }
    ui->gameObject()->SetActive(false);
    // The uiName picks the list, so it must still be the name the screen was pushed under for the
    // next Push to find it.
    DictUIDisabled[ui->uiName].emplace_back(ui);
}

void CanvasManager::Pop(eUIName identifier) {
    if (BaseUI* ui = FindEnabling(identifier)) {
        // Goes through the screen's virtual Pop rather than hiding it directly, so a closing
        // animation can play first.
        ui->Pop();
    }
}

void CanvasManager::Pop(eUIType identifier) {
    // Collected first: a screen's Pop may push or pop others.
    std::vector<BaseUI*> toClose;
    for (const auto& [name, instances] : ListUI) {
        for (const auto& ref : instances) {
            BaseUI* ui = ref.Get();
            if (Engine::IsAlive(ui) && ui->uiType == identifier && ui->isShowing()) {
                toClose.push_back(ui);
                // One shown instance per name is enough here; the search moves on to the next
                // name.
                break;
            }
        }
    }
    for (BaseUI* ui : toClose) {
        // Checked again because closing an earlier screen may have destroyed this one.
        if (Engine::IsAlive(ui)) {
            ui->Pop();
        }
    }
}

BaseUI* CanvasManager::FindEnabling(eUIName identifier) {
    // Looking up an unregistered name loads its template, and logs an error if there is none.
    // IsShowing shares this effect.
    if (!UpdateUIAsset(identifier)) {
        return nullptr;
    }
    for (const auto& ref : ListUI[identifier]) {
        BaseUI* ui = ref.Get();
        if (Engine::IsAlive(ui) && ui->isShowing()) {
            return ui;
        }
    }
    return nullptr;
}

bool CanvasManager::IsShowing(eUIName identifier) {
    return FindEnabling(identifier) != nullptr;
}

// Only walks instances already made, so it never loads anything.
bool CanvasManager::IsHaveUIShowing(eUIType UIType) const {
    for (const auto& [name, instances] : ListUI) {
        for (const auto& ref : instances) {
            const BaseUI* ui = ref.Get();
            if (Engine::IsAlive(ui) && ui->uiType == UIType && ui->isShowing()) {
                return true;
            }
        }
    }
    return false;
}

void CanvasManager::GotoTop(BaseUI* baseUi) {
    if (Engine::IsAlive(baseUi)) {
        // Reorders among siblings only, so a screen cannot rise above a higher layer.
        baseUi->transform()->SetAsLastSibling();
    }
}

void CanvasManager::SetFullRect(GameObject* object) {
    auto* rect = dynamic_cast<RectTransform*>(object->transform());
    if (!rect) {
        Engine::Log::Warning("CanvasManager: {} has no rect to stretch", object->name());
        return;
    }
    // With the anchors on the parent's corners and both offsets zero, the rect follows the parent
    // at any size.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

RectTransform* CanvasManager::Layer(eUIType type) const {
    const auto it = DictMenu.find(type);
    return it == DictMenu.end() ? nullptr : it->second.Get();
}

}  // namespace Halvek::UIManager
