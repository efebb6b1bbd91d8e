/*
 * Fills the property registry with the interface's colours, alphas, sprite, fill and rectangle
 * values, once per process. Plain properties pass a getter and setter pair, while colours and
 * Graphic.alpha use lambdas.
 */
#include "engine/Animation/UiBindings.h"

#include "engine/Animation/PropertyBindings.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

namespace Engine {

using UI::CanvasGroup;
using UI::Graphic;
using UI::Image;
using UI::RectTransform;
using UI::Text;

namespace {

// The colour of one kind of graphic (so "Image.color" skips a Text on the same object).
template <class G>
void RegisterColor(std::string name) {
    // The type is given explicitly: if G inherits color from Graphic, &G::color would deduce
    // Graphic and match any graphic.
    PropertyBindings::Register<G, glm::vec4>(
        std::move(name), [](const G& g) { return g.color(); },
        [](G& g, const glm::vec4& c) { g.SetColor(c); });
}

}  // namespace

void RegisterUiPropertyBindings() {
    // Registering again would replace bindings, undoing any that other code had put under these
    // names since the first call.
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    RegisterColor<Graphic>("Graphic.color");
    RegisterColor<Image>("Image.color");
    RegisterColor<Text>("Text.color");
    PropertyBindings::Register<Graphic, float>(
        "Graphic.alpha", [](const Graphic& g) { return g.color().a; },
        [](Graphic& g, const float& a) {
            // Changes alpha only: (1, 0.5, 0, 1) with a = 0.25 becomes (1, 0.5, 0, 0.25).
            // Graphic.color writes the same alpha, so the later write wins.
            glm::vec4 c = g.color();
            c.a = a;
            g.SetColor(c);
        });
    PropertyBindings::Register("CanvasGroup.alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
    PropertyBindings::Register("Image.sprite", &Image::sprite, &Image::SetSprite);
    PropertyBindings::Register("Image.fillAmount", &Image::fillAmount, &Image::SetFillAmount);
    PropertyBindings::Register("RectTransform.anchoredPosition", &RectTransform::anchoredPosition,
                               &RectTransform::SetAnchoredPosition);
    PropertyBindings::Register("RectTransform.sizeDelta", &RectTransform::sizeDelta,
                               &RectTransform::SetSizeDelta);
}

}  // namespace Engine
