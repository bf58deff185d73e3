/*
 * Holds the logic of a round's report: adding up damage, finding a user's team and place, ranking
 * users and deciding the winner. The Fields methods hand each record's members to a visitor under
 * fixed names. Lookups by user id throw when the user is not found, so callers need no check for a
 * missing result.
 */
#include "game/backend/BattleRecords.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "game/backend/Record.h"

namespace tarnwick {

void BattleStats::WeaponDamageAdd(WeaponType type, int damage) {
    // A weapon's first damage adds to 0, and a sum beyond the range of int stays at the limit
    // instead of overflowing.
    WeaponDamage[type] = SaturatingAdd(WeaponDamageGet(type), damage);
}

int BattleStats::WeaponDamageGet(WeaponType type) const {
    // Uses find, as operator[] would insert an entry for each weapon that is merely asked about.
    const auto entry = WeaponDamage.find(type);
    return entry != WeaponDamage.end() ? entry->second : 0;
}

void BattleStats::Fields(FieldVisitor& field) {
    field("Kills", Kills, "k");
    field("KillsHeadShot", KillsHeadShot, "kh");
    field("KillsGrenade", KillsGrenade, "kg");
    field("PickupAmmo", PickupAmmo, "pa");
    field("PickupArmor", PickupArmor, "par");
    field("PickupMedkit", PickupMedkit, "pm");
    field("WeaponDamage", WeaponDamage, "wd");
}

void BattleFinishModel::User::Fields(FieldVisitor& field) {
    field("Id", Id);
    field("Scores", Scores);
    // Handed over as a computed value, since the number belongs to Stats and has no member here.
    field.Computed("Kills", Kills());
    field("Stats", Stats);
}

int BattleFinishModel::Team::UserNumber(std::string_view id) const {
    const auto count = std::ranges::count(Users, id, &User::Id);
    if (count == 0) throw Error("TeamUser not found2: {}", id);
    if (count > 1) throw Error("The team holds the user {} more than once", id);
    return static_cast<int>(std::ranges::find(Users, id, &User::Id) - Users.begin()) + 1;
}

bool BattleFinishModel::Team::HasScores(std::string_view id) const {
    // UserNumber counts from 1, hence the - 1. An unknown or repeated id throws instead of giving
    // false.
    return Users[UserNumber(id) - 1].Scores > 0;
}

void BattleFinishModel::Team::SortByScores() {
    // Places obtained from UserNumber before the sort no longer hold after it.
    std::ranges::stable_sort(Users, std::greater(), &User::Scores);
}

void BattleFinishModel::Team::Fields(FieldVisitor& field) {
    field("Users", Users);
    field("IsVictor", IsVictor);
    field("Scores", Scores);
    field("VictoryPoints", VictoryPoints);
}

BattleFinishModel::Team& BattleFinishModel::TeamByUserId(std::string_view id) {
    // Casting const away is allowed here, because this overload is only called on a model that is
    // not const.
    return const_cast<Team&>(std::as_const(*this).TeamByUserId(id));
}

const BattleFinishModel::Team& BattleFinishModel::TeamByUserId(std::string_view id) const {
    // Team1 is searched first, so it wins if both teams hold the id.
    for (const Team* team : {&Team1, &Team2})
        if (std::ranges::count(team->Users, id, &User::Id) > 0) return *team;
    throw Error("TeamUser not found: {}", id);
}

int BattleFinishModel::VictoryOver(BattleMode mode, int s1, int s2, int v1, int v2) {
    // Comparing instead of subtracting cannot overflow.
    const auto compare = [](int a, int b) { return (a > b) - (a < b); };
    const bool scoresBreakTies = mode == BattleMode::CaptureFlag || mode == BattleMode::CapturePoint;
    // With victory points 2 to 2 and scores 30 to 10, CaptureFlag gives 1 but Team gives 0. When
    // the points differ, the scores do not count in any mode.
    return v1 == v2 && scoresBreakTies ? compare(s1, s2) : compare(v1, v2);
}

void BattleFinishModel::Fields(FieldVisitor& field) {
    field("RoomId", RoomId);
    field("Team1", Team1);
    field("Team2", Team2);
}

// Only members listed here reach the visitor, so a new one needs its own line.
void BattleResult::Fields(FieldVisitor& field) {
    field("State", State);
    field("Money", Money);
    field("Crystals", Crystals);
    field("Medals", Medals);
    field("Exp", Exp);
    field("Level", Level);
    field("LevelChange", LevelChange);
    field("MoneyChange", MoneyChange);
    field("CrystalsChange", CrystalsChange);
    field("ExpChange", ExpChange);
    field("MedalsChange", MedalsChange);
    field("BattleMoneyReward", BattleMoneyReward);
    field("LevelMoneyReward", LevelMoneyReward);
    field("LevelCrystalsReward", LevelCrystalsReward);
    field("DailyQuestsCompletedIds", DailyQuestsCompletedIds);
    field("DailyQuestsCompletedAll", DailyQuestsCompletedAll);
    field("TeamPosition", TeamPosition);
}

}  // namespace tarnwick
