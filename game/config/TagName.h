#pragma once

#include <string_view>

// Object tags the game compares against.
struct TagName {
    static constexpr std::string_view Untagged = "Untagged";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view Obstacle = "Obstacle";
};

// Layer names; the popup canvas sorts on LayerName::UI.
struct LayerName {
    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view UI = "UI";
    static constexpr std::string_view Character = "Character";
    static constexpr std::string_view Ground = "Ground";
    static constexpr std::string_view Obstacle = "Obstacle";
    static constexpr std::string_view Attack = "Attack";
};
