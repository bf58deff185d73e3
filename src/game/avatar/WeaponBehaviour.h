#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"

namespace tarnwick {

namespace render {
class ParticleSystem;
}

/// On every weapon model: where its muzzle is, and sounds of its own. Those play at volume 0, so they are heard only
/// when the sound service raises the same source for the shot or the reload.
class WeaponBehaviour : public Component {
public:
    static constexpr float Volume = 0;

    /// The muzzle point.
    Handle<Node> Fire;
    Handle<render::ParticleSystem> MuzzleFlush;
    std::vector<Handle<render::ParticleSystem>> MuzzleFlashes;
    /// In seconds.
    float ShootAudioDelay = 0;
    std::vector<audio::ClipRef> Shoot, SilencerShoot, EmptyCage;
    audio::ClipRef Reload;
    bool Silencer = false;

    /// For the first ray of a shot.
    void OnFire();
    void OnReload();

private:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;

    Routine playShotAfterDelay();

    Handle<audio::AudioSource> mFireSource, mSource;
};

}  // namespace tarnwick
