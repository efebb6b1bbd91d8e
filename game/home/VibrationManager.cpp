/*
 * Translates the game's impact style into the engine's and sends one pulse, unless player data
 * exists and has vibration off.
 */
#include "game/home/VibrationManager.h"

#include "engine/Platform/Haptics.h"
#include "game/GameData/Scripts/GameData.h"

namespace Halvek {

namespace {

Engine::HapticStyle Impact(ImpactFeedbackStyle style) {
    switch (style) {
        case ImpactFeedbackStyle::Heavy:
            return Engine::HapticStyle::HeavyImpact;
        case ImpactFeedbackStyle::Medium:
            return Engine::HapticStyle::MediumImpact;
        case ImpactFeedbackStyle::Light:
            return Engine::HapticStyle::LightImpact;
        case ImpactFeedbackStyle::Rigid:
            return Engine::HapticStyle::RigidImpact;
        case ImpactFeedbackStyle::Soft:
            return Engine::HapticStyle::SoftImpact;
    }
    // Reached only by a value outside the enumerators, such as a cast integer. As the switch has
    // no default label, compilers can warn when a new style lacks its case.
    return Engine::HapticStyle::MediumImpact;
}

}  // namespace

void VibrationManager::Vibrate(ImpactFeedbackStyle style) {
    if (GameData::IsInstanceValid() && !GameData::Instance()->Vibrate()) {
        return;
    }
    Engine::Haptics::Impact(Impact(style));
}

}  // namespace Halvek
