/*
 * Keeps a list of voices, one for each sound that is playing, and refreshes them at the end of
 * each frame. Start adds a voice with its first levels; Advance recomputes them from the source
 * and the latest listener, and says whether the voice goes on. A voice without a channel is timed
 * by the game clock instead.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>

namespace tarnwick::audio {
namespace {

/// A sound this close to the listener has no direction, in metres.
constexpr float kHeadRadius = 0.3f;
constexpr float kLowestPitch = 0.05f;

}  // namespace

void Mixer::SetOutput(std::unique_ptr<Output> output) {
    // The voices own channels, which must not outlive the output that made them, so they go first.
    _voices.clear();
    _output = std::move(output);
}

std::vector<ClipRef> Mixer::Playing(const AudioSource* source) const {
    std::vector<ClipRef> clips;
    for (const Voice& voice : _voices) {
        if (!source || voice.Source == source) clips.push_back(voice.Clip);
    }
    return clips;
}

void Mixer::OnEndFrame() {
    std::erase_if(_voices, [this](Voice& voice) { return !Advance(voice); });
}

void Mixer::PlayMain(AudioSource& source) {
    // Only the source's main voice is replaced, and its one-shots play on. This happens even when
    // Start then refuses the new clip.
    std::erase_if(_voices, [&source](const Voice& voice) { return voice.Source == &source && !voice.IsOneShot; });
    Start({.Source = source, .Clip = source.Clip});
}

void Mixer::PlayOneShot(AudioSource& source, const ClipRef& clip, float volumeScale) {
    Start({.Source = source, .Clip = clip, .IsOneShot = true, .VolumeScale = volumeScale});
}

void Mixer::Stop(const AudioSource& source) {
    std::erase_if(_voices, [&source](const Voice& voice) { return voice.Source == &source; });
}

void Mixer::RemoveListener(const AudioListener& listener) {
    std::erase_if(_listeners, [&listener](const auto& other) { return !other || other == &listener; });
}

void Mixer::Start(Voice voice) {
    if (!voice.Clip || !voice.Source->IsActiveAndEnabled()) return;
    // The channel stays null without an output or when the output has none free, and Advance then
    // counts seconds.
    if (_output) voice.Channel = _output->Start(voice.Clip, LevelsOf(voice));
    _voices.push_back(std::move(voice));
}

bool Mixer::Advance(Voice& voice) const {
    if (!voice.Source) return false;
    const Levels levels = LevelsOf(voice);
    if (voice.Channel) {
        voice.Channel->Set(levels);
        return voice.Channel->IsPlaying();
    }
    // Pitch is speed: at pitch 2, a clip of 2 seconds ends after 1 second of game time.
    voice.SecondsPlayed += _world.GetClock().DeltaTime() * levels.Pitch;
    return levels.IsLooping || voice.SecondsPlayed < voice.Clip->Seconds();
}

Levels Mixer::LevelsOf(const Voice& voice) const {
    const AudioSource& source = *voice.Source;
    Levels levels{.Gain = source.Mute ? 0 : Clamp01(source.Volume * voice.VolumeScale),
                  .Pitch = std::max(kLowestPitch, source.Pitch),
                  .IsLooping = source.Loop && !voice.IsOneShot};
    if (source.SpatialBlend <= 0) return levels;

    float rollOff = 0;
    if (!_listeners.empty() && _listeners.back()) {
        const Node& ears = _listeners.back()->GetNode();
        const Vector3 offset = source.GetNode().Position() - ears.Position();
        const float distance = glm::length(offset);
        // From 0 to 30 metres, a sound at 15 gets 0.5. With a SpatialBlend of 0.5 its gain is then
        // multiplied by 0.75.
        if (distance < source.MaxDistance) rollOff = 1 - InverseLerp(source.MinDistance, source.MaxDistance, distance);
        // The radius also keeps the division away from a distance of zero.
        if (rollOff > 0 && distance > kHeadRadius) levels.Direction = ears.InverseTransformDirection(offset / distance);
    }
    levels.Gain *= Lerp(1, rollOff, source.SpatialBlend);
    return levels;
}

}  // namespace tarnwick::audio
