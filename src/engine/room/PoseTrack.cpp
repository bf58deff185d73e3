#include "engine/room/PoseTrack.h"

#include <limits>
#include <utility>

namespace tarnwick::net {

namespace {

/// With two intervals in hand, one lost pose goes unseen.
constexpr double kIntervalsInHand = 2;
/// Poses at rest that come at most this many intervals apart are streamed in full, not in a slow beat.
constexpr double kStreamedBeat = 1.5;
/// The share of the difference by which each quicker pose lowers the lag.
constexpr double kLagDecay = 0.03;
/// Playback runs at most this much faster or slower while the delay adapts.
constexpr double kMaxPaceChange = 0.1;
/// Seconds. A delay that is further off is not adapted but set.
constexpr double kLargestAdaptation = 0.5;
/// Seconds. One late pose raises the lag by no more, so that a single stall does not leave the body far behind.
constexpr double kLargestLagRise = 0.03;
constexpr std::size_t kMaxSamples = 64;

}  // namespace

double PoseTrack::WantedDelay() const {
    return _lag + kIntervalsInHand * _interval;
}

void PoseTrack::Add(const Pose& pose, double time, double now, float jumpDistance) {
    const double lag = now - time;
    if (!_samples.empty()) {
        const Sample last = _samples.back();
        if (time <= last.Time && time > last.Time - kLargestAdaptation) return;
        if (time <= last.Time || std::abs(lag - _lag) > kLargestAdaptation ||
            !(glm::distance(pose.Position, last.Value.Position) <= jumpDistance)) {
            Clear();
        } else if (_motion != Motion::Moving && pose.Position != last.Value.Position) {
            SetOff(last, time, now);
        } else if (pose.Position == last.Value.Position) {
            _restBeat = time - last.Time;
        }
        _motion = pose.Position == last.Value.Position ? Motion::Resting : Motion::Moving;
    }
    if (_samples.empty()) {
        _lag = lag;
        _delay = WantedDelay();
        _playedAt = now;
        _motion = Motion::Unknown;
        _restBeat = std::numeric_limits<double>::infinity();
    }
    _lag += lag > _lag ? std::min(lag - _lag, kLargestLagRise) : (lag - _lag) * kLagDecay;
    _samples.push_back({pose, time});
    while (_samples.size() > kMaxSamples) _samples.pop_front();
}

void PoseTrack::SetOff(const Sample& rest, double time, double now) {
    // The body set off at some moment after its last pose at rest. While the owner streamed every pose, that moment is
    // at most an interval after it, and poses in between were lost. After a slow beat it may have stood long since:
    // setting off with the poses in hand lets one lost first move go unseen, where an earlier start would crawl and a
    // later one leap.
    const bool wasStreamed = _restBeat < kStreamedBeat * _interval;
    const double start = wasStreamed ? rest.Time : std::max(rest.Time, time - kIntervalsInHand * _interval);
    if (start > rest.Time) _samples.push_back({rest.Value, start});
    // A body that is not known to move is shown standing however late its next pose is, so the playback may have
    // passed the start by now. It waits there rather than leap to where it would be, and makes up the time at the
    // adapting pace.
    const double shown = now - _delay;
    if (shown > start) _delay += std::clamp(WantedDelay() + kLargestAdaptation - _delay, 0.0, shown - start);
}

std::optional<Pose> PoseTrack::Play(double now) {
    if (_samples.empty()) return std::nullopt;
    const double step = std::max(0.0, now - std::exchange(_playedAt, now)) * kMaxPaceChange;
    _delay += std::clamp(WantedDelay() - _delay, -step, step);

    double time = now - _delay;
    if (const double starved = time - _samples.back().Time; starved > 0 && _motion == Motion::Moving) {
        // The next pose of a moving body is late, or lost: it waits where the last one left it rather than leap
        // ahead once a pose comes, and makes up the time at the adapting pace. A silence that outlasts the room to
        // adapt is a halt, and the body then jumps.
        const double held = std::clamp(WantedDelay() + kLargestAdaptation - _delay, 0.0, starved);
        _delay += held;
        time -= held;
    }
    while (_samples.size() > 1 && _samples[1].Time <= time) _samples.pop_front();
    _isStopped = _samples.size() == 1 && _motion == Motion::Resting;
    const Sample& from = _samples.front();
    if (_samples.size() == 1) return from.Value;
    const Sample& to = _samples[1];
    const auto factor = static_cast<float>((time - from.Time) / (to.Time - from.Time));
    return Pose{Lerp(from.Value.Position, to.Value.Position, factor),
                Lerp(from.Value.Rotation, to.Value.Rotation, factor)};
}

}  // namespace tarnwick::net
