#pragma once

#include <string>
#include <vector>

#include "engine/Serialization/Json.h"

// One of the operator's other games, as the remote list "moregameInfor" gives it.
struct MoregameInfor {
    std::string GameName;
    std::string IconLink;
    std::string GameLink;  // the store page; its package id follows "id="
    std::string FullLink;  // landscape full-screen picture
    std::string FullPortraitLink;
    std::string AttributionLink;  // when set, taps from the promotions open it instead
    bool Portrait = false;
    bool Feature = false;

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        using M = MoregameInfor;
        return Engine::Json::Fields(
            Field("GameName", &M::GameName), Field("IconLink", &M::IconLink),
            Field("GameLink", &M::GameLink), Field("FullLink", &M::FullLink),
            Field("FullPortraitLink", &M::FullPortraitLink),
            Field("AttributionLink", &M::AttributionLink), Field("Portrait", &M::Portrait),
            Field("Feature", &M::Feature));
    }
};

struct MoregameInfors {
    std::vector<MoregameInfor> Moregames;

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        return Engine::Json::Fields(Field("Moregames", &MoregameInfors::Moregames));
    }
};

// One game of the three-slot strip's own list.
struct MoreGameInfo {
    std::string bundleID;
    std::string name;
    std::string icon;  // picture address
    std::string cover;
};

// The three-slot strip's list: one featured game and the others.
struct ConfigData {
    MoreGameInfo featured;
    std::vector<MoreGameInfo> moreGames;
};
