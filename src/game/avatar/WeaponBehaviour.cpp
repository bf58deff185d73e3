/*
 * Plays a weapon model's own shot and reload sounds. Creation picks the sources; a shot then loads
 * a random clip into the fire source and starts it after the delay, while a reload plays once on
 * the model's source.
 */
#include "game/avatar/WeaponBehaviour.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick {

TARNWICK_COMPONENT(WeaponBehaviour);

void WeaponBehaviour::Describe(FieldTable& fields) {
    fields("Fire", Fire);
    fields("MuzzleFlush", MuzzleFlush);
    fields("MuzzleFlashes", MuzzleFlashes);
    fields("ShootAudioDelay", ShootAudioDelay);
    fields("Shoot", Shoot);
    fields("SilencerShoot", SilencerShoot);
    fields("EmptyCage", EmptyCage);
    fields("Reload", Reload);
    fields("Silencer", Silencer);
}

void WeaponBehaviour::OnCreate() {
    mSource = GetNode().GetComponent<audio::AudioSource>();
    // The model's own source stands in only when there is no muzzle node; a muzzle without a
    // source leaves shots silent.
    mFireSource = Fire ? Fire->GetComponent<audio::AudioSource>() : mSource;
}

void WeaponBehaviour::OnFire() {
    // An empty Shoot list silences the weapon even when it has silencer clips.
    if (!mFireSource || Shoot.empty() || !IsActiveAndEnabled()) return;
    const std::vector<audio::ClipRef>& clips = Silencer && !SilencerShoot.empty() ? SilencerShoot : Shoot;
    mFireSource->Clip = clips[Random::Range(0, static_cast<int>(clips.size()))];
    mFireSource->Loop = false;
    mFireSource->Volume = Volume;
    StartRoutine(playShotAfterDelay());
}

Routine WeaponBehaviour::playShotAfterDelay() {
    if (ShootAudioDelay > 0) co_await Seconds(ShootAudioDelay);
    // Tested again because the source may have gone during the wait.
    if (mFireSource) mFireSource->Play();
}

void WeaponBehaviour::OnReload() {
    if (!mSource || !Reload) return;
    mSource->Volume = Volume;
    mSource->PlayOneShot(Reload);
}

}  // namespace tarnwick
