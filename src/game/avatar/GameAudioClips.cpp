/*
 * Picks random sound clips without giving the same one twice running. Each public picker hands
 * Random its own list and its own saved clip; Random draws from what remains and saves the result
 * for the next call.
 */
#include "game/avatar/GameAudioClips.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/FieldTable.h"
#include "game/core/MyExtensions.h"

namespace tarnwick {

TARNWICK_COMPONENT(GameAudioClips);

audio::ClipRef GameAudioClips::RandomWeapon(std::string_view assetName) {
    ClipList shots;
    for (const audio::ClipRef& clip : WeaponClips) {
        // A prefix match: the asset name "gun" would also gather a clip called "gun2_shot".
        if (clip && clip->Name.starts_with(assetName)) shots.push_back(clip);
    }
    // One saved clip serves all weapons, so after a different weapon's shot this list usually
    // loses no candidate.
    return Random(shots, _savedWeaponClip, fmt::format("No weapon audio: {}", assetName));
}

audio::ClipRef GameAudioClips::Random(const ClipList& list, audio::ClipRef& saved,
                                      const std::optional<std::string>& errorText) {
    // Holds each clip once, so listing a clip twice does not raise its odds.
    ClipList candidates;
    for (const audio::ClipRef& clip : list) {
        // An empty slot is never a candidate: drawing it would play nothing while the list has clips.
        if (clip && clip != saved && std::ranges::find(candidates, clip) == candidates.end()) {
            candidates.push_back(clip);
        }
    }
    if (candidates.empty() && errorText) Log::Warning("{}", *errorText);
    // Saving null frees a lone clip for the next call: a list of just A gives A, null, A.
    saved = candidates.empty() ? nullptr : MyExtensions::Random(candidates);
    return saved;
}

void GameAudioClips::Describe(FieldTable& fields) {
    fields("UIClick", UIClick);
    fields("UIList", UIList);
    fields("UIExit", UIExit);
    fields("UIWeaponSelect", UIWeaponSelect);
    fields("AvReload", AvReload);
    fields("PiReload", PiReload);
    fields("ShReload", ShReload);
    fields("SnReload", SnReload);
    fields("HeReload", HeReload);
    fields("WeaponClips", WeaponClips);
    fields("PlayerDamageClips", PlayerDamageClips);
    fields("BulletWhizzingClips", BulletWhizzingClips);
    fields("FootStepsClips", FootStepsClips);
    fields("PlayerDeath", PlayerDeath);
    fields("PlayerJump", PlayerJump);
    fields("PlayerThrow", PlayerThrow);
    fields("PlayerLand", PlayerLand);
    fields("BonusAppear", BonusAppear);
    fields("PlayerPickupAmmo", PlayerPickupAmmo);
    fields("PlayerPickupArmor", PlayerPickupArmor);
    fields("PlayerPickupHealth", PlayerPickupHealth);
    fields("BattleWin", BattleWin);
    fields("LevelUp", LevelUp);
    fields("GrenadeExplode", GrenadeExplode);
    fields("LauncherShoot", LauncherShoot);
    fields("Explosion", Explosion);
}

}  // namespace tarnwick
