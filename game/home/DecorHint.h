#pragma once

#include <functional>

// The decor hint of the collection screen is completed (the first touch in a decor view): the
// screen that shows the hint installs what hides it. Main thread only.
struct DecorHint {
    static inline std::function<void()> onDone;
    static void Done() {
        if (onDone) {
            onDone();
        }
    }
};
