/*
 * Holds the references that make up one native-ad panel: its root object, three images and three
 * texts. They are plain public fields, and nothing in the class sets or reads them.
 */
#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

// The parts of a native-ad panel. No behaviour.
class NativeAdsItem : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Image> mainImage;
    Engine::Ref<Engine::UI::Image> adChoicesIcon;
    Engine::Ref<Engine::UI::Text> headline;
    Engine::Ref<Engine::UI::Text> callToAction;
    Engine::Ref<Engine::UI::Text> advertiser;
};
