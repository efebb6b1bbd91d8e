#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/AutoplayAim.h"
#include "app/AutoplayRules.h"
#include "app/FaultWatch.h"
#include "app/FrameDriver.h"
#include "engine/Core/Ref.h"

class GameManager;
class GameplayMenu;

namespace Engine {
class GameObject;
class Mesh;
class Transform;
}  // namespace Engine

namespace Shinebox {

// `--autoplay N`: plays N levels from the saved state through Input, as a player would: presses
// and drags on the level screen's touch panel that steer the stream onto the dirtiest part of the
// item it can reach (DirtPicker, AimSteer), drags that swing the hammer on rock levels, taps on
// the shells that crack open, and presses on the buttons of popups and simulated ads. After each
// victory it reads the save files and checks them against the rules (CheckVictorySaves). Where
// the game goes on through a popup that is not built yet, it moves on as the level screen's
// replay button does (pressing it) once the level flow has advanced the level, and otherwise
// stops there and says which popup is missing. One line per level, then a summary, on stdout.
class Autoplay : public FrameDriver {
public:
    struct Settings {
        int levels = 1;
        double fixedDt = 1.0 / 60.0;
        std::uint32_t seed = 0;
        // Where the save files are, and the identifier they are scrambled with.
        std::filesystem::path dataFolder;
        std::string deviceId;
        // Seconds at the fixed step a level may take from its start to its victory.
        double levelTimeLimit = 600.0;
        // Seconds the bot waits for a level to start, or for the flow to go on after a victory.
        double waitLimit = 60.0;
    };

    explicit Autoplay(Settings settings);
    ~Autoplay() override;

    void BeforeFrame(Engine::World& world) override;
    void AfterFrame(Engine::World& world) override;
    bool Finished() const override;
    int Finish(const End& end) override;

    // One won level, as printed.
    struct LevelResult {
        int index = 0;
        LevelKind kind = LevelKind::Normal;
        long frames = 0;
        double gameSeconds = 0.0;
        int stars = 0;
        float clean = 0.0f;
    };
    const std::vector<LevelResult>& results() const { return results_; }
    const std::vector<std::string>& failures() const { return failures_; }
    // Set when the bot stopped early at a popup that is not built yet.
    const std::string& stoppedAt() const { return stoppedAt_; }

private:
    enum class Phase { WaitLevel, Play, AfterVictory, Done };

    // The finger (id 0), fed to Input as the window would.
    struct Hand {
        bool down = false;
        glm::vec2 at{0.0f};
        bool releaseNext = false;
        void Press(glm::vec2 point);
        void Move(glm::vec2 point);
        void Release();
        // Press now, release in the next frame.
        void Click(glm::vec2 point);
    };

    void WaitLevel();
    void StartLevel(GameManager& flow);
    void Play(GameManager& flow);
    void Wash(GameManager& flow, GameplayMenu& menu);
    void Hammer();
    void AfterVictory(GameManager* flow);
    void FinishLevel(bool checkSaves);
    bool CloseAd();
    bool PressPopupButton();
    bool TapShell();
    void Fail(std::string why);
    void Stop(std::string why);
    std::optional<SavedProgress> TryReadProgress();
    double Seconds(long frames) const { return static_cast<double>(frames) * settings_.fixedDt; }

    Settings settings_;
    FaultWatch watch_;
    Phase phase_ = Phase::WaitLevel;
    Hand hand_;
    bool onPanel_ = false;  // the finger went down on the touch panel
    long frame_ = 0;
    long phaseStart_ = 0;

    // The level being played.
    Engine::Ref<GameManager> flow_;
    bool sawNotPlaying_ = true;
    LevelResult level_;
    LevelFacts facts_;
    long levelStart_ = 0;
    double levelStartTime_ = 0.0;
    SavedProgress before_;
    bool haveBefore_ = false;
    float clean_ = 0.0f;

    // Washing.
    DirtPicker picker_;
    AimSteer steer_;
    std::shared_ptr<const Engine::Mesh> pickerMesh_;
    std::optional<DirtPicker::Choice> target_;
    long nextPick_ = 0;
    // Hammer.
    double hammerTime_ = 0.0;
    // After the victory.
    std::vector<std::string> missingAfterVictory_;
    long missingSince_ = -1;
    long popupSeen_ = -1;
    long nextTap_ = 0;
    long nextSaveRead_ = 0;
    bool advanced_ = false;
    SavedProgress after_;

    std::vector<LevelResult> results_;
    std::vector<std::string> failures_;
    std::string stoppedAt_;
};

}  // namespace Shinebox
