/*
 * Copies a backend User into the client's account record, then answers questions about level
 * progress and the starter buff from those copied values.
 */
#include "game/core/Character.h"

#include "game/core/Consts.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"

namespace tarnwick {

void Character::Load(const User& user, const std::vector<ItemPtr>& allItems, std::shared_ptr<tarnwick::Clan> clan) {
    Id = user.Id;
    Name = user.Name;
    Health = user.Health;
    Experience = user.Exp;
    Money = user.Money1;
    Crystalls = user.Money2;
    Clan = std::move(clan);
    Level = user.Level;
    Medals = user.Medals;
    TotalBattles = user.TotalBattles;
    Inventory.Load(user.Inventory, allItems);
    DailyQuests = user.DailyQuests;
    Chips = user.Chips;
    ChestKeys = user.ChestKeys;
}

int Character::NextLevelExp() const {
    return HeroLevelInfo::ExpForLevel(Level);
}

float Character::ExpRatio() const {
    const int needed = NextLevelExp();
    // At the top level needed is 0, so the bar is full and nothing is divided by zero. The casts
    // keep the fraction: 50 of 200 gives 0.25.
    return needed == 0 ? 1 : static_cast<float>(Experience) / static_cast<float>(needed);
}

bool Character::HasStarterBuff() const {
    // With a duration of 5, a player with 4 battles has the buff and one with 5 does not; the
    // default of 0 gives it to nobody.
    return GameController::IsMobile() && TotalBattles < Consts::StartBuffDuration();
}

}  // namespace tarnwick
