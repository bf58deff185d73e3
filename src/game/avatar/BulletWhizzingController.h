#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace tarnwick {

namespace audio {
class AudioSource;
}
namespace net {
class NetworkView;
}

/// Makes a bullet whizz as it passes an avatar, once for each. Its node has an audio source.
class BulletWhizzingController : public Component {
public:
    /// How near it must pass, in metres.
    float MaxDistance = 1;

private:
    void Describe(FieldTable& fields) override;
    void OnStart() override { whizzPastAvatars(); }
    void OnUpdate() override { whizzPastAvatars(); }

    void whizzPastAvatars();
    void playWhizz();

    Handle<audio::AudioSource> audioSource;
    /// The avatars that it has passed, each by its view. Lasts as long as the bullet's node, through every reuse.
    std::vector<Handle<net::NetworkView>> savedPlayers;
};

}  // namespace tarnwick
