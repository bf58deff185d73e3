/*
 * Turns time and reported rounds into coins, crystals, experience, medals, quests and chests.
 * PayRound limits the paid rounds per hour, bounds the reported numbers, pays the account it is
 * given, and leaves offers in VideoOffers for a later video to pay. AddClanMedals and TurnSeason
 * instead reach clan members through EditAccount, which loads and saves each account itself, so a
 * caller must not save an account it loaded before calling them. TurnDay relies on the account's
 * equipment to choose quests, and on NotificationsSent counting the delivered notifications from
 * the front of the list.
 */
#include "host/api/Progress.h"

namespace tarnwick::host {
namespace {

using std::chrono::days;

constexpr int kActiveQuests = 3;
constexpr int kScoresPerStep = 100;
/// More than any round can honestly hold of kills or pick-ups, and of damage.
constexpr int kMostEvents = 500;
constexpr int kMostDamage = 100'000;

/// Tries the quest on a round in which the player does one of everything that the player's items allow.
bool CanAdvance(const GameData& data, const Account& account, DailyQuestType type) {
    const bool wearsArmor = !account.ItemIdInSlot(ItemSlot::Armor).empty();
    BattleStats round{.Kills = 1,
                      .KillsHeadShot = 1,
                      .KillsGrenade = 1,
                      .PickupAmmo = 1,
                      .PickupArmor = wearsArmor,
                      .PickupMedkit = 1};
    for (const UserItem& owned : account.Inventory) {
        const Goods* item = data.FindItem(owned.Id);
        // An owned weapon counts even when it is not equipped, unlike armor, which has to be in
        // its slot.
        if (item && item->Weapon) round.WeaponDamageAdd(*item->Weapon, 1);
    }
    UserDailyQuest trial(0, type, account.Health, /*isActive=*/true);
    trial.UpdateOnBattleFinish(round, /*isWinner=*/true);
    // A trial that starts at nothing and still stands at nothing after such a round is a quest
    // that this player's items cannot move.
    return trial.Count > 0;
}

UserDailyQuestColl DealQuests(World& world, const Account& account) {
    const auto& rules = world.Data.Rules.Daily;
    std::vector<std::pair<DailyQuestType, int>> kinds(rules.QuestCoins.begin(), rules.QuestCoins.end());
    // Shuffling has to come before the partition, which keeps the random order within both groups.
    // The other way round, unsuitable quests would be mixed back in.
    std::ranges::shuffle(kinds, world.Random);
    // What the player is not equipped for goes to the back, where it is dealt only if nothing else is left.
    std::ranges::stable_partition(kinds, [&](const auto& kind) { return CanAdvance(world.Data, account, kind.first); });
    // With SpareQuests at 2, at most 5 quests are dealt; a shorter list of kinds is dealt whole.
    kinds.resize(std::min<std::size_t>(kinds.size(), kActiveQuests + rules.SpareQuests));

    UserDailyQuestColl quests{.Date = std::chrono::floor<days>(world.Now),
                              .RewardFinishedMoney2 = rules.AllDoneCrystals};
    for (const auto& [type, coins] : kinds) {
        const int id = static_cast<int>(quests.Items.size()) + 1;
        // Ids run from 1 in dealing order, so the first three start active and the rest are spares
        // for the player to swap in.
        quests.Items.emplace_back(id, type, account.Health, id <= kActiveQuests).RewardMoney1 = coins;
    }
    return quests;
}

/// Adds to what a video would pay for an occasion: a share of what the occasion itself has paid.
void OfferBonus(const World& world, Account& account, AdRewards occasion, Money paid) {
    const auto share = [&](int amount) {
        // The product is taken in 64 bits because a large amount times the percentage can exceed
        // an int. The share is rounded down: 75 coins at 50 percent give 37.
        return static_cast<int>(std::int64_t{amount} * world.Data.Rules.Video.BonusPercent / 100);
    };
    // Returning here keeps an offer worth nothing out of the map, where its mere presence would
    // tell the client that a video pays.
    if (share(paid.Coins) == 0 && share(paid.Crystals) == 0) return;
    Reward& offer = account.VideoOffers[occasion];
    offer.Money1 = CappedSum(offer.Money1, share(paid.Coins));
    offer.Money2 = CappedSum(offer.Money2, share(paid.Crystals));
}

// Bounds each count and damage figure before the quests see it, so -5 kills become 0 and 9,000
// become 500.
BattleStats Believable(BattleStats stats) {
    for (int* count : {&stats.Kills, &stats.KillsHeadShot, &stats.KillsGrenade, &stats.PickupAmmo, &stats.PickupArmor,
                       &stats.PickupMedkit}) {
        *count = std::clamp(*count, 0, kMostEvents);
    }
    for (auto& [type, damage] : stats.WeaponDamage) damage = std::clamp(damage, 0, kMostDamage);
    return stats;
}

/// Reports are the clients' word, so two of them could invent rounds as fast as they can post.
bool TakePaidRound(const World& world, Account& account) {
    const DateTime hour = std::chrono::floor<std::chrono::hours>(world.Now);
    // The allowance follows the clock hour, not the last sixty minutes: rounds used up at 10:59
    // are available again at 11:00. The count is kept in the account, so it holds only if the
    // caller saves.
    if (std::exchange(account.PaidHour, hour) != hour) account.PaidRounds = 0;
    if (account.PaidRounds >= world.Data.Rules.Battle.PaidRoundsPerHour) return false;
    ++account.PaidRounds;
    return true;
}

Rules::Pay RoundPay(const Rules& rules, const Performance& performance) {
    const int scores = std::clamp(performance.Reported.Scores, 0, rules.Battle.MaxScores);
    // Works out one kind of pay, chosen by member pointer. With 10 for playing, 4 per 100 scores
    // and 5 for victory, a winner with 250 scores gets 10 + 10 + 5 = 25. Multiplying before
    // dividing keeps the part of a step: 50 scores still earn 2.
    const auto total = [&](int Rules::Pay::* kind) {
        const auto forScores =
            static_cast<int>(std::int64_t{rules.Battle.Per100Scores.*kind} * scores / kScoresPerStep);
        return rules.Battle.Played.*kind + forScores + (performance.IsWinner ? rules.Battle.Victory.*kind : 0);
    };
    return {total(&Rules::Pay::Coins), total(&Rules::Pay::Exp), total(&Rules::Pay::Medals)};
}

void AdvanceQuests(Account& account, const Performance& performance, BattleResult& result) {
    UserDailyQuestColl& quests = account.DailyQuests;
    // Must be read before the update below, since the prize for the whole set is due only in the
    // round that completes it. Later rounds still report the set as completed but pay nothing more
    // for it.
    const bool wereFinished = quests.Finished();
    for (const auto& quest :
         quests.UpdateOnBattleFinish(Believable(performance.Reported.Stats), performance.IsWinner)) {
        account.Earn({.Coins = quest.RewardMoney1});
        result.DailyQuestsCompletedIds.push_back(quest.Id);
    }
    if (!result.DailyQuestsCompletedIds.empty()) {
        account.Notify({.Type = UserNotificationType::DailyQuest, .ValuesInt = result.DailyQuestsCompletedIds});
    }
    result.DailyQuestsCompletedAll = quests.Finished();
    if (quests.Finished() && !wereFinished) {
        account.Earn({.Crystals = quests.RewardFinishedMoney2});
        ++account.ChestKeys;
        account.Notify({.Type = UserNotificationType::DailyQuestAll});
    }
}

/// Chests that the client has not been told of yet share one notification.
void PayChests(const World& world, Account& account, int chests) {
    const Money chest = world.Data.Rules.Clans.Chest;
    const Money paid{chest.Coins * chests, chest.Crystals * chests};
    account.Earn(paid);
    OfferBonus(world, account, AdRewards::Chest, paid);

    auto& notifications = account.Notifications;
    // The search skips delivered notifications, because the client may clear those without
    // fetching them again, and chests added there would go unannounced.
    const auto unsent = std::ranges::find(notifications.begin() + account.NotificationsSent, notifications.end(),
                                          UserNotificationType::ChestReward, &UserNotification::Type);
    if (unsent == notifications.end()) {
        account.Notify({UserNotificationType::ChestReward, chests, {}, {paid.Coins, paid.Crystals}});
        return;
    }
    unsent->ValueInt += chests;
    // Index 0 holds coins and index 1 crystals, in the order written when the notification was
    // made. One chest of 100 coins joined by two more becomes 3 chests and 300 coins.
    unsent->ValuesInt = {CappedSum(unsent->ValuesInt.at(0), paid.Coins),
                         CappedSum(unsent->ValuesInt.at(1), paid.Crystals)};
}

}  // namespace

Account NewAccount(World& world) {
    const auto& start = world.Data.Rules.Start;
    Account account;
    account.Id = world.NewPublicId(world.Players);
    account.Name = world.AnyOf(start.FirstNames) + ' ' + world.AnyOf(start.LastNames);
    account.Level = start.Level;
    account.Health = start.Health;
    account.Chips = start.Chips;
    account.Earn(start.Purse);
    for (const auto& [id, units] : start.Items) {
        const Goods& item = world.Data.Item(id);
        account.AddItem(item, units);
        account.Equip(id, item.Slot);
    }
    // Comes after the items are added and equipped, and after Health is set, because the dealing
    // of quests depends on them.
    TurnDay(world, account);
    // Assigned last so that a new player has exactly the starting number, without the day's keys
    // that TurnDay has just added.
    account.ChestKeys = start.ChestKeys;
    return account;
}

bool TurnDay(World& world, Account& account) {
    // Days turn at midnight of the host's clock. After several days away only one deal is made,
    // dated today, so missed days bring no extra keys.
    if (world.Now < account.DailyQuests.Date + days(1)) return false;
    const Rules& rules = world.Data.Rules;
    account.DailyQuests = DealQuests(world, account);
    account.ChestKeys += rules.Daily.ChestKeys;
    account.VideoOffers[AdRewards::R1] = {rules.Video.Welcome.Coins, rules.Video.Welcome.Crystals};
    // These name quests by ids that now mean others. The coins were paid when the quests were done.
    std::erase_if(account.Notifications,
                  [](const auto& note) { return note.Type == UserNotificationType::DailyQuest; });
    // The erasure has shifted positions, so the old count no longer marks the delivered ones.
    // Those that remain count as unsent and are delivered again.
    account.NotificationsSent = 0;
    return true;
}

void TurnSeason(World& world) {
    if (world.Now < world.Clans.SeasonEnd()) return;
    const std::vector<int>& prizes = world.Data.Rules.Clans.SeasonCrystals;
    auto prize = prizes.begin();
    // Prizes go out in the order in which Search returns the clans. The number of prizes is passed
    // as the limit because prize moves on once per clan and must not run past the end.
    for (const Clan& clan : world.Clans.Search("", static_cast<int>(prizes.size()))) {
        if (clan.TotalMedals == 0) break;
        for (const std::string& memberId : clan.UserIds) {
            EditAccount(world, memberId, [&](Account& member) {
                member.Earn({.Crystals = *prize});
                member.Notify({UserNotificationType::Crystal, *prize});
            });
        }
        ++prize;
    }
    const auto today = std::chrono::floor<days>(world.Now);
    // The weekday difference is 0 to 6 days, so a Wednesday goes back 2 and a Sunday 6. The season
    // then ends on the Monday after today, even if the last one ended weeks ago.
    const auto lastMonday = today - (std::chrono::weekday(today) - std::chrono::Monday);
    world.Clans.StartSeason(lastMonday + std::chrono::weeks(1));
}

BattleResult PayRound(World& world, Account& account, const Performance& performance) {
    BattleResult result{.TeamPosition = performance.Place};
    // Offers from the previous round lapse here, before the hourly limit is checked, so an unpaid
    // round clears them too and still counts in TotalBattles.
    account.VideoOffers.erase(AdRewards::R2);
    account.VideoOffers.erase(AdRewards::R3);
    account.TotalBattles = CappedSum(account.TotalBattles, 1);
    if (!TakePaidRound(world, account)) return result;

    // A copy from before any payment. The changes reported below are differences from it, so
    // MoneyChange includes quest coins while BattleMoneyReward holds only the round's own.
    const User before = account.Seen();
    const Rules::Pay pay = RoundPay(world.Data.Rules, performance);
    account.Earn({.Coins = pay.Coins});
    const Money forLevels = account.GainExp(pay.Exp, world.Data.Levels);
    if (account.ClanId) account.Medals = CappedSum(account.Medals, pay.Medals);
    AdvanceQuests(account, performance, result);
    OfferBonus(world, account, AdRewards::R2, {.Coins = pay.Coins});
    OfferBonus(world, account, AdRewards::R3, forLevels);

    result.LevelChange = account.Level - before.Level;
    result.MoneyChange = account.Money1 - before.Money1;
    result.CrystalsChange = account.Money2 - before.Money2;
    result.MedalsChange = account.Medals - before.Medals;
    result.ExpChange = pay.Exp;
    result.BattleMoneyReward = pay.Coins;
    result.LevelMoneyReward = forLevels.Coins;
    result.LevelCrystalsReward = forLevels.Crystals;
    return result;
}

void AddClanMedals(World& world, const std::string& clanId, const std::string& playerId, int medals) {
    world.Clans.AddMemberMedals(playerId, medals);
    Clan clan = world.Clans.Load(clanId);
    clan.Medals = CappedSum(clan.Medals, medals);
    clan.TotalMedals = CappedSum(clan.TotalMedals, medals);
    int chests = 0;
    // The price of a chest depends on how many the season has brought, so it is asked anew each
    // time. If chests cost 100 and then 150, 270 medals fill two and leave 20 towards the third.
    // TotalMedals is not reduced, as the season's ranking uses it.
    for (; clan.Medals >= Clan::MedalsForNextChest(clan.ChestsInSeason); ++chests) {
        clan.Medals -= Clan::MedalsForNextChest(clan.ChestsInSeason++);
    }
    world.Clans.Save(clan);
    if (chests == 0) return;
    for (const std::string& memberId : clan.UserIds) {
        EditAccount(world, memberId, [&](Account& member) { PayChests(world, member, chests); });
    }
}

void EditAccount(World& world, const std::string& playerId, const std::function<void(Account&)>& edit) {
    Account account = world.Players.Load(playerId);
    // An edit that throws skips the save, and the stored account stays as it was.
    edit(account);
    world.Players.Save(account);
}

}  // namespace tarnwick::host
