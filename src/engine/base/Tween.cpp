/*
 * Turns elapsed time into an eased progress and hands it to a step function. A Tween is a handle
 * to a shared State, so a setter on one copy affects them all, and on an empty handle does
 * nothing. Tweens holds a handle of its own for each animation. Advance adds the time, shows the
 * present place or completes the animation, and finally drops those that are done.
 */
#include "engine/base/Tween.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace tarnwick {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas that meet at 1. `middle / kSpan` is where an arc is lowest and `floor` its value
// there; the second starts at 7.5625 * (0.5 / 2.75)² + 0.75 = 1.
float Bounce(float time) {
    constexpr float kStiffness = 7.5625f, kSpan = 2.75f;
    const auto arc = [&](float middle, float floor) {
        return kStiffness * (time - middle / kSpan) * (time - middle / kSpan) + floor;
    };
    if (time < 1 / kSpan) return arc(0, 0);
    if (time < 2 / kSpan) return arc(1.5f, 0.75f);
    return time < 2.5f / kSpan ? arc(2.25f, 0.9375f) : arc(2.625f, 0.984375f);
}

}  // namespace

float Evaluate(Ease ease, float time) {
    // Pins both ends, which some formulas miss: InExpo would give 2^-10 at 0.
    if (time <= 0) return 0;
    if (time >= 1) return 1;
    constexpr float kOvershoot = 1.70158f;
    // The "in" curve turned about the centre: OutQuad at 0.25 is 1 - 0.75² = 0.4375.
    const auto out = [time](Ease in) { return 1 - Evaluate(in, 1 - time); };
    // Half-size "in" curve, then its mirror: InOutQuad at 0.75 is 1 - 0.5² / 2 = 0.875.
    const auto inOut = [time](Ease in) {
        return time < 0.5f ? Evaluate(in, 2 * time) / 2 : 1 - Evaluate(in, 2 - 2 * time) / 2;
    };
    switch (ease) {
        case Ease::Linear: return time;
        case Ease::InQuad: return time * time;
        case Ease::OutQuad: return out(Ease::InQuad);
        case Ease::InOutQuad: return inOut(Ease::InQuad);
        case Ease::InCubic: return time * time * time;
        case Ease::OutCubic: return out(Ease::InCubic);
        case Ease::InOutCubic: return inOut(Ease::InCubic);
        case Ease::InSine: return 1 - std::cos(time * kPi / 2);
        case Ease::OutSine: return out(Ease::InSine);
        case Ease::InOutSine: return inOut(Ease::InSine);
        case Ease::InExpo: return std::exp2(10 * (time - 1));
        case Ease::OutExpo: return out(Ease::InExpo);
        case Ease::InBack: return time * time * ((kOvershoot + 1) * time - kOvershoot);
        case Ease::OutBack: return out(Ease::InBack);
        case Ease::OutElastic: return std::exp2(-10 * time) * std::sin((time * 10 - 0.75f) * 2 * kPi / 3) + 1;
        case Ease::OutBounce: return Bounce(time);
    }
    return time;
}

struct Tween::State {
    std::shared_ptr<const Life> Target;
    float Duration = 0;
    std::function<void(float)> Step;
    std::function<void()> Completion;
    Ease Curve = Ease::OutQuad;
    // Negative while a delay is still running.
    double Elapsed = 0;
    int Loops = 1;
    Loop LoopKind = Loop::Restart;
    bool IsOver = false;

    /// `rounds` counts from 0; its fraction is the place within the present loop.
    void Show(double rounds, bool isEnd) {
        // At the end the last loop counts as full, not as the start of another: 3 rounds give
        // round 2 at time 1. A Yoyo of 2 loops thus ends backwards, at progress 0.
        const double round = isEnd ? rounds - 1 : std::floor(rounds);
        const auto time = static_cast<float>(rounds - round);
        const bool isBackwards = LoopKind == Loop::Yoyo && std::fmod(round, 2) == 1;
        try {
            Step(Evaluate(Curve, isBackwards ? 1 - time : time));
        } catch (...) {
            // A step that throws is not called again by later frames.
            IsOver = true;
            Log::Exception(std::current_exception());
        }
    }
};

Tween Tween::SetEase(Ease ease) const {
    if (_state) _state->Curve = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // Replaces the time already elapsed, so a call in mid-run starts the animation over.
    if (_state) _state->Elapsed = -seconds;
    return *this;
}

Tween Tween::SetLoops(int count, Loop kind) const {
    if (_state) _state->Loops = count, _state->LoopKind = kind;
    return *this;
}

Tween Tween::OnComplete(std::function<void()> action) const {
    if (_state) _state->Completion = std::move(action);
    return *this;
}

bool Tween::IsDone() const {
    return !_state || _state->IsOver || !_state->Target->IsAlive;
}

void Tween::Stop() const {
    if (_state) _state->IsOver = true;
}

void Tween::Complete() const {
    if (IsDone()) return;
    const auto state = _state;
    // Set before any callback, so that a Complete from within one returns at once.
    state->IsOver = true;
    // An endless tween has Loops of -1 and finishes as if it had one loop.
    state->Show(std::max(state->Loops, 1), true);
    // The last step may have ended the target's life, so that is asked again.
    if (state->Completion && state->Target->IsAlive) RunGuarded(state->Completion);
}

Tween Tweens::Start(const Tracked& target, float seconds, std::function<void(float)> step) {
    Tween tween;
    tween._state = std::make_shared<Tween::State>(Tween::State{target.GetLife(), seconds, std::move(step)});
    return _running.emplace_back(tween);
}

void Tweens::Stop(const Tracked& target) {
    for (const Tween& tween : _running) {
        // Only marks the tween; Advance erases it later, so a step may call this while Advance is
        // looping.
        if (tween._state->Target == target.GetLife()) tween.Stop();
    }
}

bool Tweens::IsAnimating(const Tracked& target) const {
    return std::ranges::any_of(
        _running, [&](const Tween& tween) { return tween._state->Target == target.GetLife() && !tween.IsDone(); });
}

void Tweens::Advance(float seconds) {
    // Tweens started by a step lie beyond `count` and wait for the next Advance.
    for (size_t i = 0, count = _running.size(); i < count; ++i) {
        // A copy, since a Start inside a step may reallocate `_running`.
        const Tween tween = _running[i];
        Tween::State& state = *tween._state;
        if (tween.IsDone()) continue;
        state.Elapsed += seconds;
        if (state.Elapsed < 0) continue;

        // A duration of zero completes at once, even with endless loops, and never reaches the
        // division below. With 2 seconds and 3 loops the end comes at 6.
        if (!(state.Duration > 0) ||
            (state.Loops != Tween::kForever && state.Elapsed >= state.Duration * state.Loops)) {
            tween.Complete();
        } else {
            state.Show(state.Elapsed / state.Duration, false);
        }
    }
    std::erase_if(_running, [](const Tween& tween) { return tween.IsDone(); });
}

}  // namespace tarnwick
