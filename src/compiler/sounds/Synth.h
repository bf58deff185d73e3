#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

/// The sound synthesiser: layers of oscillators and noise, each with its envelope and filters, summed into one
/// buffer, which ends normalised to a peak. It is deterministic: noise comes from a seeded generator.
namespace tarnwick::compiler::sounds {

enum class Shape { Sine, Square, Saw, Triangle, Noise, Crackle };

/// A value that glides exponentially from From to To over a time, then stays at To.
struct Glide {
    float From = 0, To = 0;
    /// Seconds; 0 is the whole layer.
    float Seconds = 0;

    float At(float seconds, float length) const;
    bool IsSet() const { return From > 0; }
};

struct Layer {
    Shape Wave = Shape::Sine;
    /// Hertz; for crackle, clicks a second.
    Glide Frequency;
    float Start = 0;
    /// Seconds; 0 is until the end of the sound.
    float Length = 0;
    float Gain = 1;
    /// Linear rise, then a hold at full level, then an exponential fall that is 60 dB down after Decay seconds
    /// (none when 0). Release fades the layer's last moments.
    float Attack = 0.001f, Hold = 0, Decay = 0, Release = 0.005f;
    /// tanh saturation; 0 is clean.
    float Drive = 0;
    /// Semitones and hertz.
    float VibratoDepth = 0, VibratoRate = 5;
    /// Detuned copies of the oscillator spread over Detune cents.
    int Voices = 1;
    float Detune = 0;
    /// Cut-offs in hertz; unset is open. Q applies to both.
    Glide LowPass, HighPass;
    float Q = 0.707f;
    std::uint64_t Seed = 1;
};

/// One sound under construction.
class Mixdown {
public:
    /// A loop's tails wrap round to its start, so that it repeats seamlessly.
    Mixdown(float seconds, int rate, bool isLoop);

    int Rate() const { return _rate; }
    bool IsLoop() const { return _isLoop; }
    float Seconds() const { return static_cast<float>(_samples.size()) / static_cast<float>(_rate); }

    void Add(const Layer& layer);
    /// Feeds the sound so far into a delay line: each repeat is `feedback` times the one before, and the repeats are
    /// mixed in at `mix`. `damp`, from 0 to below 1, makes each repeat duller than the one before.
    void Echo(float delay, float feedback, float mix, float damp = 0);

    /// Throws when the sound is silent.
    struct Result {
        audio::AudioClip Clip;
        /// Before normalising, the peak of the raw sum.
        float RawPeak = 0;
    };
    Result Finish(float peak) const;

private:
    void Write(std::int64_t index, float value);

    int _rate;
    bool _isLoop;
    std::vector<float> _samples;
};

/// "A4" is 440; also "C#3", "Bb2". Null for anything else.
std::optional<float> NoteFrequency(std::string_view name);

/// The level of a clip, from 0 to 1.
struct Loudness {
    float Peak = 0, Rms = 0;
};
Loudness Measure(const audio::AudioClip& clip);

/// A mono 16-bit WAV file.
std::string ToWav(const audio::AudioClip& clip);

}  // namespace tarnwick::compiler::sounds
