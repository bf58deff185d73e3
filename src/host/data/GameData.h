#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/backend/BattleModes.h"
#include "game/backend/PlayerRecords.h"

namespace tarnwick::host {

class DataFiles;

struct Money {
    int Coins = 0;
    int Crystals = 0;
};

/// An item or a pack of the catalogue, as far as the shop needs to know it.
struct Goods {
    std::string Id;
    Money Price;
    int Worth = 0;
    int MinLevel = 0;
    bool IsSold = true;
    ItemSlot Slot = ItemSlot::None;
    std::optional<WeaponType> Weapon;
    /// One purchase adds `Units` of the item `Gives`, which is another item only for a pack.
    std::string Gives;
    int Units = 1;

    /// Grenades and medkits are owned by the number, anything else once.
    bool Stacks() const { return Slot == ItemSlot::Grenade || Slot == ItemSlot::Medkit; }
};

struct Level {
    /// What it takes to get here from the level before.
    int Exp = 0;
    Money Reward;
};

/// content/data/rules.json; docs/host.md explains the numbers.
struct Rules {
    struct Pay {
        int Coins = 0;
        int Exp = 0;
        int Medals = 0;
    };
    struct Prize {
        int Weight = 0;
        /// A chip prize has only its quality.
        RouletteItem Item;
    };

    int ClientVersion = 0;

    struct {
        int Level = 0;
        int Health = 0;
        Money Purse;
        int ChestKeys = 0;
        std::vector<std::pair<std::string, int>> Items;
        std::vector<Chip> Chips;
        std::vector<std::string> FirstNames;
        std::vector<std::string> LastNames;
    } Start;

    struct {
        Pay Played;
        Pay Per100Scores;
        Pay Victory;
        int MaxScores = 0;
        int PaidRoundsPerHour = 0;
    } Battle;

    struct {
        int ChestKeys = 0;
        int SpareQuests = 0;
        int AllDoneCrystals = 0;
        std::map<DailyQuestType, int> QuestCoins;
    } Daily;

    std::vector<Prize> Roulette;

    struct {
        int Places = 0;
        int MaxPlaces = 0;
        int Icons = 0;
        Money Chest;
        /// For each member of the season's first clan, its second, and so on.
        std::vector<int> SeasonCrystals;
    } Clans;

    struct {
        int BonusPercent = 0;
        Money Welcome;
    } Video;
};

/// The game data in the form that the backend's rules use. It never changes after construction.
struct GameData {
    explicit GameData(const DataFiles& files);

    /// Refuses an unknown id.
    const Goods& Item(std::string_view id) const;
    /// Null for an unknown id, which an account may hold after an item has left the catalogue.
    const Goods* FindItem(std::string_view id) const;
    /// Refuses an unknown id.
    const MapInfo& MapById(std::string_view id) const;

    std::map<std::string, Goods, std::less<>> Catalogue;
    std::map<int, Level> Levels;
    /// With the placeholders, which are not enabled.
    std::vector<BattleModeInfo> Modes;
    std::vector<MapInfo> Maps;
    host::Rules Rules;
    /// The reply to "mobile/products".
    std::string ProductsJson;
};

}  // namespace tarnwick::host
