#pragma once

#include <deque>
#include <optional>

#include "engine/base/Math.h"

namespace tarnwick::net {

struct Pose {
    Vector3 Position{0};
    Quaternion Rotation = kNoRotation;
};

/// Plays back a stream of poses smoothly, as little behind the present as the line's delay and jitter allow.
///
/// It never guesses ahead, so a body is only ever shown on the path that it really took; a moving body whose next pose
/// is late waits for it rather than leap once it comes, and so does a body that sets off from rest. Times are seconds;
/// the sender's clock need not agree with the receiver's.
class PoseTrack {
public:
    /// `interval` is the time between two poses of a moving body.
    explicit PoseTrack(double interval) : _interval(interval) {}

    /// A pose that was written at `time` and has arrived at `now`. One that lies further than `jumpDistance` from
    /// the one before is shown at once.
    void Add(const Pose& pose, double time, double now, float jumpDistance);
    /// None before the first pose.
    std::optional<Pose> Play(double now);
    void Clear() {
        _samples.clear();
        _isStopped = false;
    }
    /// Whether the last pose played is where the owner's poses have the body stand still.
    bool IsStopped() const { return _isStopped; }

private:
    struct Sample {
        Pose Value;
        double Time;
    };

    double WantedDelay() const;
    /// A body that stood at `rest` has moved by the pose written at `time`, which arrived at `now`.
    void SetOff(const Sample& rest, double time, double now);

    double _interval;
    std::deque<Sample> _samples;
    /// The longest recent journey of a pose.
    double _lag = 0;
    /// How far playback is behind the receiver's clock.
    double _delay = 0;
    double _playedAt = 0;
    /// What the last two poses tell: nothing yet while there is one.
    enum class Motion { Unknown, Moving, Resting };
    Motion _motion = Motion::Unknown;
    /// The time between the last two poses at rest.
    double _restBeat = 0;
    bool _isStopped = false;
};

}  // namespace tarnwick::net
