#include "game/home/VibrationManager.h"

#include "engine/Platform/Haptics.h"
#include "game/GameData/Scripts/GameData.h"

namespace Halvek {

int VibrationManager::Milliseconds(ImpactFeedbackStyle style) {
    switch (style) {
        case ImpactFeedbackStyle::Heavy:
            return 100;
        case ImpactFeedbackStyle::Medium:
            return 50;
        case ImpactFeedbackStyle::Light:
            return 30;
        case ImpactFeedbackStyle::Rigid:
            return 20;
        case ImpactFeedbackStyle::Soft:
            return 10;
    }
    return 0;
}

void VibrationManager::Vibrate(ImpactFeedbackStyle style) {
    if (GameData::IsInstanceValid() && !GameData::Instance()->Vibrate()) {
        return;
    }
    if (const int ms = Milliseconds(style); ms > 0) {
        Engine::Haptics::Vibrate(ms);
    }
}

}  // namespace Halvek
