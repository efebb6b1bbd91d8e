#pragma once

#include <memory>
#include <vector>

#include "engine/Tween/TweenCore.h"

namespace Engine::detail {

// A timeline of tweens and callbacks placed at times. Children are moved to the sequence's
// position: forward in insertion order, backward (yoyo passes, restarts) in reverse order, so the
// earliest child wins when several animate the same value. Callbacks run when the sequence passes
// their time going forward.
class SequenceCore final : public TweenCore {
public:
    SequenceCore();
    // Children outlive the sequence only through handles: they end with it.
    ~SequenceCore() override;

    struct Item {
        double start = 0.0;
        std::shared_ptr<TweenCore> tween;  // or:
        Action callback;
    };

    // Adds `child` at `start` seconds; false (and logged) when it cannot join.
    bool Insert(double start, const std::shared_ptr<TweenCore>& child);
    void InsertCallback(double start, Action callback);
    // End of the timeline, the start of the last appended or joined item.
    double end() const { return duration; }
    double lastStart() const { return lastStart_; }
    void SetLastStart(double start) { lastStart_ = start; }
    const std::vector<Item>& items() const { return items_; }

    // Children still animating a live target (for kill-by-target on sequences).
    bool AnyChildTargets(const Object* object) const;

protected:
    void Begin() override {}
    void Render(double from, double to) override;

private:
    void Move(double from, double to, bool fireCallbacks);
    double Map(double local) const;

    std::vector<Item> items_;
    double lastStart_ = 0.0;
    double cursor_ = -1.0;  // the timeline position children were last moved to; -1: before all
};

}  // namespace Engine::detail
