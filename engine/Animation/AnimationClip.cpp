/*
 * Builds keyframe clips and samples them. The typed shortcuts pass through Track, which splits the
 * keys into parallel lists of times and values, to AddTrack, which checks, sorts and stores them.
 * Evaluate relies on that order when it searches the times. Events are kept apart in their own
 * sorted list, and the length is worked out from both lists on request unless one was set.
 */
#include "engine/Animation/AnimationClip.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace Engine {

AnimationValue AnimationTrack::Evaluate(float time) const {
    if (times.empty()) {
        return {};
    }
    // Clamping at both ends also leaves the search below with a key on either side of `time`, so i
    // - 1 and i are valid.
    if (time <= times.front()) {
        return values.front();
    }
    if (time >= times.back()) {
        return values.back();
    }
    // Finds the first key strictly later than `time`. With keys at 0, 0.5, 0.5 and 1, time 0.5
    // gives i = 3, so the second of the equal keys is the left one and the jump has already
    // happened.
    const auto next = std::upper_bound(times.begin(), times.end(), time);
    const std::size_t i = static_cast<std::size_t>(next - times.begin());
    if (interpolation == Interpolation::Stepped) {
        return values[i - 1];
    }
    const float span = times[i] - times[i - 1];
    // Keys at 1 s and 3 s sampled at 1.5 s give t = 0.5 / 2 = 0.25.
    const float t = span > 0.0f ? (time - times[i - 1]) / span : 1.0f;
    return InterpolateAnimationValue(values[i - 1], values[i], t);
}

AnimationClip::AnimationClip(std::string name, bool loop) : name_(std::move(name)), loop_(loop) {}

AnimationClip& AnimationClip::SetLoop(bool loop) {
    loop_ = loop;
    return *this;
}

float AnimationClip::length() const {
    // A length set to 0 counts as set; only the negative initial value means derived.
    if (length_ >= 0.0f) {
        return length_;
    }
    float end = 0.0f;
    for (const AnimationTrack& track : tracks_) {
        if (!track.times.empty()) {
            // The last time is the latest one because AddTrack sorted the keys.
            end = std::max(end, track.times.back());
        }
    }
    for (const AnimationEvent& event : events_) {
        end = std::max(end, event.time);
    }
    return end;
}

AnimationClip& AnimationClip::SetLength(float seconds) {
    // Negative input becomes 0, since a negative length_ would switch back to the derived length.
    length_ = std::max(0.0f, seconds);
    return *this;
}

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
    // Both checks throw before anything is stored, so a rejected track leaves the clip as it was.
    if (track.times.empty()) {
        throw std::invalid_argument("AnimationClip '" + name_ + "': track '" + track.path + ":" +
                                    track.property + "' has no keys");
    }
    // The value type of a track is read from its first value alone, so all the others have to
    // match it.
    for (const AnimationValue& v : track.values) {
        if (v.index() != track.values.front().index()) {
            throw std::invalid_argument("AnimationClip '" + name_ + "': track '" + track.property +
                                        "' mixes value types");
        }
    }
    // Keys in time order (stable, so equal times keep their order: a jump).
    std::vector<std::size_t> order(track.times.size());
    // Sorts indexes instead of keys because times and values are separate lists: times {0.5, 0,
    // 0.2} give the order {1, 2, 0}, which is then applied to both.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return track.times[a] < track.times[b]; });
    AnimationTrack sorted{
        std::move(track.path), std::move(track.property), track.interpolation, {}, {}};
    for (std::size_t i : order) {
        sorted.times.push_back(track.times[i]);
        sorted.values.push_back(std::move(track.values[i]));
    }
    const std::size_t index = sorted.valueIndex();
    // Bools and sprites have no in-between values, so a request for Linear is overridden here.
    if (index == AnimationValueIndex<bool>() || index == AnimationValueIndex<SpriteRef>()) {
        sorted.interpolation = Interpolation::Stepped;
    }
    tracks_.push_back(std::move(sorted));
    return *this;
}

AnimationClip& AnimationClip::Position(std::string path, std::vector<Keyframe<glm::vec3>> keys,
                                       Interpolation interpolation) {
    return Track(std::move(path), "Transform.localPosition", std::move(keys), interpolation);
}

// Slerp takes the shorter way round: keys at 0 and 270 degrees about one axis turn 90 degrees
// backwards, while EulerAngles would sweep the full 270.
AnimationClip& AnimationClip::Rotation(std::string path, std::vector<Keyframe<glm::quat>> keys,
                                       Interpolation interpolation) {
    return Track(std::move(path), "Transform.localRotation", std::move(keys), interpolation);
}

AnimationClip& AnimationClip::EulerAngles(std::string path, std::vector<Keyframe<glm::vec3>> keys,
                                          Interpolation interpolation) {
    return Track(std::move(path), "Transform.localEulerAngles", std::move(keys), interpolation);
}

AnimationClip& AnimationClip::Scale(std::string path, std::vector<Keyframe<glm::vec3>> keys,
                                    Interpolation interpolation) {
    return Track(std::move(path), "Transform.localScale", std::move(keys), interpolation);
}

AnimationClip& AnimationClip::Active(std::string path, std::vector<Keyframe<bool>> keys) {
    return Track(std::move(path), "GameObject.active", std::move(keys), Interpolation::Stepped);
}

AnimationClip& AnimationClip::Float(std::string path, std::string property,
                                    std::vector<Keyframe<float>> keys,
                                    Interpolation interpolation) {
    return Track(std::move(path), std::move(property), std::move(keys), interpolation);
}

AnimationClip& AnimationClip::Color(std::string path, std::string property,
                                    std::vector<Keyframe<glm::vec4>> keys,
                                    Interpolation interpolation) {
    return Track(std::move(path), std::move(property), std::move(keys), interpolation);
}

AnimationClip& AnimationClip::Sprite(std::string path, std::string property,
                                     std::vector<Keyframe<SpriteRef>> keys) {
    return Track(std::move(path), std::move(property), std::move(keys), Interpolation::Stepped);
}

AnimationClip& AnimationClip::Event(float time, std::string name) {
    // Events before the start are moved to 0, where the first step of a state can still reach
    // them.
    AnimationEvent event{std::max(0.0f, time), std::move(name)};
    // Inserting after the events of equal time keeps them in the order added.
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
    return *this;
}

}  // namespace Engine
