#pragma once

#include "engine/Tween/Tween.h"

namespace Engine {

// A timeline of tweens, waits and callbacks that plays as one tween: it has its own delay, loops
// (Yoyo plays the whole timeline backwards on odd passes), ease (of the timeline's time; linear
// by default), real-time flag, target, id and callbacks. Build it right after Create, before its
// first step; a tween put in a sequence must not have played yet and is then driven by the
// sequence only (its own handle still reports IsActive, but Kill on it does nothing).
//
//   auto seq = Sequence::Create();
//   seq.Append(Tween::Move(t, a, 0.5f)).Join(Tween::Scale(t, 2.0f, 0.5f))
//      .AppendInterval(0.2f).AppendCallback([] { ... });
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // After everything so far.
    Sequence& Append(const Tween& tween);
    // At the start of the last appended or joined item.
    Sequence& Join(const Tween& tween);
    // At `time` seconds from the start of the sequence.
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Action callback);
    Sequence& InsertCallback(float time, Action callback);

private:
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

}  // namespace Engine
