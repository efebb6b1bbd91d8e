#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/FrameDriver.h"

namespace Shinebox {

// QA (--open SCREEN): once start-up is done (the GamePlay scene has run half a second with no
// load pending), shows SCREEN over the scene for a screenshot. SCREEN is any screen of the
// interface registry's built-in table, opened with its default arguments (QaOpen.cpp holds the
// table, one line per screen), or one of the QA views: "CoinFlight" (the currency bar with a
// coin reward flying to it), "Toast" (a message rising) and "GDPRPopup" (the consent panel over
// the splash). On a first start it accepts the consent panel first. Main thread only.
class QaOpen : public FrameDriver {
public:
    // Every name --open accepts, sorted.
    static std::vector<std::string> Names();
    static bool IsKnown(std::string_view name);

    explicit QaOpen(std::string name) : name_(std::move(name)) {}

    void BeforeFrame(Engine::World& /*world*/) override {}
    void AfterFrame(Engine::World& world) override;
    // Runs for the whole frame budget (--frames).
    bool Finished() const override { return false; }
    // 0 once the screen was shown; 1 (said on stderr) when start-up never finished or the
    // screen could not be shown.
    int Finish(const End& end) override;

private:
    bool Open();

    std::string name_;
    double readyAt_ = -1.0;  // realtime since start-up when GamePlay was seen settled
    bool opened_ = false;
    bool failed_ = false;
};

}  // namespace Shinebox
