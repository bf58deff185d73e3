#include "engine/net/SharedClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tarnwick::net {

namespace {

constexpr double kMillisecond = 0.001;
constexpr std::size_t kSamplesKept = 16;
/// Seconds of correction per second.
constexpr double kSlewRate = 0.05;
/// A clock that is further behind than this jumps.
constexpr double kLargestSlew = 0.1;

}  // namespace

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::uint64_t ToWireTime(double seconds) {
    constexpr double kLatest = 1e15;
    return static_cast<std::uint64_t>(std::clamp(std::round(seconds / kMillisecond), 0.0, kLatest));
}

double FromWireTime(std::uint64_t milliseconds) {
    return static_cast<double>(milliseconds) * kMillisecond;
}

void SharedClock::Reset(double now, double serviceTime) {
    _samples.clear();
    _now = now;
    _offset = _wantedOffset = serviceTime - now;
}

void SharedClock::AddSample(double sent, double now, double serviceTime) {
    if (sent > now + kMillisecond) return;
    if (_samples.size() == kSamplesKept) _samples.pop_front();
    _samples.push_back({now - sent, serviceTime - (sent + now) / 2});
    // The quickest exchange waited in the fewest queues, so its two halves are the most alike.
    _wantedOffset = std::ranges::min(_samples, {}, &Sample::RoundTrip).Offset;
    if (_wantedOffset - _offset > kLargestSlew) _offset = _wantedOffset;
}

void SharedClock::Advance(double now) {
    const double step = std::max(0.0, now - _now) * kSlewRate;
    _offset += std::clamp(_wantedOffset - _offset, -step, step);
    _now = now;
}

}  // namespace tarnwick::net
