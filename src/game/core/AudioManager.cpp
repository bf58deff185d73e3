#include "game/core/AudioManager.h"

#include "engine/scene/Node.h"

namespace tarnwick {

TARNWICK_COMPONENT(AudioManager);

bool AudioManager::SfxEnabled() {
    return static_cast<bool>(Instance);
}

float AudioManager::Volume() {
    return Instance ? Instance->_sfxVolume : 1;
}

void AudioManager::Play(const Selector& getClip, const Handle<audio::AudioSource>& audioSource) {
    if (!Instance || !SfxEnabled()) return;
    const audio::ClipRef clip = getClip(*Instance->Clips);
    if (!clip) return;
    if (audioSource) audioSource->Volume = Volume();
    (audioSource ? audioSource : Instance->_audio)->PlayOneShot(clip);
}

void AudioManager::Play(const audio::ClipRef& clip) {
    Play([&clip](GameAudioClips&) { return clip; });
}

void AudioManager::PlayStart(const Selector& getClip) {
    const audio::ClipRef clip = Instance ? getClip(*Instance->Clips) : nullptr;
    if (!clip) return;
    Handle<audio::AudioSource>& loop = Instance->_audios[clip->Name];
    if (loop) loop->GetNode().Destroy();
    loop = Instance->GetNode().CreateChild("audio " + clip->Name).AddComponent<audio::AudioSource>();
    loop->Volume = Instance->_audio->Volume;
    loop->Mute = !SfxEnabled();
    loop->Clip = clip;
    loop->Loop = true;
    loop->Play();
}

void AudioManager::PlayStop(const Selector& getClip) {
    const audio::ClipRef clip = Instance ? getClip(*Instance->Clips) : nullptr;
    if (!clip) return;
    const auto loop = Instance->_audios.extract(clip->Name);
    if (loop && loop.mapped()) loop.mapped()->GetNode().Destroy();
}

void AudioManager::SetSfxEnabled(bool value) {
    if (!Instance) return;
    for (const auto& [name, loop] : Instance->_audios) {
        if (loop) loop->Mute = !value;
    }
}

void AudioManager::SetSfxVolume(float value) {
    if (!Instance) return;
    Instance->_sfxVolume = Instance->_audio->Volume = value;
    for (const auto& [name, loop] : Instance->_audios) {
        if (loop) loop->Volume = value;
    }
}

void AudioManager::OnBind() {
    Clips = GetNode().Require<GameAudioClips>();
    _audio = GetNode().Require<audio::AudioSource>();
}

void AudioManager::OnStart() {
    StartRoutine(waitForSettings());
}

Routine AudioManager::waitForSettings() {
    Instance = this;
    co_return;
}

}  // namespace tarnwick
