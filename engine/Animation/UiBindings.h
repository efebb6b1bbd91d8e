#pragma once

namespace Engine {

// Registers the animatable properties of the interface with PropertyBindings, so clips can key
// them:
//   "Graphic.color", "Image.color", "Text.color" (vec4), "Graphic.alpha" (float: the colour's
//   alpha of any graphic), "CanvasGroup.alpha" (float), "Image.sprite" (sprite),
//   "Image.fillAmount" (float), "RectTransform.anchoredPosition", "RectTransform.sizeDelta"
//   (vec2).
// "Graphic.*" finds any graphic on the object (the first one); "Image.*" and "Text.*" only that
// kind. InstallDefaultSystems calls it, so every world made by the app or the test world has
// them; calling it again does nothing.
void RegisterUiPropertyBindings();

}  // namespace Engine
