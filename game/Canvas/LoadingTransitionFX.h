#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "game/core/SingletonComponent.h"

namespace Engine {
class Animator;
namespace UI {
class Image;
}
}  // namespace Engine

// The full-screen overlay that covers scene changes. Its animator plays a cover ("In") and an
// uncover ("Out") state per transition type, whose clips raise EndLoadingInAnimEvent and
// EndLoadingOutAnimEvent at their ends; type 2 also fills a progress bar. Lives with the scene
// loader across scene loads. Main thread only.
class LoadingTransitionFX : public Halvek::SingletonComponent<LoadingTransitionFX> {
public:
    enum class TransitionType { Type1 = 0, Type2 = 1, Type3 = 2 };

    Engine::Ref<Engine::Animator> animator;
    std::string nameAnimIdle = "LoadingTransitionIdle";
    std::string nameAnimInType1 = "LoadingTransitionInType1";
    std::string nameAnimOutType1 = "LoadingTransitionOutType1";
    std::string nameAnimInType2 = "LoadingTransitionInType2";
    std::string nameAnimOutType2 = "LoadingTransitionOutType2";
    std::string nameAnimInType3 = "LoadingTransitionInType3";
    std::string nameAnimOutType3 = "LoadingTransitionOutType3";
    // The bar whose width is animated; sizeFill is its full size, measured when this wakes.
    Engine::Ref<Engine::UI::Image> fillProgressImage;
    glm::vec2 sizeFill{0.0f};
    TransitionType transitionType = TransitionType::Type3;
    Engine::Action callBackEndAnimInEvent;
    Engine::Action callBackEndAnimOutEvent;

    // Plays the type's cover state from its start; `callBack` runs once when it has covered.
    void ActiveLoading(TransitionType type, Engine::Action callBack);
    // Plays the uncover state of the running type; `callBack` runs once when it has uncovered.
    void DisableLoading(Engine::Action callBack = nullptr);
    void TransitionType1(Engine::Action callBackEndAnimIn);
    void TransitionType3(Engine::Action callBackEndAnimIn);
    // Covers with the bar, and fills it to `percent` of its width at `speed` canvas units per
    // second of real time; `callBackEndFill` runs when it is there.
    void TransitionType2(float percent, float speed, Engine::Action callBackEndFill,
                         Engine::Action callBackEndAnimIn);
    void FillLoading(float percent, float speed, Engine::Action callBack);

    // Raised by the end of each cover clip and of each uncover clip.
    void EndLoadingInAnimEvent();
    void EndLoadingOutAnimEvent();

    // The bar's current width (canvas units).
    float fillWidth() const;

protected:
    void Awake() override;

private:
    const std::string& CoverState(TransitionType type) const;
    const std::string& UncoverState(TransitionType type) const;
    void ResetBar();
};
