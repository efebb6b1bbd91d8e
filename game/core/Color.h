#pragma once

#include "engine/Serialization/Json.h"

namespace Halvek {

// A colour as saved: four channels in 0 to 1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static constexpr auto JsonFields() {
        using Engine::Json::Field;
        return Engine::Json::Fields(Field("r", &Color::r), Field("g", &Color::g),
                                    Field("b", &Color::b), Field("a", &Color::a));
    }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace Halvek
