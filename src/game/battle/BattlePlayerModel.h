#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/backend/BattleRecords.h"
#include "game/battle/BattleEnums.h"

namespace tarnwick {

struct Character;
class Item;
class ItemWeapon;
class WeaponState;

/// One entry of a kill or hit history. Time is the writer's game clock in seconds.
struct KillHistoryItem {
    int ActorId = 0;
    int TeamId = 0;
    float Time = 0;

    void Fields(FieldVisitor& field);
};

/// What a player brought into the battle.
struct BattleInventory {
    /// The equipped weapons; not carried. A received copy looks them up from ItemIds.
    std::vector<std::shared_ptr<Item>> Items;
    std::vector<std::string> ItemIds;
    std::string SkinAsset;
    std::optional<std::string> ArmorAsset;

    std::vector<std::shared_ptr<ItemWeapon>> EquippedWeapons() const;
    void Fields(FieldVisitor& field);
};

/// The battle record of one player in one room.
///
/// Only the player's own client writes it; every other client keeps the newest copy that the player published as
/// its property "model". Each change ends by raising UpdateIterator modulo kIteratorSpan, and a copy is newer than
/// another when its counter is ahead within half that span, so the counter may wrap. Times are seconds of the
/// writer's game clock. Shared by reference: a newer copy replaces the pointer, not the contents.
class BattlePlayerModel {
public:
    static constexpr int kIteratorSpan = 100000;
    /// Seconds within which kills count towards a combo.
    static constexpr double kComboWindow = 30;
    /// Seconds within which hits by others earn assists.
    static constexpr double kAssistWindow = 5;
    /// Score for defending a point by killing its capturer.
    static constexpr int kDefendKillScore = 50;

    bool StarterBuff = false;
    std::string WeaponId;
    std::shared_ptr<const ItemWeapon> Weapon;
    std::shared_ptr<tarnwick::WeaponState> WeaponState;
    int Health = 0;
    int MaxHealth = 0;
    int Armor = 0;
    int MaxArmor = 0;
    float ArmorAbsorbtion = 0;
    int ArmorDurability = 0;
    int MaxArmorDurability = 0;
    std::string UserName;
    std::string UserId;
    PlayerGameState State = PlayerGameState::None;
    int Kills = 0;
    int Deaths = 0;
    int Headshots = 0;
    int Hits = 0;
    float LastHit = 0;
    float LastKill = 0;
    float LastDeath = 0;
    std::vector<KillHistoryItem> KillHistory;
    std::vector<KillHistoryItem> HitHistory;
    std::map<int, int> ScoreActions;
    int Scores = 0;
    std::vector<std::shared_ptr<tarnwick::WeaponState>> Weapons;
    int ActorId = 0;
    BattleInventory Inventory;
    int UpdateIterator = 0;
    int TeamId = 0;
    std::optional<std::string> ClanName;
    int ClanIconIndex = 0;
    tarnwick::BattleStats BattleStats;

    float HealthRatio() const { return static_cast<float>(Health) / static_cast<float>(MaxHealth); }
    float ArmorRatio() const { return static_cast<float>(Armor) / static_cast<float>(MaxArmor); }
    bool IsDead() const { return State == PlayerGameState::Dead; }
    int KillsIn30Seconds(double now) const;
    int KillsIn30Seconds() const { return KillsIn30Seconds(Now()); }

    bool InBattle() const { return _inBattle; }
    /// Counts as a change only when the value changes.
    void SetInBattle(bool value);

    /// Whether `received` is newer than `stored`, across a wrap of the counter.
    static bool IsNewer(int received, int stored);

    /// From the signed-in account; `actorId` is the local member's number, `isMobile` the phone build.
    void Init(const Character& character, const std::string& userId, int actorId, bool isMobile);
    /// For a new round (`clear`) or a respawn.
    void PrepareForRound(bool clear);
    /// Damage (negative) or healing through the armour; returns the change of Health.
    int ChangeHealth(int delta);
    /// Throws unless exactly one equipped weapon has that id.
    void SelectWeapon(const ItemWeapon& weapon);
    /// The id of the weapon `delta` places before the current one; empty without weapons.
    std::string RelativeWeaponGet(int delta) const;

    void RegisterHit(const BattlePlayerModel& target, bool headshot);
    std::vector<BattleActions> RegisterKill(const BattlePlayerModel& target, bool headshot);
    std::vector<BattleActions> RegisterMutlipleKills(const std::vector<const BattlePlayerModel*>& targets);
    void RegisterGotHit(const BattlePlayerModel& source);
    /// Sends assists and flag assists through the battle object when there is one.
    void RegisterDeath(const BattlePlayerModel* killer);
    std::vector<BattleActions> RegisterAssist();
    std::vector<BattleActions> RegisterCapturePoint();
    std::vector<BattleActions> RegisterReCapturePoint();
    std::vector<BattleActions> RegisterDefendPoint();
    std::vector<BattleActions> RegisterCaptureFlag();
    std::vector<BattleActions> RegisterReturnFlag();
    std::vector<BattleActions> RegisterFlagAssist();
    void UpdateIteration();

    /// The actors who earn an assist for this death, from hits younger than kAssistWindow.
    std::vector<int> AssistantsOf(int killerActorId, double now) const;

    /// Fills Weapon and the inventory's items from the catalogue after a read. Throws for an id that is not in it
    /// exactly once.
    void ResolveItems(const std::vector<std::shared_ptr<Item>>& catalogue);

    void Fields(FieldVisitor& field);

    /// The game clock in seconds.
    static double Now();
    /// Makes the ammunition state of an equipped weapon at a round start or respawn. Set by the avatar's side;
    /// without it Weapons stays empty, and the current weapon is still chosen.
    static inline std::function<std::shared_ptr<tarnwick::WeaponState>(std::shared_ptr<const ItemWeapon>)>
        MakeWeaponState;

private:
    void Record(BattleActions action, std::vector<BattleActions>& list);
    std::vector<BattleActions> AddFixed(int (*rule)(const std::function<void(BattleActions)>&));
    void AddDefendKill(std::vector<BattleActions>& list, int count);

    bool _inBattle = false;
};

using BattlePlayerModelPtr = std::shared_ptr<BattlePlayerModel>;

/// Room-summary tables; the battle flow neither builds nor reads them.
struct BattlePlayerInfo {
    int Kills = 0;
    void Fields(FieldVisitor& field);
};
struct BattleRoomInfo {
    std::vector<BattlePlayerInfo> PlayersInfo;
    void Fields(FieldVisitor& field);
};

}  // namespace tarnwick
