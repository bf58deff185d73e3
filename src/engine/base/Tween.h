#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Handle.h"

namespace tarnwick {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InBack,
    OutBack,
    OutElastic,
    OutBounce,
};

/// Maps 0..1 to a progress that begins at 0 and ends at 1, and may overshoot on the way.
float Evaluate(Ease ease, float time);

/// A running animation; a routine can wait for it. Dropping the handle does not stop it. An empty one is done.
class Tween {
public:
    static constexpr int kForever = -1;
    enum class Loop { Restart, Yoyo };

    /// OutQuad unless set.
    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;
    Tween SetLoops(int count, Loop kind = Loop::Restart) const;
    /// Not called when the tween is stopped or its target dies.
    Tween OnComplete(std::function<void()> action) const;

    bool IsDone() const;
    /// Leaves the value where it is.
    void Stop() const;
    /// Jumps to the end and runs the completion step.
    void Complete() const;

private:
    friend class Tweens;
    struct State;
    std::shared_ptr<State> _state;
};

/// Runs animations. Each has a target and ends by itself when that dies, so its steps may capture the target.
/// It keeps running while the target's node is inactive. The first step comes with the next Advance.
class Tweens {
public:
    /// `step` gets the eased progress.
    Tween Start(const Tracked& target, float seconds, std::function<void(float)> step);

    /// Animates a number or a vector.
    template <class Value, class Setter>
    Tween To(const Tracked& target, Value from, Value to, float seconds, Setter set) {
        return Start(target, seconds, [from, to, set = std::move(set)](float progress) {
            set(progress == 1 ? to : from + (to - from) * progress);
        });
    }

    void Stop(const Tracked& target);
    bool IsAnimating(const Tracked& target) const;
    void Advance(float seconds);

private:
    std::vector<Tween> _running;
};

}  // namespace tarnwick
