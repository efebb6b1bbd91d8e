#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/config/CatalogueTypes.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
}
}  // namespace Engine

// One tab of the skin shop: its selected and unselected looks and the kind it opens. Main
// thread only.
class TabObjectUI : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> selectedObj;
    Engine::Ref<Engine::GameObject> unselectedObj;
    Engine::Ref<Engine::UI::Button> tabButton;
    SkinShopType skinShopType = SkinShopType::Gun;

    void Select();
    void UnSelect();
    bool IsSelected() const;
};
