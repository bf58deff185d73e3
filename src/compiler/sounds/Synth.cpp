/*
 * Renders layers sample by sample into one float buffer and turns that into a 16-bit clip. Add and
 * Echo change the buffer in the order of their calls, so an echo repeats only the layers added
 * before it; Finish works on a copy and leaves the buffer alone. Within Add, each sample runs
 * through source, filters, envelope, drive and gain, with all random draws taken from one
 * generator seeded by the layer. The functions at the end turn note names into hertz, measure a
 * clip and write it as WAV bytes.
 */
#include "compiler/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/base/Error.h"

namespace tarnwick::compiler::sounds {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
/// ln(1000): the fall of an envelope to -60 dB.
constexpr float kSixtyDecibels = 6.9078f;
/// Below this an envelope that only falls is over.
constexpr float kInaudible = 1e-5f;

/// A small fast generator; the same seed gives the same noise everywhere.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// From 0 to 1.
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
    // From -1 to just below 1: Unit keeps 24 bits, which a float holds exactly, and so never
    // reaches 1.
    float Signed() { return 2 * Unit() - 1; }

private:
    std::uint64_t _state;
};

/// A second-order filter whose cut-off may move with every sample.
class Biquad {
public:
    Biquad(bool isHighPass, float q, int rate) : _isHighPass(isHighPass), _q(q), _rate(static_cast<float>(rate)) {}

    // Called for every sample, so a cut-off that has not moved returns before the costly sine and
    // cosine. The history stays as it is, which lets a sweep run on without a break.
    void Tune(float cutOff) {
        if (cutOff == _tuned) return;
        _tuned = cutOff;
        // Keeps the cut-off away from 0 and from half the rate, where the filter degenerates; at
        // 44100 hertz the top is 19845.
        const float omega = kTau * std::clamp(cutOff, 10.0f, 0.45f * _rate) / _rate;
        const float cosine = std::cos(omega), alpha = std::sin(omega) / (2 * _q);
        const float a0 = 1 + alpha;
        // Sets the pass band to level 1: for the low-pass the three b values add up to 2 * (1 -
        // cosine) / a0, the same as 1 + a1 + a2.
        const float edge = _isHighPass ? (1 + cosine) / 2 : (1 - cosine) / 2;
        _b0 = _b2 = edge / a0;
        _b1 = (_isHighPass ? -2 : 2) * edge / a0;
        _a1 = -2 * cosine / a0;
        _a2 = (1 - alpha) / a0;
    }

    float operator()(float x) {
        const float y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = std::exchange(_x1, x);
        _y2 = std::exchange(_y1, y);
        return y;
    }

private:
    bool _isHighPass;
    // No real cut-off is -1, so the first Tune computes the coefficients.
    float _q, _rate, _tuned = -1;
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

/// Band-limited edges for the square and the saw.
float PolyBlep(float phase, float step) {
    // Spreads a jump over the sample before it and the one after. The correction climbs from 0 to
    // 1 as the phase nears 1, and from -1 back to 0 just after the wrap; the saw subtracts it and
    // so passes through 0 instead of leaping. The two ranges stay apart only while `step` is at
    // most 0.5, and a step of 0 reaches neither division.
    if (phase < step) {
        phase /= step;
        return phase + phase - phase * phase - 1;
    }
    if (phase > 1 - step) {
        phase = (phase - 1) / step;
        return phase * phase + phase + phase + 1;
    }
    return 0;
}

float Oscillate(Shape wave, float phase, float step) {
    switch (wave) {
        case Shape::Sine: return std::sin(kTau * phase);
        case Shape::Saw: return 2 * phase - 1 - PolyBlep(phase, step);
        case Shape::Square: {
            // The square also falls half a turn in, so its second correction uses a phase that is
            // 0 there: 0.6 becomes 0.1.
            const float shifted = phase + 0.5f - std::floor(phase + 0.5f);
            return (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, step) - PolyBlep(shifted, step);
        }
        // Has no jump to smooth: it runs from -1 at phase 0 to 1 at 0.5.
        case Shape::Triangle: return 1 - 4 * std::abs(phase - 0.5f);
        default: return 0;
    }
}

// The stages multiply, so they may overlap. Release counts back from the end of the layer: with a
// length of 0.5 and a release of 0.1, the factor at 0.45 is a half.
float Envelope(const Layer& layer, float t, float length) {
    float level = layer.Attack > 0 && t < layer.Attack ? t / layer.Attack : 1;
    const float falling = t - layer.Attack - layer.Hold;
    if (layer.Decay > 0 && falling > 0) level *= std::exp(-kSixtyDecibels * falling / layer.Decay);
    if (layer.Release > 0 && t > length - layer.Release) level *= std::max(0.0f, (length - t) / layer.Release);
    return level;
}

}  // namespace

float Glide::At(float seconds, float length) const {
    if (!IsSet()) return 0;
    const float span = Seconds > 0 ? Seconds : length;
    if (To <= 0 || To == From || span <= 0) return From;
    if (seconds >= span) return To;
    return From * std::pow(To / From, seconds / span);
}

Mixdown::Mixdown(float seconds, int rate, bool isLoop)
    : _rate(rate), _isLoop(isLoop), _samples(static_cast<size_t>(std::lround(seconds * static_cast<float>(rate)))) {}

// Adds to what is there. In a loop of 100 samples, index 250 lands on 50 and -5 on 95, the second
// remainder being for negatives; a loop therefore needs at least one sample. Otherwise, what falls
// outside is dropped.
void Mixdown::Write(std::int64_t index, float value) {
    const auto size = static_cast<std::int64_t>(_samples.size());
    if (_isLoop) {
        _samples[static_cast<size_t>(((index % size) + size) % size)] += value;
    } else if (index >= 0 && index < size) {
        _samples[static_cast<size_t>(index)] += value;
    }
}

void Mixdown::Add(const Layer& layer) {
    const float rate = static_cast<float>(_rate);
    // In a loop, a layer that starts past the end needs a length of its own, or nothing is left to
    // play.
    const float length = layer.Length > 0 ? layer.Length : Seconds() - layer.Start;
    if (length <= 0) return;
    const std::int64_t first = std::lround(layer.Start * rate);
    const auto count = static_cast<std::int64_t>(length * rate);

    Noise noise(layer.Seed);
    const int voices = std::max(1, layer.Voices);
    std::vector<float> phases(voices), detunes(voices);
    for (int v = 0; v < voices; ++v) {
        // A lone voice starts at phase 0. Several start at random phases so that they do not move
        // in step. These draws come before those for the samples, so their number affects the
        // noise that follows.
        phases[v] = voices > 1 ? noise.Unit() : 0;
        // Three voices with a Detune of 20 sit at -10, 0 and 10 cents; a lone voice avoids the
        // division by 0.
        const float spread = voices > 1 ? static_cast<float>(v) / static_cast<float>(voices - 1) - 0.5f : 0;
        detunes[v] = std::exp2(spread * layer.Detune / 1200);
    }
    Biquad low(false, layer.Q, _rate), high(true, layer.Q, _rate);
    // The divisor brings an input of 1 back to 1, while quiet input gains: with a Drive of 1, 0.1
    // becomes about 0.2.
    const float drive = 1 + layer.Drive, driveNorm = std::tanh(drive);

    for (std::int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float envelope = Envelope(layer, t, length);
        // Waits until attack and hold are over, since the envelope also starts from 0 in an
        // attack. With a Decay of 0.1, a layer ends about 0.17 seconds after its hold.
        if (envelope < kInaudible && t > layer.Attack + layer.Hold) break;

        float x = 0;
        if (layer.Wave == Shape::Noise) {
            x = noise.Signed();
        } else if (layer.Wave == Shape::Crackle) {
            // The chance for one sample: 20 clicks a second at 44100 hertz is about 0.00045, so
            // the density does not depend on the rate.
            const float chance = layer.Frequency.At(t, length) / rate;
            if (noise.Unit() < chance) x = noise.Signed() > 0 ? noise.Unit() : -noise.Unit();
        } else {
            float frequency = layer.Frequency.At(t, length);
            if (layer.VibratoDepth != 0) {
                frequency *= std::exp2(layer.VibratoDepth / 12 * std::sin(kTau * layer.VibratoRate * t));
            }
            for (int v = 0; v < voices; ++v) {
                // Vibrato and detune can lift a voice past half the rate even when its base
                // frequency is below it.
                const float step = std::min(0.5f, frequency * detunes[v] / rate);
                x += Oscillate(layer.Wave, phases[v], step);
                phases[v] += step;
                phases[v] -= std::floor(phases[v]);
            }
            x /= static_cast<float>(voices);
        }
        if (layer.LowPass.IsSet()) {
            low.Tune(layer.LowPass.At(t, length));
            x = low(x);
        }
        if (layer.HighPass.IsSet()) {
            high.Tune(layer.HighPass.At(t, length));
            x = high(x);
        }
        // Coming after the filters, the envelope also fades their ringing; coming before the
        // drive, it lets the saturation ease off as the layer dies away.
        x *= envelope;
        if (layer.Drive > 0) x = std::tanh(drive * x) / driveNorm;
        Write(first + i, layer.Gain * x);
    }
}

void Mixdown::Echo(float delay, float feedback, float mix, float damp) {
    const auto size = static_cast<std::int64_t>(_samples.size());
    const std::int64_t gap = std::max<std::int64_t>(1, std::lround(delay * static_cast<float>(_rate)));
    // Such a delay leaves the sound as it was, in a loop too.
    if (gap >= size) return;
    std::vector<float> repeats(_samples.size());
    // A loop's repeats run round its end into its start, and settle after a few turns.
    const std::int64_t turns = _isLoop ? 6 : 1;
    float dull = 0;
    for (std::int64_t n = 0; n < turns * size; ++n) {
        const std::int64_t i = n % size, from = n - gap;
        if (from < 0 && !_isLoop) continue;
        const auto source = static_cast<size_t>(((from % size) + size) % size);
        // A source sample plus its own earlier repeat, smoothed. With feedback 0.5, mix 0.5 and no
        // damp, a click returns at 0.5, 0.25, 0.125. Each repeat passes the smoothing once more,
        // hence the growing dullness.
        dull += (1 - damp) * (_samples[source] + feedback * repeats[source] - dull);
        repeats[static_cast<size_t>(i)] = dull;
    }
    // Mixed in only now, as the loop above must read the samples without their echo.
    for (size_t i = 0; i < _samples.size(); ++i) _samples[i] += mix * repeats[i];
}

Mixdown::Result Mixdown::Finish(float peak) const {
    std::vector<float> samples = _samples;
    if (_isLoop) {
        // A loop only has its mean removed: a fade or a filter starting from rest would treat its
        // two ends differently and make the seam audible.
        double sum = 0;
        for (const float x : samples) sum += x;
        const auto mean = static_cast<float>(sum / static_cast<double>(samples.size()));
        for (float& x : samples) x -= mean;
    } else {
        // Takes out any offset, then fades the very ends so that the sound starts and stops without a click.
        const float keep = 1 - kTau * 10 / static_cast<float>(_rate);
        float previousIn = 0, previousOut = 0;
        for (float& x : samples) {
            previousOut = keep * (previousOut + x - previousIn);
            previousIn = x;
            x = previousOut;
        }
        const size_t fadeIn = std::min<size_t>(samples.size(), _rate / 2000),
                     fadeOut = std::min(samples.size(), size_t(_rate / 300));
        // At 44100 hertz this is 22 samples, and 147 at the end; the very first and last samples
        // become 0.
        for (size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
        for (size_t i = 0; i < fadeOut; ++i)
            samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }

    float rawPeak = 0;
    // Measured after the clean-up, so that the clip really reaches `peak`. The check for silence
    // also protects the division below.
    for (const float x : samples) rawPeak = std::max(rawPeak, std::abs(x));
    if (rawPeak < 1e-6f) throw Error("the sound is silent");

    Result result{.RawPeak = rawPeak};
    result.Clip.Rate = _rate;
    result.Clip.Samples.reserve(samples.size());
    // A raw peak of 1.6 with `peak` 0.8 gives 16383.5, which puts the loudest sample at 26214.
    const float scale = peak / rawPeak * 32767;
    for (const float x : samples) {
        result.Clip.Samples.push_back(
            static_cast<std::int16_t>(std::clamp<long>(std::lround(x * scale), -32767, 32767)));
    }
    return result;
}

std::optional<float> NoteFrequency(std::string_view name) {
    static constexpr std::string_view kLetters = "CDEFGAB";
    static constexpr int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
    // At least two characters, so that one is left to look at after the letter.
    if (name.size() < 2 || kLetters.find(name[0]) == std::string_view::npos) return std::nullopt;
    int semitone = kSemitones[kLetters.find(name[0])];
    name.remove_prefix(1);
    if (name[0] == '#' || name[0] == 'b') {
        semitone += name[0] == '#' ? 1 : -1;
        name.remove_prefix(1);
    }
    if (name.size() != 1 || name[0] < '0' || name[0] > '8') return std::nullopt;
    const int octave = name[0] - '0';
    // A4 has the exponent 0. C#3 is 1 - 9 - 12 = -20 semitones, about 138.6 hertz, and Cb4 comes
    // out as B3 because a semitone of -1 simply carries down.
    return 440 * std::exp2(static_cast<float>(semitone - 9 + 12 * (octave - 4)) / 12);
}

// An empty clip measures 0 for both values.
Loudness Measure(const audio::AudioClip& clip) {
    Loudness loudness;
    double squares = 0;
    for (const std::int16_t sample : clip.Samples) {
        const float x = static_cast<float>(sample) / 32768;
        loudness.Peak = std::max(loudness.Peak, std::abs(x));
        squares += static_cast<double>(x) * x;
    }
    if (!clip.Samples.empty())
        loudness.Rms = static_cast<float>(std::sqrt(squares / static_cast<double>(clip.Samples.size())));
    return loudness;
}

std::string ToWav(const audio::AudioClip& clip) {
    std::string bytes;
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto data = static_cast<std::uint32_t>(clip.Samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.Rate);
    bytes += "RIFF";
    // Counts what follows these first eight bytes: 441 samples make 882 bytes of data and 918
    // here.
    put(36 + data, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // plain samples
    put(1, 2);  // one channel
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(data, 4);
    for (const std::int16_t sample : clip.Samples) put(static_cast<std::uint16_t>(sample), 2);
    return bytes;
}

}  // namespace tarnwick::compiler::sounds
