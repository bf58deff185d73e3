#pragma once

#include <cstdint>
#include <deque>

namespace tarnwick::net {

/// Seconds on a clock that never jumps. It starts anywhere.
double SteadySeconds();

/// Times travel as whole milliseconds.
std::uint64_t ToWireTime(double seconds);
double FromWireTime(std::uint64_t milliseconds);

/// An estimate of the service's clock. Small corrections are spread out, so that it does not run backwards.
/// All times are seconds.
class SharedClock {
public:
    /// Starts afresh from one reading of unknown age.
    void Reset(double now, double serviceTime);
    /// A reading that was asked for at `sent` and has arrived at `now`.
    void AddSample(double sent, double now, double serviceTime);
    void Advance(double now);

    double Time() const { return _now + _offset; }

private:
    struct Sample {
        double RoundTrip;
        double Offset;
    };

    std::deque<Sample> _samples;
    double _now = 0;
    double _offset = 0;
    double _wantedOffset = 0;
};

}  // namespace tarnwick::net
