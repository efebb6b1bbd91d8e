#pragma once

#include <glm/glm.hpp>

namespace Engine {

// A rectangle in screen pixels: origin at the bottom-left corner, y up.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The drawable surface: size in pixels (the window's drawable size, or the headless size), dots
// per inch, and the safe area clear of notches and rounded corners. Screen coordinates have their
// origin at the bottom-left, y up. The platform layer sets these; tests may too. Main thread only.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // The safe area in screen pixels; the whole screen unless insets were set.
    static PixelRect safeArea();

    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Insets in pixels from the top, bottom, left and right edges.
    static void SetSafeAreaInsets(float top, float bottom, float left, float right);
    // Bumped whenever size or safe area change.
    static unsigned version();
};

}  // namespace Engine
