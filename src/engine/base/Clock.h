#pragma once

#include <algorithm>
#include <cstdint>

namespace tarnwick {

/// Game time, in seconds. It moves only when whoever runs the frames advances it: the application by the wall
/// clock, a test by hand.
class Clock {
public:
    static constexpr double kPhysicsStep = 0.02;
    /// A longer frame (a stall, a suspended machine) counts as this long.
    static constexpr double kLongestFrame = 1.0 / 3;

    /// Since the start; inside a physics step, the time of that step.
    double Time() const { return _isInPhysicsStep ? _physicsTime : _time; }
    float DeltaTime() const { return static_cast<float>(_isInPhysicsStep ? kPhysicsStep : _delta); }
    float SmoothDeltaTime() const { return static_cast<float>(_isInPhysicsStep ? kPhysicsStep : _smoothDelta); }
    std::uint64_t Frame() const { return _frame; }
    bool IsInPhysicsStep() const { return _isInPhysicsStep; }
    /// How far the frame is past the last physics step, 0..1 of a step.
    float StepFraction() const { return static_cast<float>(std::clamp((_time - _physicsTime) / kPhysicsStep, 0., 1.)); }

    /// Begins a frame.
    void Advance(double seconds) {
        constexpr double kSmoothing = 0.2;
        _delta = std::clamp(seconds, 0.0, kLongestFrame);
        _smoothDelta = _frame == 0 ? _delta : _smoothDelta + (_delta - _smoothDelta) * kSmoothing;
        _time += _delta;
        ++_frame;
    }

    /// `while (clock.NextPhysicsStep())` runs the steps that are due.
    bool NextPhysicsStep() {
        constexpr double kRoundingSlack = 1e-9;
        _isInPhysicsStep = _physicsTime + kPhysicsStep <= _time + kRoundingSlack;
        if (_isInPhysicsStep) _physicsTime += kPhysicsStep;
        return _isInPhysicsStep;
    }

private:
    double _time = 0;
    double _physicsTime = 0;
    double _delta = 0;
    double _smoothDelta = 0;
    std::uint64_t _frame = 0;
    bool _isInPhysicsStep = false;
};

}  // namespace tarnwick
