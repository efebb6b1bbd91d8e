#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/AutoplayAim.h"
#include "app/AutoplayAuction.h"
#include "app/AutoplayEndChecks.h"
#include "app/AutoplayExtras.h"
#include "app/AutoplayHome.h"
#include "app/AutoplayRules.h"
#include "app/AutoplayTour.h"
#include "app/FaultWatch.h"
#include "app/FrameDriver.h"
#include "app/ScreenVisits.h"
#include "app/UiTargets.h"
#include "engine/Core/Ref.h"

class GameManager;
class GameplayMenu;
class AuctionPopup;
class GiftBoxPopup;
class RareRelicPopup;
class VictoryPopup;

namespace Engine {
class GameObject;
class Mesh;
class Transform;
}  // namespace Engine
namespace Halvek::UIManager {
class BaseUI;
}

namespace Shinebox {

// `--autoplay N`: plays N levels from the saved state through Input, as a player would: presses
// and drags on the level screen's touch panel that steer the stream onto the dirtiest part of the
// item it can reach (DirtPicker, AimSteer), drags that swing the hammer on rock levels, taps on
// the shells that crack open, and presses on the buttons of popups and simulated ads: on the
// victory popup it takes the coins plainly and through the ad in turn, it opens gift boxes by
// the button and by a tap on the box in turn (the seed decides which comes first), and it keeps
// relics. It only presses what a player could press: the top element at the point must be the
// control itself. After each victory it reads the save files and checks them against the rules
// (CheckVictorySaves, CheckRewardSaves). Where the game goes on through a popup that is not built
// yet, it presses the level screen's replay button once the level flow has advanced the level,
// and otherwise stops there and says which popup is missing. One line per level, then a summary,
// on stdout.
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
        // Every screen of the game must have been visited by the end (a run through all the
        // levels and past the end).
        bool everyScreen = false;
    };

    // What the bot does in a popup this frame.
    struct PopupPress {
        enum class Kind { Press, Wait, None } kind = Kind::None;
        glm::vec2 point{0.0f};
        std::string what;  // for the log line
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
    const ScreenVisits& visits() const { return visits_; }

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
    // Reads the balances once the victory popup has gone (or `now`).
    void CloseVictoryWindow(bool now);
    bool CloseAd();
    bool PressPopupButton();
    // The bot's choice in each kind of popup; the game's other popups go to ContinuePress.
    PopupPress VictoryPress(VictoryPopup& popup, const std::vector<Pressable>& controls);
    PopupPress GiftPress(GiftBoxPopup& popup, const std::vector<Pressable>& controls);
    PopupPress ContinuePress(const std::vector<Pressable>& controls);
    // The relic and the auction (AutoplayAuction.cpp).
    PopupPress RelicPress(RareRelicPopup& popup, const std::vector<Pressable>& controls);
    PopupPress AuctionPress(AuctionPopup& popup, const std::vector<Pressable>& controls);
    bool TapShell();
    // Notes a reward popup's skin the bot collects, for the end checks.
    void NoteGrantedSkin(const Halvek::UIManager::BaseUI& popup, const std::string& pressed);
    // The checks of the whole run (saves, analytics, the ledger) and of the screens visited.
    void CheckRunAtEnd();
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
    long lastPress_ = 0;  // the last frame the finger was down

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
    long pickEvery_ = 12;  // frames between two choices of where to wash (from the seed)
    // The best clean level of the level so far and the washing frames since it rose; after a
    // while without progress the bot looks over every patch of the item for dirt it can reach.
    float bestClean_ = 0.0f;
    long washFramesSinceProgress_ = 0;
    bool stalled_ = false;
    // Hammer.
    double hammerTime_ = 0.0;
    // After the victory.
    std::vector<std::string> missingAfterVictory_;
    long missingSince_ = -1;
    long popupSeen_ = -1;
    long nextTap_ = 0;
    long nextSaveRead_ = 0;
    bool advanced_ = false;
    SavedProgress after_;  // read when the level flow has advanced the level
    SavedProgress paid_;   // read when the next level plays
    // The choices made in this level's popups, and how many were made in the run.
    RewardFacts rewards_;
    // The balances around the victory popup's payment (other popups on the way home pay too):
    // read when the bot presses its choice, and when the popup has gone.
    SavedProgress victoryBefore_;
    SavedProgress victoryAfter_;
    bool victoryWindowOpen_ = false;
    int victories_ = 0;
    int gifts_ = 0;
    // The relics kept or auctioned and the auctions held in the run; this level's auction.
    int relics_ = 0;
    int auctions_ = 0;
    AuctionPlan auctionPlan_;
    AuctionFacts auction_;
    bool auctionCredited_ = false;
    FailedAdCheck failedAd_;

    // The home menu and the collection after a victory.
    HomeBot home_;
    ExtrasBot extras_;
    TourBot tour_;

    // The run as a whole: where it started, what the bot did, the screens it came to.
    SavedProgress runStart_;
    std::string runStartEvent_;  // the last analytics line before the run
    RunLedger ledger_;
    ScreenVisits visits_;
    bool ledgerChecked_ = false;
    bool consentAsked_ = true;  // the run began before the consent panel was ever answered

    std::vector<LevelResult> results_;
    std::vector<std::string> failures_;
    std::string stoppedAt_;
};

}  // namespace Shinebox
