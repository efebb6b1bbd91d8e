/*
 * Gives callers a chainable handle for building a timeline held in a SequenceCore. The handle is
 * weak, so each call locks it first, and on an empty or expired handle does nothing but return
 * itself. Append and Join cooperate through the core's last start, which marks where a joined
 * tween begins.
 */
#include "engine/Tween/Sequence.h"

#include "engine/Core/Log.h"
#include "engine/Tween/SequenceCore.h"
#include "engine/Tween/TweenSystem.h"

namespace Engine {
namespace {

detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& core) {
    return static_cast<detail::SequenceCore*>(core.get());
}

}  // namespace

Sequence Sequence::Create() {
    auto core = std::make_shared<detail::SequenceCore>();
    // The weak reference is taken before the move gives the strong one to the tween system.
    std::weak_ptr<detail::TweenCore> weak = core;
    TweenSystem::Current().Add(std::move(core));
    return Sequence(std::move(weak));
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto c = Lock()) {
        auto* seq = AsSequence(c);
        // Read before Insert, which may extend the end. Appending 0.3 s to a 0.5 s timeline starts
        // at 0.5, and a following Join starts there too, not at 0.8.
        const double at = seq->end();
        if (seq->Insert(at, tween.core().lock())) {
            seq->SetLastStart(at);
        }
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto c = Lock()) {
        auto* seq = AsSequence(c);
        seq->Insert(seq->lastStart(), tween.core().lock());
    }
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (auto c = Lock()) {
        // The last start is left alone, so a later Join still lines up with the last appended
        // item.
        AsSequence(c)->Insert(time, tween.core().lock());
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto c = Lock()) {
        auto* seq = AsSequence(c);
        if (seq->started) {
            Log::Error("Sequence::AppendInterval: the sequence is already playing");
        } else {
            seq->duration += std::max(0.0f, seconds);
            // A Join after the wait starts once the wait is over.
            seq->SetLastStart(seq->end());
        }
    }
    return *this;
}

Sequence& Sequence::AppendCallback(Action callback) {
    if (auto c = Lock()) {
        auto* seq = AsSequence(c);
        seq->SetLastStart(seq->end());
        seq->InsertCallback(seq->end(), std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float time, Action callback) {
    if (auto c = Lock()) {
        AsSequence(c)->InsertCallback(time, std::move(callback));
    }
    return *this;
}

}  // namespace Engine
