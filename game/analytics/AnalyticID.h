/*
 * Makes one scoped enumeration from each list macro by passing it a helper that turns an entry
 * into an enumerator. The source file passes the same macros a quoting helper to get the matching
 * strings, which is why the list macros stay defined after this header while the enumerator helper
 * is removed. Callers hand these values to the tracking code, and the argument's type selects the
 * ToString overload that gives the name to send.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The vocabulary of the game's analytics events. Values are numbered from 0 in the order given;
// only their names leave the device (as parameter values and parts of event names), so the
// spelling of every name is part of the wire format. Each list is written once, below, and both
// the enumeration and its names are made from it.
namespace Halvek::Analytics::AnalyticID {

// clang-format off
#define SHINEBOX_GAME_PLAY_EVENT(X) \
    X(none) X(game_start) X(game_playing) X(game_end)

// TrackGamePlay uses the name of `level` as a parameter key, so renaming that entry changes the
// key that is sent.
#define SHINEBOX_GAME_PLAY_PARAM(X) \
    X(none) X(level) X(mode) X(map) X(location) X(state)

#define SHINEBOX_GAME_PLAY_STATE(X) \
    X(none) X(victory) X(lose) X(die) X(revive) X(quit) X(skip) X(pause) X(playing) X(replay)

// `none` stands for no mode: TrackingManager then leaves the mode out of event names and
// parameters. The other names are inserted with their capitals, as in "Lv_Start_StarTwo_5".
#define SHINEBOX_GAME_MODE_NAME(X) \
    X(none) X(StarOne) X(StarTwo) X(StarThree)

// Tells which way the currency moved in a "game_economy" event, whose value is sent as a separate
// parameter.
#define SHINEBOX_GAME_ECONOMY_STATE(X) \
    X(none) X(spend) X(earn)

// Shared by the "game_skin" and "game_skill" events, so a changed spelling here affects both.
#define SHINEBOX_GAME_SKIN_STATE(X) \
    X(none) X(unlock) X(trying) X(select) X(preview)

#define SHINEBOX_USE_BEHAVIOUR_STATE(X) \
    X(none) X(app_quit) X(uninstall)

// These numbers are not the ad codes that TrackingManager::ShowAdsEvent takes: here 1 is banner
// and app_open is 4, while there 1 means an app-open ad. Do not cast one to the other.
#define SHINEBOX_ADS_TYPE(X) \
    X(none) X(banner) X(interstitial) X(rewarded) X(app_open)

// Sent as the "state" parameter of the "ads" event, next to the ad type and the location.
#define SHINEBOX_MONETIZATION_STATE(X) \
    X(none) X(click) X(loaded) X(completed) X(pending) X(load_failed) X(show_failed) X(deny) \
    X(show_success) X(close) X(failed) X(request) X(show_request)

// Inserting an entry in the middle shifts the number of every later one, while appending leaves
// existing numbers alone. The names sent are unaffected either way, but a number kept elsewhere
// would then mean another location.
#define SHINEBOX_LOCATION_TRACKING(X) \
    X(none) X(main_menu) X(gameplay) X(spin_popup) X(daily_reward_popup) X(skin_popup) \
    X(shop_popup) X(coin_ads_shop) X(diamond_ads_shop) X(lose_popup) X(victory_popup) \
    X(x2_reward_victory) X(revive_popup) X(x2_reward_spin) X(unlock_by_diamond_skin_popup) \
    X(unlock_by_coin_skin_popup) X(random_skin_coin) X(random_skin_diamond) \
    X(more_coin_skin_popup) X(unlock_by_ads_skin_popup) X(new_skin_popup) X(more_time_popup) \
    X(booster_popup) X(bonus_diamond_ads_shop) X(x2_daily_reward) X(bonus_x2_daily_reward) \
    X(bonus_more_time) X(bonus_revive_popup) X(bonus_try_skill) X(skill_popup) \
    X(coin_ads_shop_skin) X(bonus_skin_popup) X(bonus_coin_ads_skin_popup) \
    X(bonus_skin_ads_skin_popup) X(unlock_skin_ads_skin_popup) X(bonus_x2_reward_victory) \
    X(close_victory_popup) X(bonus_get_new_skin) X(get_new_skin) X(get_diamond_new_skin) \
    X(spin_ads) X(bonus_spin_ads) X(bonus_x2_reward_spin) X(setting_replay) X(setting_back_home) \
    X(splash) X(free_coin_shop) X(open_victory) X(deal_auction) X(done_auction) X(sell_item) \
    X(buy_slot) X(buy_cabinet) X(reward_popup) X(close_new_gift) X(star_collect) \
    X(collection_popup) X(BreakPopup)

// Names are case sensitive, and some differ in little else: selectMode is 12 and selectmode is 17,
// and both newSkinPopup and newskin exist. They are separate values and are sent as separate
// texts, so merging or respelling them changes what is reported.
#define SHINEBOX_SCREEN_ID(X) \
    X(none) X(home) X(gameplay) X(setting) X(skin_shop) X(spin) X(daily_reward) X(victory) \
    X(lose) X(revive) X(pause) X(newSkinPopup) X(selectMode) X(boosterBattle) X(newskin) \
    X(skill) X(special) X(selectmode) X(more_diamond) X(more_coin) X(more_time) X(win_mode_run) \
    X(editProfile) X(booster) X(boosterRunMode) X(gameplayRunMode) X(gameplayRglMode) X(auction) \
    X(more_slot) X(collection) X(full_slot) X(item_collection) X(rare_relic) X(reward_popup) \
    X(new_gift) X(BreakPopup) X(CollectionPick) X(NewRoomUnlock)

// ScreenAnalytics sends `open` and `close` when a screen becomes active or inactive, so these two
// do not always mean a press. Each entry becomes an enumerator and must therefore be a valid
// identifier that is not a C++ keyword: `continues` can be listed, `continue` could not. Near
// twins such as more_coin and morecoin are distinct values.
#define SHINEBOX_BUTTON_ID(X) \
    X(none) X(play) X(home) X(close) X(setting) X(sound) X(music) X(vibration) X(more_coin) \
    X(more_diamond) X(no_thanks) X(get) X(trying) X(select) X(pause) X(replay) X(resume) \
    X(buy_free) X(buy_by_diamond) X(buy_by_coin) X(open_free) X(open_by_ads) X(open_by_coin) \
    X(open_by_diamond) X(x2_reward_free) X(x2_reward_ads) X(get_it) X(continues) X(revive_free) \
    X(revive_ads) X(rewards_free) X(rewards_ads) X(open_spin) X(spin_free) X(spin_ads) \
    X(shop_skin) X(special) X(morecoin) X(morediamond) X(selectMode1) X(selectMode2) \
    X(selectMode3) X(selectMode4) X(moregame) X(selectMode5) X(selectMode6) X(selectMode7) \
    X(randomByCoin) X(randomByDiamond) X(open) X(deal_auction) X(sell) X(next_level) \
    X(auto_rotate) X(collection) X(coin_free) X(auction) X(get_skin) X(x3_reward_ads) \
    X(view_room) X(select_room)

// clang-format on

#define SHINEBOX_ANALYTIC_ENUMERATOR(name) name,

// Expands to none, game_start, game_playing, game_end, numbered 0 to 3. The fixed underlying type
// lets a variable hold any 32-bit number, including one outside the list, and ToString handles
// that case.
enum class GamePlayEvent : std::int32_t { SHINEBOX_GAME_PLAY_EVENT(SHINEBOX_ANALYTIC_ENUMERATOR) };
enum class GamePlayParam : std::int32_t { SHINEBOX_GAME_PLAY_PARAM(SHINEBOX_ANALYTIC_ENUMERATOR) };
enum class GamePlayState : std::int32_t { SHINEBOX_GAME_PLAY_STATE(SHINEBOX_ANALYTIC_ENUMERATOR) };
// Scoped enumerations keep the repeated entry names apart: each list has its own `none`, and they
// do not convert to one another.
enum class GameModeName : std::int32_t { SHINEBOX_GAME_MODE_NAME(SHINEBOX_ANALYTIC_ENUMERATOR) };
enum class GameEconomyState : std::int32_t {
    SHINEBOX_GAME_ECONOMY_STATE(SHINEBOX_ANALYTIC_ENUMERATOR)
};
enum class GameSkinState : std::int32_t { SHINEBOX_GAME_SKIN_STATE(SHINEBOX_ANALYTIC_ENUMERATOR) };
enum class UseBehaviourState : std::int32_t {
    SHINEBOX_USE_BEHAVIOUR_STATE(SHINEBOX_ANALYTIC_ENUMERATOR)
};
enum class AdsType : std::int32_t { SHINEBOX_ADS_TYPE(SHINEBOX_ANALYTIC_ENUMERATOR) };
enum class MonetizationState : std::int32_t {
    SHINEBOX_MONETIZATION_STATE(SHINEBOX_ANALYTIC_ENUMERATOR)
};
enum class LocationTracking : std::int32_t {
    SHINEBOX_LOCATION_TRACKING(SHINEBOX_ANALYTIC_ENUMERATOR)
};
// A screen name is also kept by TrackingManager after it is reported, and reused when the
// application gains or loses focus.
enum class ScreenID : std::int32_t { SHINEBOX_SCREEN_ID(SHINEBOX_ANALYTIC_ENUMERATOR) };
enum class ButtonID : std::int32_t { SHINEBOX_BUTTON_ID(SHINEBOX_ANALYTIC_ENUMERATOR) };

#undef SHINEBOX_ANALYTIC_ENUMERATOR

// The value's name ("game_start"); the number as text for a value outside the list.
std::string ToString(GamePlayEvent value);
// One overload is needed for each enumeration, because scoped enumerations do not convert
// implicitly. A new list needs its macro, its enumeration, its name array and an overload here.
std::string ToString(GamePlayParam value);
std::string ToString(GamePlayState value);
std::string ToString(GameModeName value);
std::string ToString(GameEconomyState value);
std::string ToString(GameSkinState value);
std::string ToString(UseBehaviourState value);
std::string ToString(AdsType value);
std::string ToString(MonetizationState value);
std::string ToString(LocationTracking value);
std::string ToString(ScreenID value);
std::string ToString(ButtonID value);

// Event tokens of the attribution service, set in configuration; nothing in the game reads them.
struct AttributionEventToken {
    std::string first_open;
    std::string inter_click;
    std::string inter_impression;
    std::string reward_click;
    std::string reward_completed;
    std::string reward_impression;
};

}  // namespace Halvek::Analytics::AnalyticID
