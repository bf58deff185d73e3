#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace tarnwick::audio {

/// How one sound reaches the listener.
struct Levels {
    float Gain = 0;
    float Pitch = 1;
    /// Towards the sound, in the listener's axes; zero for a flat sound.
    Vector3 Direction{0};
    bool IsLooping = false;
};

/// The seam to the sound card.
class Output {
public:
    /// One sound, which ends at the latest when this is destroyed. It must not outlive its output.
    class Channel {
    public:
        virtual ~Channel() = default;
        virtual void Set(const Levels& levels) = 0;
        virtual bool IsPlaying() const = 0;
    };

    virtual ~Output() = default;
    /// Null when every channel is busy.
    virtual std::unique_ptr<Channel> Start(const ClipRef& clip, const Levels& levels) = 0;
};

/// Null, after a line in the log, when there is no sound card.
std::unique_ptr<Output> OpenSoundCard();

/// Mixes into memory in place of a sound card.
class Loopback : public Output {
public:
    static constexpr int Rate = 44100;
    /// Throws when the sound library cannot.
    static std::unique_ptr<Loopback> Open();

    /// The next frames: left and right, from -1 to 1.
    virtual std::vector<Vector2> Render(int frames) = 0;
};

}  // namespace tarnwick::audio
