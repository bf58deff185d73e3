#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace tarnwick::audio {

/// Plays sounds at its node. The fields may change at any time, and apply to all that it is playing. It plays only
/// while it is active and enabled, and behaves the same without a sound card.
class AudioSource : public Component {
public:
    ClipRef Clip;
    bool Loop = false;
    /// Plays Clip whenever it is enabled.
    bool PlayOnAwake = false;
    bool Mute = false;
    float Volume = 1;
    float Pitch = 1;
    /// 0 is flat. 1 comes from the node's place, and fades linearly from MinDistance to MaxDistance.
    float SpatialBlend = 0;
    float MinDistance = 0;
    float MaxDistance = 30;

    /// Starts Clip from its beginning.
    void Play();
    /// Plays a clip once, over whatever else is playing. A null clip is ignored.
    void PlayOneShot(const ClipRef& clip, float volumeScale = 1);
    /// Ends Clip and the one-shots.
    void Stop();
    bool IsPlaying() const;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }
};

/// The ears. Of several that are enabled, the latest one hears; with none, positional sounds are silent.
class AudioListener : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tarnwick::audio
