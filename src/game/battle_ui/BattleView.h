/// What the battle screens read of the running battle, and the few things they ask of it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Routine.h"
#include "game/backend/BattleModes.h"
#include "game/backend/BattleRecords.h"
#include "game/battle/BattleEnums.h"

namespace tarnwick {

class BattlePlayerModel;

/// One player of the room, as a scoreboard row shows it.
struct BattleViewPlayer {
    int ActorId = 0;
    std::string UserName;
    int TeamId = 0;
    int Scores = 0, Kills = 0, Deaths = 0;
    bool InBattle = true;
    std::string SkinAsset;
};

/// One side of a team mode; the totals keep the counts of the players who left it.
struct BattleViewTeam {
    int Id = 0;
    int Left = 0;
    int SavedKills = 0;
    int TotalKills = 0, TotalDeaths = 0, TotalScores = 0;
    int VictoryPoints = 0;
};

/// One equipped weapon of the local player, by its quick slot.
struct BattleViewWeapon {
    ItemSlot Slot = ItemSlot::None;
    std::string Name;
    /// The weapon's model, whose small picture the button shows.
    std::string Asset;
    WeaponType Type = WeaponType::Pistol;
    int Count = 0, Rest = 0;
    bool IsSelected = false;
};

/// The local avatar's side of the HUD.
struct BattleViewAvatar {
    float HealthRatio = 1;
    float ArmorRatio = 0;
    int MaxArmor = 0;
    int ArmorDurability = 0;
    bool IsDead = false;
    bool IsAiming = false;
    bool IsReloading = false;
    /// The medkit's effect plays.
    bool IsHealing = false;
    /// Of the weapon in hand: none for bare hands.
    std::optional<WeaponType> Weapon;
    bool AutoShoot = true;
    bool CanAim = false;
    /// A name and a count; empty when none is equipped.
    std::string GrenadeName, MedkitName;
    int Grenades = 0, Medkits = 0;
    float SinceGrenade = 100, GrenadeReload = 4;
    float SinceMedkit = 100, MedkitReload = 10;
    float RespawnIn = 15;
    int KillsIn30Seconds = 0;
    /// The killer's name, the local player's own for a death by no other hand.
    std::string KillerName;
    /// The killer's record (the local player's own for a death by no other hand); set while dead.
    std::shared_ptr<const BattlePlayerModel> Killer;
};

/// Filled by the battle object each frame; empty outside a battle.
struct BattleView {
    static inline std::shared_ptr<BattleView> Current;

    RoomState Room = RoomState::None;
    PlayerNetworkState State = PlayerNetworkState::None;
    BattleModeInfo ModeInfo;
    std::string ModeName;
    /// Whole seconds, -1 outside an active round.
    float TimeLeft = -1;
    /// Engine times; 0 for none.
    double PrewarmTimerStart = 0;
    double SpawnedTime = 0;
    int LocalActorId = 0;
    std::vector<BattleViewPlayer> Players;
    /// Two in team modes, none otherwise.
    std::vector<BattleViewTeam> Teams;
    BattleViewAvatar Avatar;
    std::vector<BattleViewWeapon> Weapons;
    bool HasAvatar = false;

    bool IsJumping = false, IsReloading = false, IsAiming = false;
    /// The touch controls and the mouse capture: off while a menu or the death card covers the view, and outside a
    /// round. A copy of the battle object's switch.
    bool GrabControls = true;
    std::function<void()> EnterBattle, ExitBattle, ThrowGrenade, Shoot, UseMedkit, Respawn;
    std::function<void(bool)> SetGrabControls;
    std::function<void(ItemSlot)> LoadWeaponInSlot;
    /// Runs a routine on the battle object, so that it ends when the battle's scene is left.
    std::function<void(Routine)> StartRoutine;

    const BattleViewPlayer* Local() const;
    const BattleViewTeam* TeamGet(int id) const;
    /// The one other team; throws when there is not exactly one.
    const BattleViewTeam& OtherTeam(int id) const;
};

}  // namespace tarnwick
