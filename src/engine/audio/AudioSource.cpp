/*
 * Connects the audio components of a scene to the world's Mixer, which keeps all playing state.
 * The components hold only settings, and enabling or disabling them starts sounds and registers
 * listeners.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Mixer.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"

namespace tarnwick::audio {

TARNWICK_COMPONENT(AudioSource);
TARNWICK_COMPONENT(AudioListener);

void AudioSource::Play() {
    GetWorld().Get<Mixer>().PlayMain(*this);
}

void AudioSource::PlayOneShot(const ClipRef& clip, float volumeScale) {
    GetWorld().Get<Mixer>().PlayOneShot(*this, clip, volumeScale);
}

void AudioSource::Stop() {
    // Find lets a world without a mixer pass quietly, which matters because OnDisable comes
    // through here.
    if (Mixer* mixer = GetWorld().Find<Mixer>()) mixer->Stop(*this);
}

bool AudioSource::IsPlaying() const {
    return !GetWorld().Get<Mixer>().Playing(this).empty();
}

void AudioSource::Describe(FieldTable& fields) {
    fields("Clip", Clip);
    fields("Loop", Loop);
    fields("PlayOnAwake", PlayOnAwake);
    fields("Mute", Mute);
    fields("Volume", Volume);
    fields("Pitch", Pitch);
    fields("SpatialBlend", SpatialBlend);
    fields("MinDistance", MinDistance);
    fields("MaxDistance", MaxDistance);
}

void AudioSource::OnEnable() {
    // Mixer::Start drops a source that is not active and enabled, so that state has to be set by
    // now.
    if (PlayOnAwake) Play();
}

void AudioListener::OnEnable() {
    GetWorld().Get<Mixer>().AddListener(*this);
}

void AudioListener::OnDisable() {
    GetWorld().Get<Mixer>().RemoveListener(*this);
}

}  // namespace tarnwick::audio
