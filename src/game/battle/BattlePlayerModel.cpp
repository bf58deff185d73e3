/*
 * Keeps one player's battle record: equipment, health, armour, scores, kill and hit histories, and
 * the counter that orders its copies. Init fills it from the account, and PrepareForRound then
 * sets health and weapons from what Init stored, so the order matters. During play the Register
 * methods take their points from BattleMechanics, and those that award actions also return them to
 * the caller. Fields carries ids instead of item objects, so a received copy needs ResolveItems
 * before its Weapon or inventory items are used.
 */
#include "game/battle/BattlePlayerModel.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Error.h"
#include "engine/scene/World.h"
#include "game/avatar/WeaponState.h"
#include "game/backend/Record.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleMechanics.h"
#include "game/core/Character.h"
#include "game/core/Consts.h"
#include "game/core/Item.h"

namespace tarnwick {
namespace {

/// The current weapon at a round start: the third when there are three or more, else the first.
constexpr size_t kStartWeaponIndex = 2;

}  // namespace

void KillHistoryItem::Fields(FieldVisitor& field) {
    field("ActorId", ActorId, "pi");
    field("TeamId", TeamId, "ti");
    field("Time", Time, "t");
}

// Keeps the order of Items, because PrepareForRound picks the starting weapon by position. The
// cast yields null for a null entry or an item that is not a weapon, and both are left out.
std::vector<std::shared_ptr<ItemWeapon>> BattleInventory::EquippedWeapons() const {
    std::vector<std::shared_ptr<ItemWeapon>> weapons;
    for (const auto& item : Items) {
        if (auto weapon = std::dynamic_pointer_cast<ItemWeapon>(item)) weapons.push_back(std::move(weapon));
    }
    return weapons;
}

void BattleInventory::Fields(FieldVisitor& field) {
    field.Options.IgnoreNonMarked = true;
    // The ids are refreshed only from a filled Items. A received copy that has not been through
    // ResolveItems has none, and must keep the ItemIds it was sent. Items must hold no null, which
    // Init and ResolveItems both ensure.
    if (!Items.empty()) {
        ItemIds.clear();
        for (const auto& item : Items) ItemIds.push_back(item->Id);
    }
    field("ItemIds", ItemIds, "id");
    field("SkinAsset", SkinAsset, "sa");
    field("ArmorAsset", ArmorAsset, "aa");
}

void BattlePlayerInfo::Fields(FieldVisitor& field) {
    field("kills", Kills);
}
void BattleRoomInfo::Fields(FieldVisitor& field) {
    field("playersInfo", PlayersInfo);
}

double BattlePlayerModel::Now() {
    return World::Current().GetClock().Time();
}

// The limit is strict: at time 100 a kill at 71 counts and one at 70 does not. RegisterDeath
// empties the history, so a death ends the combo.
int BattlePlayerModel::KillsIn30Seconds(double now) const {
    return static_cast<int>(std::ranges::count_if(
        KillHistory, [&](const KillHistoryItem& kill) { return now - kill.Time < kComboWindow; }));
}

void BattlePlayerModel::SetInBattle(bool value) {
    if (value == _inBattle) return;
    _inBattle = value;
    UpdateIteration();
}

bool BattlePlayerModel::IsNewer(int received, int stored) {
    // A C++ remainder keeps the sign of the dividend, so the span is added to bring the distance
    // into 0 to 99999. Received 2 against stored 99999 gives -99997, which becomes 3: newer. The
    // reverse gives 99997, beyond half the span: not newer. Equal counters give 0, which is not
    // newer either.
    const int ahead = ((received - stored) % kIteratorSpan + kIteratorSpan) % kIteratorSpan;
    return ahead > 0 && ahead < kIteratorSpan / 2;
}

void BattlePlayerModel::UpdateIteration() {
    UpdateIterator = (UpdateIterator + 1) % kIteratorSpan;
}

// Clears ArmorAsset when no armour is worn, so that an earlier one does not linger. Health is not
// set here, and MaxArmor becomes 0; PrepareForRound copies both maxima, so any other MaxArmor has
// to be set between the two calls.
void BattlePlayerModel::Init(const Character& character, const std::string& userId, int actorId, bool isMobile) {
    Inventory.Items.clear();
    for (const auto& weapon : character.Inventory.EquippedWeapons()) {
        if (weapon) Inventory.Items.push_back(weapon);
    }
    Inventory.SkinAsset = character.Inventory.EquippedSkinAsset();
    if (const auto armor = character.Inventory.EquippedArmor()) {
        Inventory.ArmorAsset = armor->Asset;
    } else {
        Inventory.ArmorAsset.reset();
    }
    UserId = userId;
    UserName = character.Name;
    ActorId = actorId;
    MaxArmor = 0;
    MaxHealth = character.Health;
    if (character.Clan) {
        ClanName = character.Clan->Name;
        ClanIconIndex = character.Clan->IconIndex;
    }
    StarterBuff = isMobile && character.TotalBattles < Consts::StartBuffDuration();
}

void BattlePlayerModel::PrepareForRound(bool clear) {
    Health = MaxHealth;
    const auto equipped = Inventory.EquippedWeapons();
    Weapons.clear();
    if (MakeWeaponState) {
        for (const auto& weapon : equipped) Weapons.push_back(MakeWeaponState(weapon));
    }
    if (!equipped.empty()) {
        const size_t index = equipped.size() > kStartWeaponIndex ? kStartWeaponIndex : 0;
        WeaponState = Weapons.empty() ? nullptr : Weapons[index];
        Weapon = equipped[index];
        WeaponId = Weapon->Id;
    }
    // A new round wipes scores and histories and restores the armour. A respawn keeps them and
    // pays one point of durability for a refill: from 2, two respawns refill Armor, and the third
    // finds 0 and leaves Armor as it is.
    if (clear) {
        Scores = Kills = Deaths = 0;
        BattleStats = {};
        State = PlayerGameState::None;
        ScoreActions.clear();
        KillHistory.clear();
        HitHistory.clear();
        ArmorDurability = MaxArmorDurability;
        Armor = MaxArmor;
    } else if (ArmorDurability > 0) {
        --ArmorDurability;
        Armor = MaxArmor;
    }
    UpdateIteration();
}

int BattlePlayerModel::ChangeHealth(int delta) {
    if (delta < 0 && Armor >= 1) {
        // The armour's share is rounded up and capped by what is left of it. With Armor 30,
        // ArmorAbsorbtion 0.5 and a delta of -25, the share of 12.5 becomes 13, so Armor falls to
        // 17 and Health loses 12. Healing skips this step.
        const int absorbed = static_cast<int>(
            std::ceil(std::min(static_cast<float>(Armor), ArmorAbsorbtion * static_cast<float>(-delta))));
        Armor -= absorbed;
        delta += absorbed;
    }
    const int old = Health;
    // The clamp can shorten the change, so the result is measured from Health itself: healing 20
    // at 90 of 100 returns 10.
    Health = std::clamp(Health + delta, 0, MaxHealth);
    UpdateIteration();
    return Health - old;
}

void BattlePlayerModel::SelectWeapon(const ItemWeapon& weapon) {
    const auto matches = [&](const std::shared_ptr<tarnwick::WeaponState>& state) {
        return state && state->Item && state->Item->Id == weapon.Id;
    };
    // With states present, Weapon is taken from the matching state so that it agrees with
    // WeaponState. Without them the equipped items are searched instead. Both branches throw
    // before assigning a field, so a failed call leaves the record unchanged.
    if (!Weapons.empty()) {
        if (std::ranges::count_if(Weapons, matches) != 1) throw Error("No single state for the weapon {}", weapon.Id);
        WeaponState = *std::ranges::find_if(Weapons, matches);
        Weapon = WeaponState->Item;
    } else {
        const auto equipped = Inventory.EquippedWeapons();
        const auto found = std::ranges::find_if(equipped, [&](const auto& item) { return item->Id == weapon.Id; });
        if (found == equipped.end()) throw Error("The weapon {} is not equipped", weapon.Id);
        Weapon = *found;
    }
    WeaponId = weapon.Id;
    UpdateIteration();
}

std::string BattlePlayerModel::RelativeWeaponGet(int delta) const {
    if (Weapons.empty()) return {};
    const auto found = std::ranges::find(Weapons, WeaponState);
    const int count = static_cast<int>(Weapons.size());
    const int i = found == Weapons.end() ? 0 : static_cast<int>(found - Weapons.begin());
    // With three weapons, index 0 and delta 1, j goes from -1 to 2; delta -1 gives 1. The early
    // return for an empty list keeps count above 0, which the loop and the remainder both need.
    int j = i - delta;
    while (j < 0) j += count;
    j %= count;
    return Weapons[j] && Weapons[j]->Item ? Weapons[j]->Item->Id : std::string();
}

void BattlePlayerModel::Record(BattleActions action, std::vector<BattleActions>& list) {
    ++ScoreActions[static_cast<int>(action)];
    list.push_back(action);
}

void BattlePlayerModel::RegisterHit(const BattlePlayerModel& target, bool headshot) {
    ++Hits;
    if (headshot) ++Headshots;
    Scores += BattleMechanics::ScoresForHitGet(*this, target, headshot, nullptr);
    LastHit = static_cast<float>(Now());
    UpdateIteration();
}

void BattlePlayerModel::AddDefendKill(std::vector<BattleActions>& list, int count) {
    if (count == 0) return;
    Scores += kDefendKillScore;
    Record(BattleActions::DefenderPoint, list);
}

std::vector<BattleActions> BattlePlayerModel::RegisterKill(const BattlePlayerModel& target, bool headshot) {
    std::vector<BattleActions> actions;
    const double now = Now();
    ++Kills;
    ++BattleStats.Kills;
    if (headshot) ++BattleStats.KillsHeadShot;
    // The rule receives this record with Kills already raised, but with LastKill and KillHistory
    // still as they were before this kill. Moving these lines would change what the rule can read.
    Scores += BattleMechanics::ScoresForKillGet(
        *this, target, headshot, [&](BattleActions action) { Record(action, actions); }, now);
    LastKill = static_cast<float>(now);
    KillHistory.push_back({target.ActorId, target.TeamId, static_cast<float>(now)});
    if (BattleController::ModeInfo.Mode == BattleMode::CapturePoint) {
        AddDefendKill(actions, BattleController::IsPlayerCapturing(target.ActorId) ? 1 : 0);
    }
    UpdateIteration();
    return actions;
}

std::vector<BattleActions> BattlePlayerModel::RegisterMutlipleKills(
    const std::vector<const BattlePlayerModel*>& targets) {
    std::vector<BattleActions> actions;
    const double now = Now();
    ++Kills;
    Scores += BattleMechanics::ScoresForMultipleKills(
        *this, targets, [&](BattleActions action) { Record(action, actions); }, now);
    LastKill = static_cast<float>(now);
    // However many of the targets were capturing, AddDefendKill gets 1 or 0, so one blow earns the
    // defence points once.
    int capturing = 0;
    for (const BattlePlayerModel* target : targets) {
        KillHistory.push_back({target->ActorId, target->TeamId, static_cast<float>(now)});
        if (BattleController::IsPlayerCapturing(target->ActorId)) ++capturing;
    }
    if (BattleController::ModeInfo.Mode == BattleMode::CapturePoint) AddDefendKill(actions, capturing ? 1 : 0);
    UpdateIteration();
    return actions;
}

void BattlePlayerModel::RegisterGotHit(const BattlePlayerModel& source) {
    HitHistory.push_back({source.ActorId, source.TeamId, static_cast<float>(Now())});
}

// Lists each actor once, in the order of their first hit inside the window. The limit is strict:
// at time 100 a hit at 96 counts and one at 95 does not.
std::vector<int> BattlePlayerModel::AssistantsOf(int killerActorId, double now) const {
    std::vector<int> assistants;
    for (const KillHistoryItem& hit : HitHistory) {
        if (now - hit.Time < kAssistWindow && hit.ActorId != killerActorId &&
            !std::ranges::count(assistants, hit.ActorId)) {
            assistants.push_back(hit.ActorId);
        }
    }
    return assistants;
}

// The killer may be null; flag assists are skipped then, because they need its record. Assists
// also need a battle object, but the death is counted without one.
void BattlePlayerModel::RegisterDeath(const BattlePlayerModel* killer) {
    const double now = Now();
    ++Deaths;
    KillHistory.clear();
    const Handle<BattleController>& battle = BattleController::Instance;
    if (BattleController::ModeInfo.IsTeamMode()) {
        const auto assistants = AssistantsOf(killer ? killer->ActorId : 0, now);
        if (battle && !assistants.empty()) battle->SendAssists(assistants);
    }
    if (battle && killer && BattleController::ModeInfo.Mode == BattleMode::CaptureFlag) {
        battle->SendFlagAssistsFor(*this, *killer);
    }
    LastDeath = static_cast<float>(now);
    UpdateIteration();
}

// Shared by the awards that depend on no target. The callback refers to the local list, so a rule
// must call it before returning and not keep it.
std::vector<BattleActions> BattlePlayerModel::AddFixed(int (*rule)(const std::function<void(BattleActions)>&)) {
    std::vector<BattleActions> actions;
    Scores += rule([&](BattleActions action) { Record(action, actions); });
    UpdateIteration();
    return actions;
}

std::vector<BattleActions> BattlePlayerModel::RegisterAssist() {
    return AddFixed(BattleMechanics::ScoresForAssist);
}
std::vector<BattleActions> BattlePlayerModel::RegisterCapturePoint() {
    return AddFixed(BattleMechanics::ScoresForCapturePoint);
}
std::vector<BattleActions> BattlePlayerModel::RegisterReCapturePoint() {
    return AddFixed(BattleMechanics::ScoresForReCapturePoint);
}
std::vector<BattleActions> BattlePlayerModel::RegisterDefendPoint() {
    return AddFixed(BattleMechanics::ScoresForDefendPoint);
}
std::vector<BattleActions> BattlePlayerModel::RegisterCaptureFlag() {
    return AddFixed(BattleMechanics::ScoresForCaptureFlag);
}
std::vector<BattleActions> BattlePlayerModel::RegisterReturnFlag() {
    return AddFixed(BattleMechanics::ScoresForReturnFlag);
}
std::vector<BattleActions> BattlePlayerModel::RegisterFlagAssist() {
    return AddFixed(BattleMechanics::ScoresFoAssistFlag);
}

void BattlePlayerModel::ResolveItems(const std::vector<std::shared_ptr<Item>>& catalogue) {
    const auto single = [&](const std::string& id) -> std::shared_ptr<Item> {
        std::shared_ptr<Item> found;
        // The search goes on past the first match, since only a full pass can notice a duplicate
        // id.
        for (const auto& item : catalogue) {
            if (item->Id != id) continue;
            if (found) throw Error("The item {} is in the catalogue twice", id);
            found = item;
        }
        if (!found) throw Error("The item {} is not in the catalogue", id);
        return found;
    };
    Inventory.Items.clear();
    for (const std::string& id : Inventory.ItemIds) Inventory.Items.push_back(single(id));
    // Unlike the inventory ids, a WeaponId without a match does not throw: Weapon stays null.
    Weapon = nullptr;
    for (const auto& item : catalogue) {
        if (item->Id == WeaponId) Weapon = std::dynamic_pointer_cast<ItemWeapon>(item);
    }
}

void BattlePlayerModel::Fields(FieldVisitor& field) {
    field.Options.IgnoreNonMarked = true;
    field("Health", Health, "h");
    field("MaxHealth", MaxHealth, "mh");
    field("Armor", Armor, "a");
    field("MaxArmor", MaxArmor, "ma");
    field("ArmorAbsorbtion", ArmorAbsorbtion, "aa");
    field("ArmorDurability", ArmorDurability, "ad");
    field("MaxArmorDurability", MaxArmorDurability, "mad");
    field("Kills", Kills, "k");
    field("Deaths", Deaths, "d");
    field("Headshots", Headshots, "hs");
    field("Hits", Hits, "ht");
    field("LastHit", LastHit, "lh");
    field("LastKill", LastKill, "lk");
    field("LastDeath", LastDeath, "ld");
    field("Scores", Scores, "sc");
    field("StarterBuff", StarterBuff, "sb");
    field("WeaponId", WeaponId, "wi");
    field("UserName", UserName, "un");
    field("UserId", UserId, "ui");
    field("State", State, "st");
    field("KillHistory", KillHistory, "kh");
    field("HitHistory", HitHistory, "hh");
    field("ScoreActions", ScoreActions, "sa");
    field("ActorId", ActorId, "pi");
    field("Inventory", Inventory, "inv");
    field("UpdateIterator", UpdateIterator, "upi");
    field("TeamId", TeamId, "ti");
    field("ClanName", ClanName, "cn");
    field("ClanIconIndex", ClanIconIndex, "cii");
    field("BattleStats", BattleStats, "bs");
    // Read without the setter, so that a copy keeps its sender's counter.
    field("InBattle", _inBattle, "inb");
    field.Computed("KillsIn30Seconds", KillsIn30Seconds(World::Current().GetClock().Time()));
}

}  // namespace tarnwick
