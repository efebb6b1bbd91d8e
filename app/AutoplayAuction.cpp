/*
 * Plays the relic and auction popups for the bot and judges what they did to the saves. The seed
 * and the run's counters fix each decision, so the same seed and counts give the same choices.
 * RelicPress comes first: it picks auction or keep, clears the level's auction facts and draws the
 * plan that AuctionPress then follows one press per call, revealing hands and selling to the best.
 * AuctionPress also fills in the balances that CheckAuctionSaves compares, and may make one
 * rewarded ad fail on purpose, with CheckFailedAd comparing the state before and after.
 */
#include "app/AutoplayAuction.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "app/PopupChoice.h"
#include "engine/AdSdk/AdSimulation.h"
#include "engine/UI/Button.h"
#include "game/home/AuctionPopup.h"
#include "game/rewards/RareRelicPopup.h"

namespace Shinebox {

// Alternates between the two choices, with bit 3 of the seed bits deciding which comes first. With
// the bit set, relics 0 and 2 are auctioned and 1 and 3 kept; with it clear, the reverse.
RelicPick ChooseRelic(int relicsBefore, std::uint32_t seed) {
    const bool auctionFirst = ((SeedBits(seed) >> 3) & 1u) != 0;
    return ((relicsBefore % 2 == 0) == auctionFirst) ? RelicPick::Auction : RelicPick::Keep;
}

AuctionPlan PlanAuction(int auctionsBefore, std::uint32_t seed) {
    // Since 7 leaves 1 when divided by 6, each further auction moves one row down the table of
    // orders, so six in a row try all of them unless the sum wraps. With seed bits 0, auction 1
    // takes row 1, {0, 2, 1}.
    const std::uint32_t bits = SeedBits(seed) + static_cast<std::uint32_t>(auctionsBefore) * 7u;
    AuctionPlan plan;
    static constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                          {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    const int pick = static_cast<int>(bits % 6u);
    for (int i = 0; i < 3; ++i) {
        plan.order[i] = kOrders[pick][i];
    }
    // Ranges from 0 to 2, so the free reveal plus the ad reveals never exceed the three hands.
    // With seed bits 0, auctions 0, 1 and 2 use 0, 1 and 2 ads.
    plan.adReveals =
        static_cast<int>((static_cast<std::uint32_t>(auctionsBefore) + (SeedBits(seed) >> 5)) % 3u);
    return plan;
}

std::vector<std::string> CheckAuctionSaves(const AuctionFacts& auction) {
    std::vector<std::string> broken;
    if (!auction.auctioned) {
        return broken;
    }
    // Returns before the price test because price and balances are only filled in when the sale is
    // pressed.
    if (!auction.sold) {
        broken.push_back("the relic went to the auction but was not sold");
        return broken;
    }
    // The rise must match exactly: 500 coins and a price of 120 have to end at 620.
    if (auction.coinsAfter - auction.coinsBefore != auction.price) {
        broken.push_back(fmt::format("the sale took the coins from {} to {}, not up by {}",
                                     auction.coinsBefore, auction.coinsAfter, auction.price));
    }
    return broken;
}

std::vector<std::string> CheckFailedAd(const FailedAdCheck& check, int revealed, bool handRevealed,
                                       std::int64_t coins, std::int32_t level,
                                       const std::vector<std::int32_t>& collected) {
    std::vector<std::string> broken;
    // Tests the total and the requested hand separately, so the message can tell which bidder was
    // asked for. Hands count from 0 here and from 1 in messages and button names.
    if (revealed != check.revealedBefore || handRevealed) {
        broken.push_back(fmt::format(
            "a rewarded ad that failed revealed an offer ({} revealed before, {} after; bidder {} "
            "{})",
            check.revealedBefore, revealed, check.hand + 1, handRevealed ? "shown" : "hidden"));
    }
    if (coins != check.coinsBefore) {
        broken.push_back(fmt::format("a rewarded ad that failed took the saved coins from {} to {}",
                                     check.coinsBefore, coins));
    }
    if (level != check.levelBefore || collected != check.collectedBefore) {
        broken.push_back("a rewarded ad that failed changed the saved level or collection");
    }
    return broken;
}

namespace {

// The networks fail to show rewarded ads (or show them again).
void FailRewardedDisplay(bool fail) {
    Engine::AdSdk::AdSimulation& ads = Engine::AdSdk::AdSimulation::Get();
    // Starts from the current settings so that only the display failure changes. The simulation is
    // shared, so the failure stays on for later rewarded ads until this is called with false.
    Engine::AdSdk::SimulationSettings rewarded = ads.settings(Engine::AdSdk::AdFormat::Rewarded);
    rewarded.failDisplay = fail;
    ads.SetSettings(Engine::AdSdk::AdFormat::Rewarded, rewarded);
}

// The result points into `controls` and lasts only as long as that vector. Callers treat null as a
// button that can't be pressed yet and wait.
const Pressable* ControlOf(const std::vector<Pressable>& controls, const std::string& name) {
    for (const Pressable& control : controls) {
        if (control.control->gameObject()->name() == name) {
            return &control;
        }
    }
    return nullptr;
}

}  // namespace

Autoplay::PopupPress Autoplay::RelicPress(RareRelicPopup& /*popup*/,
                                          const std::vector<Pressable>& controls) {
    const RelicPick pick = ChooseRelic(relics_, settings_.seed);
    const Pressable* button =
        ControlOf(controls, pick == RelicPick::Auction ? "Auction" : "Collect");
    if (!button) {
        return {PopupPress::Kind::Wait, {}, {}};
    }
    // Counted only once the button is there; counting while waiting would flip the alternating
    // choice from frame to frame.
    ++relics_;
    auction_ = AuctionFacts{};
    auction_.auctioned = pick == RelicPick::Auction;
    facts_.auctioned = auction_.auctioned;
    auctionPlan_ = PlanAuction(auctions_, settings_.seed);
    return {PopupPress::Kind::Press, button->point,
            auction_.auctioned ? "pressing \"AUCTION\"" : "pressing \"COLLECT\""};
}

Autoplay::PopupPress Autoplay::AuctionPress(AuctionPopup& popup,
                                            const std::vector<Pressable>& controls) {
    if (popup.sold()) {
        // A failed read is tried again on the next call; the first that succeeds is kept as the
        // balance after the sale.
        if (!auctionCredited_) {
            if (std::optional<SavedProgress> progress = TryReadProgress()) {
                auction_.coinsAfter = progress->coins;
                auctionCredited_ = true;
            }
        }
        return {PopupPress::Kind::Wait, {}, {}};  // the gavel, then the scene reloads
    }
    if (popup.adPending()) {
        return {PopupPress::Kind::Wait, {}, {}};  // the ad of a reveal has not answered yet
    }
    // Comparing the answer count with the one noted at the press shows that this ad has answered,
    // which a lack of pending ads alone would not.
    if (failedAd_.stage == FailedAdCheck::Stage::Waiting &&
        popup.adsAnswered() > failedAd_.answersBefore) {
        // The failing ad has answered: nothing may have changed.
        FailRewardedDisplay(false);
        // Set before the saves are read, so the comparison runs once even if reading fails.
        failedAd_.stage = FailedAdCheck::Stage::Done;
        const std::optional<SavedProgress> saved = TryReadProgress();
        if (!saved) {
            Fail("the saves could not be read after a rewarded ad that failed");
            return {PopupPress::Kind::Wait, {}, {}};
        }
        const auto hand = static_cast<std::size_t>(failedAd_.hand);
        const std::vector<std::string> broken =
            CheckFailedAd(failedAd_, popup.auctionCount, popup.listDealStatus[hand] >= 0,
                          saved->coins, saved->currentLevel, saved->collected);
        for (const std::string& why : broken) {
            Fail(why);
        }
        if (!broken.empty()) {
            return {PopupPress::Kind::Wait, {}, {}};
        }
        std::printf("autoplay: AuctionPopup: the ad that failed cost nothing; trying again\n");
    }
    const auto offerButton = [&](int hand) {
        return ControlOf(controls, "Offer" + std::to_string(hand + 1));
    };
    const auto revealed = [&](int hand) {
        return popup.listDealStatus[static_cast<std::size_t>(hand)] >= 0;
    };
    // Reveal the planned hands in order: the first for free, then through ads.
    for (int step = 0; step <= auctionPlan_.adReveals; ++step) {
        // Each call starts from the first planned hand and skips those already shown, so no
        // position needs storing. With order {1, 2, 0} and one ad, it presses Offer2, then Offer3,
        // then goes on to the sale.
        const int hand = auctionPlan_.order[step];
        if (revealed(hand)) {
            continue;
        }
        const Pressable* button = offerButton(hand);
        if (!button) {
            return {PopupPress::Kind::Wait, {}, {}};  // the hands are rising
        }
        // Step 0 is free and has no ad to fail. If the saves can't be read for a baseline, the
        // press goes ahead as an ordinary ad and the test stays planned.
        if (step > 0 && failedAd_.stage == FailedAdCheck::Stage::Planned &&
            Engine::AdSdk::AdSimulation::adsMode() == Engine::AdSdk::AdsMode::Device) {
            const std::optional<SavedProgress> saved = TryReadProgress();
            if (saved) {
                failedAd_.stage = FailedAdCheck::Stage::Waiting;
                failedAd_.hand = hand;
                failedAd_.answersBefore = popup.adsAnswered();
                failedAd_.revealedBefore = popup.auctionCount;
                failedAd_.coinsBefore = saved->coins;
                failedAd_.levelBefore = saved->currentLevel;
                failedAd_.collectedBefore = saved->collected;
                FailRewardedDisplay(true);
                return {
                    PopupPress::Kind::Press, button->point,
                    fmt::format("revealing bidder {} (an ad the network fails to show)", hand + 1)};
            }
        }
        return {PopupPress::Kind::Press, button->point,
                fmt::format("revealing bidder {}{}", hand + 1, step == 0 ? " for free" : " (ad)")};
    }
    // Sell to the best offer revealed.
    int best = -1;
    // A negative status marks a hidden offer. The strict comparison lets the lower hand win a tie:
    // with 300, hidden and 300, bidder 1 gets the sale.
    for (int hand = 0; hand < AuctionPopup::kOfferCount; ++hand) {
        if (revealed(hand) &&
            (best < 0 || popup.listDealStatus[static_cast<std::size_t>(hand)] >
                             popup.listDealStatus[static_cast<std::size_t>(best)])) {
            best = hand;
        }
    }
    const Pressable* button = best >= 0 ? offerButton(best) : nullptr;
    if (!button) {
        return {PopupPress::Kind::Wait, {}, {}};
    }
    // Read right before the press, so the price is the difference expected afterwards.
    if (std::optional<SavedProgress> progress = TryReadProgress()) {
        auction_.coinsBefore = progress->coins;
    }
    auction_.sold = true;
    auction_.price = popup.listDealStatus[static_cast<std::size_t>(best)];
    auctionCredited_ = false;
    // Moves the next PlanAuction on to another order and ad count.
    ++auctions_;
    return {PopupPress::Kind::Press, button->point,
            fmt::format("selling to bidder {} for {} coins after {} ad reveal(s)", best + 1,
                        auction_.price, auctionPlan_.adReveals)};
}

}  // namespace Shinebox
