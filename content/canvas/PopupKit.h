#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/Render/Sprite.h"
#include "engine/UI/UiFactory.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Content {

// The pieces the reward popups are laid out from, on the 1080 x 1920 canvas: the built art, a
// dimmed backdrop, a ribbon title, chunky buttons with a shadowed caption, and icons with texts.
namespace PopupKit {

Engine::UI::RectTransform* Rt(Engine::Component* component);
Engine::UI::RectTransform* Rt(Engine::GameObject* object);
// The built art's sprite, or none when the art is not loaded (tests).
Engine::SpriteRef Art(std::string_view name);
// When the text of `text` is a key of the string tables ("settings.title"), it shows that key's
// text in the current language from then on (see LocalizedText); other texts are left as they
// are. Label, Panel and ChunkyButton do this to their texts, so a layout passes keys.
Engine::UI::Text* Translate(Engine::UI::Text* text);
// `text` shows the table's `key` with `args` in its "{0}", "{1}"... places, in the current
// language from then on, shrinking to fit as above.
Engine::UI::Text* Translate(Engine::UI::Text* text, const std::string& key,
                            std::vector<std::string> args = {});
// The popups' text style: the default face, a soft purple-grey.
Engine::UI::UiStyle Style();

// A full-screen dim under everything (taps on it do nothing unless the popup wires it).
Engine::UI::Image* Dim(Engine::GameObject& root, float alpha = 0.72f);
// An element over the whole of `root` fitted to the screen's safe area (clear of notches and
// rounded corners): the controls of a full-screen screen go in it, its backdrop stays outside.
Engine::UI::RectTransform* SafeContent(Engine::GameObject& root);
// A full-screen tap catcher, transparent and hidden: the popup's animation blocker.
Engine::GameObject* Blocker(Engine::GameObject& root, const char* name = "BlockClick");
// A white rounded panel of `size` with a ribbon carrying `title` across its top.
Engine::UI::RectTransform* Panel(Engine::Transform* parent, glm::vec2 size, glm::vec2 position,
                                 std::string title, glm::vec4 ribbonColor);
// A sprite picture; a plain rounded-less colour when the art is missing.
Engine::UI::Image* Picture(Engine::Transform* parent, const char* name, glm::vec2 size,
                           const char* sprite, glm::vec4 color = glm::vec4(1.0f));
Engine::UI::Text* Label(Engine::Transform* parent, const char* name, std::string text,
                        glm::vec2 size, int fontSize, glm::vec4 color, bool shadow = false);
// A chunky button from a button sprite, with its caption in white over a soft shadow, the
// press-scale and the click sound. `fallback` colours it when the art is missing.
Engine::UI::Button* ChunkyButton(Engine::Transform* parent, const char* name, std::string label,
                                 const char* sprite, glm::vec2 size, glm::vec2 position,
                                 int fontSize = 56,
                                 glm::vec4 fallback = {0.35f, 0.75f, 0.4f, 1.0f});

// The water gun of skin `id` turning in a preview of `size` (its model under the picture, so it
// goes with it: previews see only their layer).
Engine::GameObject* GunPreview(Engine::Transform* parent, int id, glm::vec2 size);

// Turns its object about a local axis for as long as it is shown, on real time.
class Spin : public Engine::Component {
public:
    glm::vec3 degreesPerSecond{0.0f, 0.0f, -20.0f};

protected:
    void Update() override;
};

}  // namespace PopupKit
}  // namespace Content
