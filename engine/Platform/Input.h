#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { Escape, Space, Return, Backspace, Left, Right, Up, Down };

// Pointer, touch and key state of the current frame. The mouse acts as one finger (id 0); touch
// screens give one Touch per finger. Events are fed by the platform layer (or by tests) at any time
// and take effect at the start of the next frame, so a whole frame sees one consistent state.
// Escape stands for the device's back key. Main thread only.
class Input {
public:
    static glm::vec2 mousePosition();
    // Button 0 is the primary button (or the first finger).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float mouseScrollDelta();

    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Text typed this frame (UTF-8), for input fields.
    static const std::string& inputString();

    // --- Feeding (platform layer and tests); positions in screen pixels, origin bottom-left ---
    static void PointerDown(int fingerId, glm::vec2 position);
    static void PointerMove(int fingerId, glm::vec2 position);
    static void PointerUp(int fingerId, glm::vec2 position);
    static void Scroll(float delta);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static void Text(const std::string& utf8);

    // Applies the events fed since the last frame; the input system calls this at frame start.
    static void BeginFrame();
    // Forgets all state (tests).
    static void Reset();
};

}  // namespace Engine
