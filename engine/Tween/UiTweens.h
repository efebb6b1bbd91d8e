#pragma once

// The interface and render shortcuts of Tween, with the types they take:
//
//   Tween::Fade(image, 0.0f, 0.3f);                       // Image, RawImage, Text: colour alpha
//   Tween::Fade(canvasGroup, 1.0f, 0.2f).SetRealTime();
//   Tween::Color(text, {1, 0.8f, 0, 1}, 0.5f);
//   Tween::FadeMaterial(renderer->material(), 0.0f, 1.0f, renderer);
//   Tween::FieldOfView(camera, 45.0f, 0.4f);
//   Tween::AnchorPos(rect, {0, -120}, 0.3f).SetEase(Ease::OutBack);
//   Tween::SizeDelta(rect, {200, 80}, 0.3f);
//   Tween::ShakeAnchorPos(rect, 0.4f, {12, 12}, 20);
//
// They are declared in Tween.h (with forward declarations only, so that header stays light) and
// are thin wrappers over Tween::To / Tween::Shake with the component as the target: Kill(target)
// stops them and they die quietly when the component is destroyed.

#include "engine/Render/Camera.h"
#include "engine/Render/Material.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Image.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
