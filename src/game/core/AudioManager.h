#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/avatar/GameAudioClips.h"

namespace tarnwick {

/// Plays every sound effect, at the player's volume and only while effects are on. Music is not played here.
///
/// Its node also holds an audio source and the clip table (content/templates/audio.xml). It starts once the root
/// object has read the saves, with the stored volume; until then nothing plays.
class AudioManager : public Component {
public:
    /// `&GameAudioClips::UIClick`, `&GameAudioClips::RandomFootSteps` or a lambda. It may give null.
    using Selector = std::function<audio::ClipRef(GameAudioClips&)>;

    /// The copy that started last.
    static inline Handle<AudioManager> Instance;
    Handle<GameAudioClips> Clips;

    /// The root object has read the settings, and their effects switch is on.
    static bool SfxEnabled();
    /// The effects volume; 1 before the service has started.
    static float Volume();

    /// Plays once, on `audioSource`, which gets the effects volume, or else flat. While effects are off the
    /// selector is not called.
    static void Play(const Selector& getClip, const Handle<audio::AudioSource>& audioSource = nullptr);
    static void Play(const audio::ClipRef& clip);
    /// Loops a clip until PlayStop. Starting it again replaces the earlier loop.
    static void PlayStart(const Selector& getClip);
    static void PlayStop(const Selector& getClip);

    /// Mutes or unmutes the loops.
    static void SetSfxEnabled(bool value);
    static void SetSfxVolume(float value);

protected:
    void OnBind() override;
    void OnStart() override;

private:
    Routine waitForSettings();

    Handle<audio::AudioSource> _audio;
    /// The loops, by the name of their clip.
    std::map<std::string, Handle<audio::AudioSource>> _audios;
    float _sfxVolume = 1;
};

}  // namespace tarnwick
