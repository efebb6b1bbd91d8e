/*
 * Plays a timeline by turning its own progress into a position in seconds and moving each child to
 * the matching local position. Insert takes over a child and grows the duration; Render maps
 * progress through the ease, and Move applies it to the items. The cursor remembers where the
 * children were left, so Render can detect a jump between passes. Items are fixed once playing
 * starts.
 */
#include "engine/Tween/SequenceCore.h"

#include <algorithm>

#include "engine/Core/Log.h"

namespace Engine::detail {

SequenceCore::SequenceCore() {
    ease = Ease::Linear;
}

SequenceCore::~SequenceCore() {
    for (Item& item : items_) {
        if (item.tween) {
            // A child may outlive this object if someone else still holds it, so its raw parent
            // pointer must be cleared.
            item.tween->parent = nullptr;
            item.tween->KillQuietly();
        }
    }
}

bool SequenceCore::Insert(double start, const std::shared_ptr<TweenCore>& child) {
    if (!child) {
        return false;
    }
    if (started) {
        Log::Error("Sequence{}{}: cannot add a tween once the sequence is playing",
                   id.empty() ? "" : " ", id);
        return false;
    }
    if (child.get() == this || child->parent || child->started || child->killed) {
        Log::Error("Sequence{}{}: a tween joins a sequence before it plays, and only one",
                   id.empty() ? "" : " ", id);
        return false;
    }
    // Loops are limited before FullDuration is read below, because the timeline needs a finite
    // end.
    if (child->loops < 0) {
        Log::Error("Sequence{}{}: endless loops inside a sequence play once", id.empty() ? "" : " ",
                   id);
        child->loops = 1;
    }
    if (child->speedBased) {
        Log::Error("Sequence{}{}: speed-based tweens inside a sequence take the speed as seconds",
                   id.empty() ? "" : " ", id);
        child->speedBased = false;
    }
    start = std::max(0.0, start);
    child->parent = this;
    child->skipFirstDelta = false;
    items_.push_back({start, child, {}});
    // The end only grows: on a 1 s timeline, a 0.5 s child at 0.8 extends it to 1.3, while one at
    // 0.2 leaves it at 1.
    duration = static_cast<float>(std::max<double>(duration, start + child->FullDuration()));
    return true;
}

void SequenceCore::InsertCallback(double start, Action callback) {
    if (started) {
        Log::Error("Sequence{}{}: cannot add a callback once the sequence is playing",
                   id.empty() ? "" : " ", id);
        return;
    }
    start = std::max(0.0, start);
    items_.push_back({start, nullptr, std::move(callback)});
    duration = static_cast<float>(std::max<double>(duration, start));
}

bool SequenceCore::AnyChildTargets(const Object* object) const {
    for (const Item& item : items_) {
        if (item.tween &&
            (item.tween->Targets(object) ||
             (dynamic_cast<SequenceCore*>(item.tween.get()) &&
              static_cast<SequenceCore*>(item.tween.get())->AnyChildTargets(object)))) {
            return true;
        }
    }
    return false;
}

double SequenceCore::Map(double local) const {
    if (duration <= 0.0f) {
        return 0.0;
    }
    // Eased progress of 0.25 on a 2 s timeline is 0.5 s. The clamp holds the timeline at its ends
    // when an ease such as OutBack overshoots.
    return std::clamp(double(Eased(local)) * duration, 0.0, double(duration));
}

void SequenceCore::Render(double from, double to) {
    const double a = Map(from);
    const double b = Map(to);
    if (cursor_ >= 0.0 && cursor_ != a) {
        // A jump (a restarted loop): put the children there without callbacks.
        Move(cursor_, a, false);
    }
    // The first render starts from -1 so that a callback placed at 0 counts as passed.
    Move(cursor_ < 0.0 ? -1.0 : a, b, true);
}

void SequenceCore::Move(double from, double to, bool fireCallbacks) {
    cursor_ = to;
    auto moveChild = [to](Item& item) {
        TweenCore& child = *item.tween;
        if (child.killed) {
            return;
        }
        // For a 1 s child starting at 0.5, timeline positions 0.2, 0.8 and 2 give 0, 0.3 and 1.
        const double desired = std::clamp(to - item.start, 0.0, child.FullDuration());
        // A child that has not started is left untouched until the timeline reaches it, while a
        // started one still follows the timeline back before its start.
        const bool reached = to >= item.start || child.started;
        if (reached && (desired != child.position || !child.started)) {
            child.Goto(desired);
        }
    };
    if (to >= from) {
        // A child or callback may kill the sequence, so `killed` is checked before each item.
        for (std::size_t i = 0; i < items_.size() && !killed; ++i) {
            Item& item = items_[i];
            if (item.tween) {
                // The range excludes `from` and includes `to`: moving from 0.5 to 1 fires a
                // callback at 1 but not one at 0.5, so adjoining steps don't fire it twice.
                moveChild(item);
            } else if (fireCallbacks && from < item.start && item.start <= to) {
                Fire(item.callback, "sequence");
            }
        }
    } else {
        // The test happens before the decrement takes effect, so the unsigned index runs from the
        // last item down to 0 and an empty list is skipped.
        for (std::size_t i = items_.size(); i-- > 0 && !killed;) {
            if (items_[i].tween) {
                moveChild(items_[i]);
            }
        }
    }
}

}  // namespace Engine::detail
