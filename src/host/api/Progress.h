/// How accounts and clans advance: with each day, with each round played, and with each season.
/// A function that takes an Account changes it in place and leaves saving it to the caller.
#pragma once

#include "host/api/Call.h"

namespace tarnwick::host {

/// A new player with the starting purse and loadout.
Account NewAccount(World& world);
/// Deals the day's quests, chest key and welcome video. False when the account has had them.
bool TurnDay(World& world, Account& account);
/// Once the week is over, pays the best clans' members and starts the next season.
void TurnSeason(World& world);

/// One player's part in a reported round. The numbers are a client's word.
struct Performance {
    BattleFinishModel::User Reported;
    bool IsWinner = false;
    /// The side's place, from 1.
    int Place = 0;
};

/// Pays coins, experience, levels and quests. The clan's share is left to AddClanMedals.
BattleResult PayRound(World& world, Account& account, const Performance& performance);
/// Credits a member's medals to the clan, and pays every member the chests that they fill.
void AddClanMedals(World& world, const std::string& clanId, const std::string& playerId, int medals);

/// Loads, changes and saves an account. The caller must not go on to save an older copy of it.
void EditAccount(World& world, const std::string& playerId, const std::function<void(Account&)>& edit);

}  // namespace tarnwick::host
