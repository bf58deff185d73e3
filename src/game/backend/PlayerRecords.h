/// The player's account as the client and the host exchange it: items, chips, quests, prizes and rewards.
/// These are plain values; RecordJson.h reads and writes them.
#pragma once

#include <iterator>
#include <optional>

#include "game/backend/BattleRecords.h"
#include "game/backend/Enums.h"
#include "game/backend/Utils.h"

namespace tarnwick {

class FieldVisitor;

/// A weapon upgrade.
struct Chip {
    tarnwick::WeaponType WeaponType{};
    ChipQuality Quality{};
    ChipTarget Target{};

    bool operator==(const Chip&) const = default;
    bool Equals(const std::optional<Chip>& other) const { return other == *this; }
    int GetHashCode() const;
    /// "Pistol Rare Damage".
    std::string ToString() const;
    /// "2_1_0", the form in queries.
    std::string SerializeToString() const;
    /// Throws unless the text is three or more numbers. They need not name members of their enumerations.
    static Chip DeserializeFromString(std::string_view str);
    /// The coins and crystals that fitting this chip costs, from the item's coins and crystals.
    std::vector<int> UpgradeCostGet(const std::vector<int>& itemCost) const;
    void Fields(FieldVisitor& field);
};

struct UserItem {
    std::string Id;
    ItemSlot Slot{};  ///< None when it is not equipped.
    int Quantity = 0;
    std::vector<Chip> Chips;

    void Fields(FieldVisitor& field);
};

struct UserNotification {
    UserNotificationType Type{};
    int ValueInt = 0;            ///< Crystal: crystals. ChestReward: chests.
    std::string ValueStr;        ///< The clan types: the clan's name.
    std::vector<int> ValuesInt;  ///< ChestReward: coins, crystals. DailyQuest: ids of the completed quests.

    void Fields(FieldVisitor& field);
};

struct UserDailyQuest {
    int Count = 0;
    int TargetCount = 0;
    DailyQuestState State{};
    DailyQuestType Type{};
    int Id = 0;
    int RewardMoney1 = 0;
    int Position = 0;

    UserDailyQuest() = default;
    /// A new quest. Damage targets scale with `hp`, the player's full health.
    UserDailyQuest(int id, DailyQuestType type, int hp, bool isActive);

    /// Adds a battle to the progress. True when the target is reached, also if it was before.
    bool UpdateOnBattleFinish(const BattleStats& stats, bool isWinner);
    void Fields(FieldVisitor& field);
};

struct UserDailyQuestColl {
    class BattleUpdate;

    std::vector<UserDailyQuest> Items;
    DateTime Date{};
    int RewardFinishedMoney2 = 0;

    /// Three or more quests are finished.
    bool Finished() const;
    /// Walking the result updates the active quests in turn and yields each one that the battle completes. Nothing
    /// changes before the walk, and a second walk updates again.
    BattleUpdate UpdateOnBattleFinish(const BattleStats& stats, bool isWinner);
    /// Throws unless exactly one quest has the id.
    UserDailyQuest& GetById(int id);
    const UserDailyQuest& GetById(int id) const;
    void Fields(FieldVisitor& field);
};

/// One battle's walk over a player's quests. It keeps its own copy of the statistics; the quests must outlive it.
class UserDailyQuestColl::BattleUpdate {
public:
    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = UserDailyQuest;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        UserDailyQuest& operator*() const { return _walk->_quests->Items[_index]; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        friend class BattleUpdate;

        Iterator(const BattleUpdate* walk, std::size_t index);
        /// Updates the active quests from here on until one is completed.
        void advance();

        const BattleUpdate* _walk = nullptr;
        std::size_t _index = 0;
    };

    BattleUpdate(UserDailyQuestColl& quests, const BattleStats& stats, bool isWinner)
        : _quests(&quests), _stats(stats), _isWinner(isWinner) {}

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {nullptr, _quests->Items.size()}; }

private:
    UserDailyQuestColl* _quests;
    BattleStats _stats;
    bool _isWinner;
};

struct User {
    std::string Id;
    std::string Name;
    int Exp = 0;  ///< Toward the next level.
    int TotalExp = 0;
    int Level = 0;
    int Health = 0;
    int Money1 = 0;  ///< Coins.
    int Money2 = 0;  ///< Crystals.
    std::vector<UserItem> Inventory;
    std::vector<UserNotification> Notifications;
    std::optional<std::string> ClanId;
    int Medals = 0;
    std::vector<int> ChestsLevels;
    UserDailyQuestColl DailyQuests;
    int TotalBattles = 0;
    std::vector<Chip> Chips;  ///< Held, and not on an item.
    int ChestKeys = 0;

    void Fields(FieldVisitor& field);
};

/// What a rewarded video grants. The popup shows the visual amounts.
struct Reward {
    int Money1 = 0;
    int Money2 = 0;
    int Exp = 0;
    int VisualMoney1 = 0;
    int VisualMoney2 = 0;

    void Fields(FieldVisitor& field);
};

/// The offer of a rewarded video after a battle.
struct AdPotentialReward {
    float Ratio = 0;
    bool AllowBattleReward = false;
    bool AllowLevelupReward = false;

    void Fields(FieldVisitor& field);
};

struct RouletteItem {
    RouletteItemType Type{};
    int IntValue = 0;  ///< Coins, crystals or units of the item.
    std::string ItemId;
    std::optional<tarnwick::Chip> Chip;

    std::string ToString() const;
    void Fields(FieldVisitor& field);
};

/// A product of a social platform's store.
struct VkProduct {
    std::string Id;
    int Price = 0;
    int OldValue = 0;
    int Value = 0;
    float AmountModifier = 0;
    bool IsBestChoice = false;
    ProductCurrency Currency{};
    std::string ImageUrl;

    void Fields(FieldVisitor& field);
};

}  // namespace tarnwick
