/*
 * Buffers raw pointer, key, scroll and text events and turns them into one fixed picture per
 * frame. The feeding calls only append to a pending list; BeginFrame clears the one-frame flags,
 * replays the list in order and rebuilds the touches, and the getters read the result. All of it
 * shares one static state without locks, so feeding and reading belong on the same thread.
 */
#include "engine/Platform/Input.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace Engine {
namespace {

// Must match the number of KeyCode values, since KeyIndex turns them unchecked into array
// positions: Escape is 0 and Down is 7.
constexpr int kKeyCount = 8;

enum class EventKind { Down, Move, Up, Scroll, KeyDown, KeyUp, Text };

struct InputEvent {
    explicit InputEvent(EventKind k, int f = 0, glm::vec2 p = glm::vec2(0.0f))
        : kind(k), finger(f), position(p) {}
    EventKind kind;
    int finger = 0;
    glm::vec2 position{0.0f};
    float scroll = 0.0f;
    KeyCode key = KeyCode::Escape;
    std::string text;
};

// A finger tracked across frames; the public Touch list is derived from it. previous is where it
// stood when the frame began, or where it landed if it is new.
struct Finger {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 previous{0.0f};
    TouchPhase phase = TouchPhase::Began;
    bool moved = false;
};

struct InputState {
    std::vector<InputEvent> pending;
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    glm::vec2 mouse{0.0f};
    bool primaryHeld = false, primaryDown = false, primaryUp = false;
    float scroll = 0.0f;
    std::array<bool, kKeyCount> keys{}, keysDown{}, keysUp{};
    std::string text;
};

InputState& State() {
    static InputState state;
    return state;
}

int KeyIndex(KeyCode key) {
    return static_cast<int>(key);
}

}  // namespace

glm::vec2 Input::mousePosition() {
    return State().mouse;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().primaryHeld;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().primaryDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().primaryUp;
}
float Input::mouseScrollDelta() {
    return State().scroll;
}
int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}
Touch Input::GetTouch(int index) {
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge unsigned value
    // and fails the same way.
    return State().touches.at(static_cast<std::size_t>(index));
}
const std::vector<Touch>& Input::touches() {
    return State().touches;
}
bool Input::GetKey(KeyCode key) {
    return State().keys[KeyIndex(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return State().keysDown[KeyIndex(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return State().keysUp[KeyIndex(key)];
}
const std::string& Input::inputString() {
    return State().text;
}

void Input::PointerDown(int fingerId, glm::vec2 position) {
    State().pending.emplace_back(EventKind::Down, fingerId, position);
}
void Input::PointerMove(int fingerId, glm::vec2 position) {
    State().pending.emplace_back(EventKind::Move, fingerId, position);
}
void Input::PointerUp(int fingerId, glm::vec2 position) {
    State().pending.emplace_back(EventKind::Up, fingerId, position);
}
void Input::Scroll(float delta) {
    InputEvent e{EventKind::Scroll};
    e.scroll = delta;
    State().pending.push_back(e);
}
void Input::KeyDown(KeyCode key) {
    InputEvent e{EventKind::KeyDown};
    e.key = key;
    State().pending.push_back(e);
}
void Input::KeyUp(KeyCode key) {
    InputEvent e{EventKind::KeyUp};
    e.key = key;
    State().pending.push_back(e);
}
void Input::Text(const std::string& utf8) {
    InputEvent e{EventKind::Text};
    e.text = utf8;
    State().pending.push_back(e);
}

void Input::BeginFrame() {
    InputState& s = State();
    // Fingers that ended last frame are gone; the rest start the frame stationary.
    std::erase_if(s.fingers, [](const Finger& f) {
        return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
    });
    for (Finger& f : s.fingers) {
        f.phase = TouchPhase::Stationary;
        // Taken before the events are applied, so the delta covers the whole frame however many
        // moves arrive.
        f.previous = f.position;
    }
    s.primaryDown = s.primaryUp = false;
    s.scroll = 0.0f;
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.text.clear();

    for (const InputEvent& e : s.pending) {
        auto finger = std::find_if(s.fingers.begin(), s.fingers.end(),
                                   [&](const Finger& f) { return f.id == e.finger; });
        switch (e.kind) {
            case EventKind::Down:
                if (finger == s.fingers.end()) {
                    // previous starts at the landing point, so a new finger shows no jump from the
                    // origin: down at (10, 10) and a move to (14, 10) in one frame give a delta of
                    // (4, 0).
                    s.fingers.push_back({e.finger, e.position, e.position, TouchPhase::Began});
                } else {
                    finger->position = e.position;
                }
                if (e.finger == 0) {
                    s.primaryHeld = s.primaryDown = true;
                    s.mouse = e.position;
                }
                break;
            case EventKind::Move:
                if (finger != s.fingers.end()) {
                    finger->position = e.position;
                    // A finger that landed this frame stays Began and one that lifted stays Ended,
                    // so a move in the same frame cannot hide either.
                    if (finger->phase == TouchPhase::Stationary) {
                        finger->phase = TouchPhase::Moved;
                    }
                }
                if (e.finger == 0) {
                    // The mouse follows even with no button held, when there is no finger to
                    // update.
                    s.mouse = e.position;
                }
                break;
            case EventKind::Up:
                if (finger != s.fingers.end()) {
                    finger->position = e.position;
                    // The finger stays listed for this frame so readers see Ended; the next
                    // BeginFrame removes it. A tap that begins and ends between two frames shows
                    // only Ended, but for finger 0 primaryDown and primaryUp are both set.
                    finger->phase = TouchPhase::Ended;
                }
                if (e.finger == 0) {
                    s.primaryHeld = false;
                    s.primaryUp = true;
                    s.mouse = e.position;
                }
                break;
            case EventKind::Scroll:
                s.scroll += e.scroll;
                break;
            case EventKind::KeyDown:
                // Read before the held flag is set, so a repeat for a key held since an earlier
                // frame is not a new press.
                s.keysDown[KeyIndex(e.key)] = !s.keys[KeyIndex(e.key)];
                s.keys[KeyIndex(e.key)] = true;
                break;
            case EventKind::KeyUp:
                s.keysUp[KeyIndex(e.key)] = s.keys[KeyIndex(e.key)];
                s.keys[KeyIndex(e.key)] = false;
                break;
            case EventKind::Text:
                s.text += e.text;
                break;
        }
    }
    s.pending.clear();

    s.touches.clear();
    for (const Finger& f : s.fingers) {
        s.touches.push_back({f.id, f.position, f.position - f.previous, f.phase});
    }
}

void Input::Reset() {
    // Drops pending events too, so nothing fed earlier reaches the next frame.
    State() = InputState{};
}

}  // namespace Engine
