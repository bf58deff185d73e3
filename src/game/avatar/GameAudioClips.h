#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace tarnwick {

/// The table of every sound effect (content/templates/audio.xml). Its pickers never return the clip that their list
/// gave the time before, so a list needs two clips or more: with one, every second pick is null. Empty slots of a
/// list are never picked.
class GameAudioClips : public Component {
public:
    using ClipList = std::vector<audio::ClipRef>;

    audio::ClipRef UIClick, UIList, UIExit, UIWeaponSelect;
    audio::ClipRef AvReload, PiReload, ShReload, SnReload, HeReload;
    /// The name of a shot's clip starts with its weapon's asset name.
    ClipList WeaponClips;
    ClipList PlayerDamageClips, BulletWhizzingClips, FootStepsClips;
    audio::ClipRef PlayerDeath, PlayerJump, PlayerThrow, PlayerLand;
    audio::ClipRef BonusAppear, PlayerPickupAmmo, PlayerPickupArmor, PlayerPickupHealth;
    audio::ClipRef BattleWin, LevelUp;
    audio::ClipRef GrenadeExplode, LauncherShoot, Explosion;

    /// Warns when it has none to give.
    audio::ClipRef RandomWeapon(std::string_view assetName);
    audio::ClipRef RandomPlayerDamage() { return Random(PlayerDamageClips, _savedDamageClip); }
    audio::ClipRef RandomBulletWhizzing() { return Random(BulletWhizzingClips, _savedBulletWhizzingClip); }
    audio::ClipRef RandomFootSteps() { return Random(FootStepsClips, _savedFootStepsClip); }

protected:
    void Describe(FieldTable& fields) override;

private:
    static audio::ClipRef Random(const ClipList& list, audio::ClipRef& saved,
                                 const std::optional<std::string>& errorText = std::nullopt);

    audio::ClipRef _savedWeaponClip, _savedDamageClip, _savedBulletWhizzingClip, _savedFootStepsClip;
};

}  // namespace tarnwick
