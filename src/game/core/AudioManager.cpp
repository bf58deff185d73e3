#include "game/core/AudioManager.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "game/core/GameController.h"

namespace tarnwick {
namespace {

/// A volume from the settings file; a damaged one plays at full volume rather than not at all or too loud.
float StoredVolume(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

TARNWICK_COMPONENT(AudioManager);

bool AudioManager::SfxEnabled() {
    const Handle<GameController>& root = GameController::Existing();
    return root && root->SavesLoaded && root->Settings.SoundEnabled;
}

float AudioManager::Volume() {
    return Instance ? Instance->_sfxVolume : 1;
}

void AudioManager::Play(const Selector& getClip, const Handle<audio::AudioSource>& audioSource) {
    if (!Instance || !SfxEnabled()) return;
    const audio::ClipRef clip = getClip(*Instance->Clips);
    if (!clip) return;
    if (audioSource) audioSource->Volume = Instance->_sfxVolume;
    (audioSource ? audioSource : Instance->_audio)->PlayOneShot(clip);
}

void AudioManager::Play(const audio::ClipRef& clip) {
    Play([&clip](GameAudioClips&) { return clip; });
}

void AudioManager::PlayStart(const Selector& getClip) {
    const audio::ClipRef clip = Instance ? getClip(*Instance->Clips) : nullptr;
    if (!clip) return;
    Handle<audio::AudioSource>& loop = Instance->_audios[clip->Name];
    // The earlier loop of the same clip could never be stopped once its entry is replaced.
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
}

void AudioManager::OnStart() {
    StartRoutine(waitForSettings());
}

Routine AudioManager::waitForSettings() {
    while (!GameController::Existing() || !GameController::Existing()->SavesLoaded) co_await NextFrame{};
    Instance = this;
    _audio = GetNode().Require<audio::AudioSource>();
    // The player's stored volume holds from the start, not only from the first move of the slider.
    SetSfxVolume(StoredVolume(GameController::Existing()->Settings.Volume));
}

}  // namespace tarnwick
