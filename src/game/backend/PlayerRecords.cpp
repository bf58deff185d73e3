/*
 * Works out chip costs and daily quest progress, and names the members of the player records for a
 * FieldVisitor. After a battle, UserDailyQuestColl hands out a walk that does its updating while
 * it is iterated: advance() adds the battle to active quests and stops at each one that this
 * finishes. QuestTarget and QuestProgress form a pair, since the count that one feeds is compared
 * with the goal that the other sets. A chip also has a compact text form, whose writer and reader
 * must agree on the order of its numbers.
 */
#include "game/backend/PlayerRecords.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Text.h"
#include "game/backend/BattleRecords.h"
#include "game/backend/Record.h"

namespace tarnwick {

namespace {

// The day is finished at this many finished quests, even when the collection holds more.
constexpr int kQuestsADay = 3;

float CostFactor(ChipQuality quality) {
    switch (quality) {
        case ChipQuality::Rare: return 1.0f;
        case ChipQuality::Unique: return 1.3f;
        case ChipQuality::Epic: return 2.0f;
        // Every quality without a case of its own lands here, including one added later.
        default: return 0.7f;
    }
}

// Damage goals grow with the hp passed in: 100 hp asks for 300 melee damage, 500 with a pistol,
// rifle or heavy weapon, and 700 with a shotgun or assault weapon.
int QuestTarget(DailyQuestType type, int hp) {
    using enum DailyQuestType;
    switch (type) {
        case Kills: return 15;
        case KillsHeadshot: return 7;
        case KillsGrenade: return 1;
        case PickupAmmo:
        case PickupArmor:
        case PickupMedkit: return 12;
        case BattleFinish: return 5;
        case BattleWin: return 3;
        case WeaponDamageMelee: return hp * 3;
        case WeaponDamagePistol:
        case WeaponDamageRifle:
        case WeaponDamageHeavy: return hp * 5;
        case WeaponDamageShotgun:
        case WeaponDamageAssault: return hp * 7;
    }
    return 0;
}

// What one battle adds to a quest, in the unit of QuestTarget: a number of events, or points of
// damage for the weapon types. A new quest type needs a case in both functions. BattleFinish
// counts lost battles too.
int QuestProgress(DailyQuestType type, const BattleStats& stats, bool isWinner) {
    using enum DailyQuestType;
    switch (type) {
        case Kills: return stats.Kills;
        case KillsHeadshot: return stats.KillsHeadShot;
        case KillsGrenade: return stats.KillsGrenade;
        case PickupAmmo: return stats.PickupAmmo;
        case PickupArmor: return stats.PickupArmor;
        case PickupMedkit: return stats.PickupMedkit;
        case BattleFinish: return 1;
        case BattleWin: return isWinner ? 1 : 0;
        case WeaponDamageMelee: return stats.WeaponDamageGet(WeaponType::Melee);
        case WeaponDamagePistol: return stats.WeaponDamageGet(WeaponType::Pistol);
        case WeaponDamageShotgun: return stats.WeaponDamageGet(WeaponType::Shotgun);
        case WeaponDamageAssault: return stats.WeaponDamageGet(WeaponType::Assault);
        case WeaponDamageRifle: return stats.WeaponDamageGet(WeaponType::Rifle);
        case WeaponDamageHeavy: return stats.WeaponDamageGet(WeaponType::Heavy);
    }
    return 0;
}

}  // namespace

// Equal chips hash alike, but different ones may as well: the numbers 1, 2, 3 and 2, 1, 3 both
// give 0. A match still needs a comparison.
int Chip::GetHashCode() const {
    return static_cast<int>(WeaponType) ^ static_cast<int>(Quality) ^ static_cast<int>(Target);
}

std::string Chip::ToString() const {
    return fmt::format("{0} {1} {2}", EnumName(WeaponType), EnumName(Quality), EnumName(Target));
}

// The numbers 2, 1 and 0 become "2_1_0". Texts already stored depend on this order and on the
// enumerators' numbers, so neither can change without converting them.
std::string Chip::SerializeToString() const {
    return fmt::format("{0}_{1}_{2}", static_cast<int>(WeaponType), static_cast<int>(Quality),
                       static_cast<int>(Target));
}

Chip Chip::DeserializeFromString(std::string_view str) {
    std::vector<int> numbers;
    for (const std::string_view piece : Split(str, '_')) {
        const std::optional<int> number = ParseInt(piece);
        if (!number) throw Error("A chip's text holds something other than numbers");
        numbers.push_back(*number);
    }
    // Pieces after the third are ignored, though they too had to parse as numbers: "2_1_0_9" gives
    // the same chip as "2_1_0".
    if (numbers.size() < 3) throw Error("A chip's text needs three numbers");
    // Inside Chip the plain name WeaponType means the member, so the type needs its namespace.
    return {tarnwick::WeaponType(numbers[0]), ChipQuality(numbers[1]), ChipTarget(numbers[2])};
}

// Takes coins first and crystals second, and ignores further elements. For a Unique chip {100, 10}
// becomes {130, 13}.
std::vector<int> Chip::UpgradeCostGet(const std::vector<int>& itemCost) const {
    if (itemCost.size() < 2) throw Error("An item's cost is coins and crystals");
    const auto scaled = [this](int price) {
        // Rounds to the nearest whole price, where a bare cast would cut the fraction: 6 at 1.3 is
        // 7.8 and costs 8, not 7.
        return static_cast<int>(std::lrint(CostFactor(Quality) * static_cast<float>(price)));
    };
    return {scaled(itemCost[0]), scaled(itemCost[1])};
}

// In the flat form these names become part of the key: under the prefix "Chip", Quality is stored
// as "ChipQuality". Renaming one leaves values saved under the old name unread.
void Chip::Fields(FieldVisitor& field) {
    field("WeaponType", WeaponType);
    field("Quality", Quality);
    field("Target", Target);
}

void UserItem::Fields(FieldVisitor& field) {
    field("Id", Id);
    field("Slot", Slot);
    field("Quantity", Quantity);
    field("Chips", Chips);
}

void UserNotification::Fields(FieldVisitor& field) {
    field("Type", Type);
    field("ValueInt", ValueInt);
    field("ValueStr", ValueStr);
    field("ValuesInt", ValuesInt);
}

// The goal is fixed here, so a later change of the player's hp does not move it. An inactive quest
// keeps the default State and Position.
UserDailyQuest::UserDailyQuest(int id, DailyQuestType type, int hp, bool isActive)
    : TargetCount(QuestTarget(type, hp)), Type(type), Id(id) {
    if (!isActive) return;
    State = DailyQuestState::Active;
    Position = id;
}

// Returns true when the goal is reached. With a goal of 15 and a count of 12, a battle with 4
// kills gives 16 and finishes the quest; the surplus stays in the count. State is not checked, so
// the caller must pass over quests that are not active.
bool UserDailyQuest::UpdateOnBattleFinish(const BattleStats& stats, bool isWinner) {
    Count = SaturatingAdd(Count, QuestProgress(Type, stats, isWinner));
    if (Count < TargetCount) return false;
    State = DailyQuestState::Finished;
    return true;
}

void UserDailyQuest::Fields(FieldVisitor& field) {
    field("Count", Count);
    field("TargetCount", TargetCount);
    field("State", State);
    field("Type", Type);
    field("Id", Id);
    field("RewardMoney1", RewardMoney1);
    field("Position", Position);
}

bool UserDailyQuestColl::Finished() const {
    return std::ranges::count(Items, DailyQuestState::Finished, &UserDailyQuest::State) >= kQuestsADay;
}

// The caller should walk the result to its end exactly once per battle. Stopping early leaves
// later quests without this battle, and a second walk adds it again to those still active.
UserDailyQuestColl::BattleUpdate UserDailyQuestColl::UpdateOnBattleFinish(const BattleStats& stats, bool isWinner) {
    return {*this, stats, isWinner};
}

UserDailyQuestColl::BattleUpdate::Iterator::Iterator(const BattleUpdate* walk, std::size_t index)
    : _walk(walk), _index(index) {
    // Construction already updates quests, up to the first that finishes. A null walk touches
    // none.
    if (_walk) advance();
}

UserDailyQuestColl::BattleUpdate::Iterator& UserDailyQuestColl::BattleUpdate::Iterator::operator++() {
    // Steps past the quest that was just reported, before the search resumes.
    ++_index;
    advance();
    return *this;
}

void UserDailyQuestColl::BattleUpdate::Iterator::advance() {
    for (auto& quests = _walk->_quests->Items; _index < quests.size(); ++_index) {
        UserDailyQuest& quest = quests[_index];
        // The state is tested first, because the call after it changes the quest. If the second of
        // three active quests finishes, the first is updated and passed over, the walk stops at
        // index 1, and the next increment goes on from 2.
        if (quest.State == DailyQuestState::Active && quest.UpdateOnBattleFinish(_walk->_stats, _walk->_isWinner))
            return;
    }
}

UserDailyQuest& UserDailyQuestColl::GetById(int id) {
    // Casting const away is allowed because this overload runs on a collection that is not const.
    return const_cast<UserDailyQuest&>(std::as_const(*this).GetById(id));
}

const UserDailyQuest& UserDailyQuestColl::GetById(int id) const {
    // Demands exactly one match, so a missing id and a repeated one both throw, and the search
    // below cannot come back empty-handed.
    if (const auto count = std::ranges::count(Items, id, &UserDailyQuest::Id); count != 1)
        throw Error("{} daily quests have the id {}", count, id);
    return *std::ranges::find(Items, id, &UserDailyQuest::Id);
}

void UserDailyQuestColl::Fields(FieldVisitor& field) {
    field("Items", Items);
    field("Date", Date);
    field("RewardFinishedMoney2", RewardFinishedMoney2);
    // Passed as a computed value, not as a member, because it follows from the states of the
    // items.
    field.Computed("Finished", Finished());
}

// Only members named here reach the visitor, so a new member needs its own line to be saved and
// loaded.
void User::Fields(FieldVisitor& field) {
    field("Id", Id);
    field("Name", Name);
    field("Exp", Exp);
    field("TotalExp", TotalExp);
    field("Level", Level);
    field("Health", Health);
    field("Money1", Money1);
    field("Money2", Money2);
    field("Inventory", Inventory);
    field("Notifications", Notifications);
    field("ClanId", ClanId);
    field("Medals", Medals);
    field("ChestsLevels", ChestsLevels);
    field("DailyQuests", DailyQuests);
    field("TotalBattles", TotalBattles);
    field("Chips", Chips);
    field("ChestKeys", ChestKeys);
}

void Reward::Fields(FieldVisitor& field) {
    field("Money1", Money1);
    field("Money2", Money2);
    field("Exp", Exp);
    field("VisualMoney1", VisualMoney1);
    field("VisualMoney2", VisualMoney2);
}

void AdPotentialReward::Fields(FieldVisitor& field) {
    field("Ratio", Ratio);
    field("AllowBattleReward", AllowBattleReward);
    field("AllowLevelupReward", AllowLevelupReward);
}

std::string RouletteItem::ToString() const {
    // An IntValue of 0 or less is left out. The parts after the space follow each other with no
    // separator.
    return fmt::format("{0} {1}{2}{3}", EnumName(Type), IntValue > 0 ? std::to_string(IntValue) : "", ItemId,
                       Chip ? Chip->ToString() : "");
}

void RouletteItem::Fields(FieldVisitor& field) {
    field("Type", Type);
    field("IntValue", IntValue);
    field("ItemId", ItemId);
    // An item may have no chip; the flat form then holds no pair for it.
    field("Chip", Chip);
}

void VkProduct::Fields(FieldVisitor& field) {
    field("Id", Id);
    field("Price", Price);
    field("OldValue", OldValue);
    field("Value", Value);
    field("AmountModifier", AmountModifier);
    field("IsBestChoice", IsBestChoice);
    field("Currency", Currency);
    field("ImageUrl", ImageUrl);
}

}  // namespace tarnwick
