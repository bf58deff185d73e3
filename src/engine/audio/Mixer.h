#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Output.h"
#include "engine/scene/World.h"

namespace tarnwick::audio {

/// Keeps every playing sound in step with its source and the listener. Without an output it only keeps time.
class Mixer : public System {
public:
    explicit Mixer(World& world) : _world(world) {}

    /// Ends what is playing. Null is silence.
    void SetOutput(std::unique_ptr<Output> output);
    /// The clips that one source is playing, or all of them, oldest first.
    std::vector<ClipRef> Playing(const AudioSource* source = nullptr) const;

    void OnEndFrame() override;

private:
    friend class AudioListener;
    friend class AudioSource;

    struct Voice {
        Handle<AudioSource> Source;
        ClipRef Clip;
        bool IsOneShot = false;
        float VolumeScale = 1;
        float SecondsPlayed = 0;
        std::unique_ptr<Output::Channel> Channel;
    };

    void PlayMain(AudioSource& source);
    void PlayOneShot(AudioSource& source, const ClipRef& clip, float volumeScale);
    void Stop(const AudioSource& source);
    void AddListener(AudioListener& listener) { _listeners.emplace_back(listener); }
    void RemoveListener(const AudioListener& listener);

    void Start(Voice voice);
    /// False once the voice has ended.
    bool Advance(Voice& voice) const;
    Levels LevelsOf(const Voice& voice) const;

    World& _world;
    std::unique_ptr<Output> _output;
    std::vector<Voice> _voices;
    std::vector<Handle<AudioListener>> _listeners;
};

}  // namespace tarnwick::audio
