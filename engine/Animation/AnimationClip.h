#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Animation/AnimationValue.h"

namespace Engine {

enum class Interpolation {
    Linear,   // straight between keys (slerp for rotations)
    Stepped,  // each key holds until the next
};

template <class V>
struct Keyframe {
    float time = 0.0f;  // seconds from the start of the clip
    V value{};
};

// Keys of one property of the animated object or of a descendant.
struct AnimationTrack {
    std::string path;      // slash-separated child names from the animated object; "" itself
    std::string property;  // a PropertyBindings name
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;  // ascending
    std::vector<AnimationValue> values;

    // The value at `time` seconds (the first or last key outside the keys).
    AnimationValue Evaluate(float time) const;
    std::size_t valueIndex() const { return values.empty() ? 0 : values.front().index(); }
};

// A named moment of a clip; the animator calls the handlers registered for `name`.
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
};

// Keyframed tracks plus named events, defined in content code and shared by animators:
//
//   auto clip = std::make_shared<AnimationClip>("Open");
//   clip->Scale("Panel", {{0, glm::vec3(0)}, {0.3f, glm::vec3(1)}})
//       .Float("", "CanvasGroup.alpha", {{0, 0.0f}, {0.3f, 1.0f}})
//       .Event(0.0f, "StartEventAnimOpenPopup").Event(0.3f, "EndEventAnimOpenPopup");
//
// The length is the last key or event time unless set. A looping clip wraps; a clamped one holds
// its last pose. Not changed once an animator has bound it.
class AnimationClip {
public:
    explicit AnimationClip(std::string name, bool loop = false);

    const std::string& name() const { return name_; }
    bool loop() const { return loop_; }
    AnimationClip& SetLoop(bool loop);
    // Seconds.
    float length() const;
    AnimationClip& SetLength(float seconds);

    // Any registered property; V is an AnimationValue alternative matching the binding.
    template <class V>
    AnimationClip& Track(std::string path, std::string property, std::vector<Keyframe<V>> keys,
                         Interpolation interpolation = Interpolation::Linear) {
        AnimationTrack track{std::move(path), std::move(property), interpolation, {}, {}};
        for (auto& key : keys) {
            track.times.push_back(key.time);
            track.values.emplace_back(std::move(key.value));
        }
        return AddTrack(std::move(track));
    }

    // Shortcuts for the built-in and common properties (local space).
    AnimationClip& Position(std::string path, std::vector<Keyframe<glm::vec3>> keys,
                            Interpolation interpolation = Interpolation::Linear);
    AnimationClip& Rotation(std::string path, std::vector<Keyframe<glm::quat>> keys,
                            Interpolation interpolation = Interpolation::Linear);
    // Euler degrees, interpolated per angle (so 0 to 360 turns once).
    AnimationClip& EulerAngles(std::string path, std::vector<Keyframe<glm::vec3>> keys,
                               Interpolation interpolation = Interpolation::Linear);
    AnimationClip& Scale(std::string path, std::vector<Keyframe<glm::vec3>> keys,
                         Interpolation interpolation = Interpolation::Linear);
    AnimationClip& Active(std::string path, std::vector<Keyframe<bool>> keys);
    AnimationClip& Float(std::string path, std::string property, std::vector<Keyframe<float>> keys,
                         Interpolation interpolation = Interpolation::Linear);
    AnimationClip& Color(std::string path, std::string property,
                         std::vector<Keyframe<glm::vec4>> keys,
                         Interpolation interpolation = Interpolation::Linear);
    AnimationClip& Sprite(std::string path, std::string property,
                          std::vector<Keyframe<SpriteRef>> keys);
    AnimationClip& Event(float time, std::string name);

    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    // Sorted by time (stable for equal times).
    const std::vector<AnimationEvent>& events() const { return events_; }

private:
    AnimationClip& AddTrack(AnimationTrack track);

    std::string name_;
    bool loop_ = false;
    float length_ = -1.0f;  // < 0: from the keys and events
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace Engine
