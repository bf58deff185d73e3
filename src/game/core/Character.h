#pragma once

#include <optional>

#include "game/backend/SocialRecords.h"
#include "game/core/Inventory.h"

namespace tarnwick {

/// The signed-in player's account, as the client keeps it between reloads.
struct Character {
    std::string Id;
    std::string Name;
    /// Full health in battle.
    int Health = 0;
    /// Measured against NextLevelExp.
    int Experience = 0;
    int Money = 0;
    int Crystalls = 0;
    int Medals = 0;
    int Level = 0;
    tarnwick::Inventory Inventory;
    /// Null without a clan. A reload replaces it.
    std::shared_ptr<tarnwick::Clan> Clan;
    /// The player's own requests to join; Load leaves them alone.
    std::vector<UserRelation> ClanRelations;
    UserDailyQuestColl DailyQuests;
    int TotalBattles = 0;
    /// Held, and not on a weapon.
    std::vector<Chip> Chips;
    int ChestKeys = 0;

    void Load(const User& user, const std::vector<ItemPtr>& allItems, std::shared_ptr<tarnwick::Clan> clan);

    /// 0 at the top level.
    int NextLevelExp() const;
    float ExpRatio() const;
    bool IsClanOwner() const { return Clan && Clan->OwnerId == Id; }
    bool HasStarterBuff() const;
};

}  // namespace tarnwick
