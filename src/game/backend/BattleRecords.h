/// A round's report to the backend and the reward that comes back. Plain values; see RecordJson.h.
#pragma once

#include <map>

#include "game/backend/Enums.h"

namespace tarnwick {

class FieldVisitor;

/// One player's counters for one round.
struct BattleStats {
    int Kills = 0;
    int KillsHeadShot = 0;
    int KillsGrenade = 0;
    int PickupAmmo = 0;
    int PickupArmor = 0;
    int PickupMedkit = 0;
    std::map<WeaponType, int> WeaponDamage;

    void WeaponDamageAdd(WeaponType type, int damage);
    int WeaponDamageGet(WeaponType type) const;
    void Fields(FieldVisitor& field);
};

/// The report that the master posts when a round ends. Without teams, everyone is in Team1.
struct BattleFinishModel {
    struct User {
        std::string Id;
        int Scores = 0;
        BattleStats Stats;

        int Kills() const { return Stats.Kills; }
        void Fields(FieldVisitor& field);
    };

    struct Team {
        std::vector<User> Users;
        bool IsVictor = false;
        int Scores = 0;
        int VictoryPoints = 0;

        /// The user's place in `Users`, from 1. Throws unless exactly one user has the id.
        int UserNumber(std::string_view id) const;
        bool HasScores(std::string_view id) const;
        /// Highest first; equal scores keep their order.
        void SortByScores();
        void Fields(FieldVisitor& field);
    };

    std::string RoomId;
    Team Team1;
    Team Team2;

    /// Throws when neither team has the user.
    Team& TeamByUserId(std::string_view id);
    const Team& TeamByUserId(std::string_view id) const;
    /// 1, 0 or -1 as side 1 wins, draws or loses, from the scores (s) and the victory points (v).
    static int VictoryOver(BattleMode mode, int s1, int s2, int v1, int v2);
    void Fields(FieldVisitor& field);
};

/// What a battle earned one player. Money to Level are the totals after it.
struct BattleResult {
    static constexpr int ReadyState = 1;

    int State = 0;
    int Money = 0;
    int Crystals = 0;
    int Medals = 0;
    int Exp = 0;
    int Level = 0;
    int LevelChange = 0;
    int MoneyChange = 0;
    int CrystalsChange = 0;
    int ExpChange = 0;
    int MedalsChange = 0;
    int BattleMoneyReward = 0;
    int LevelMoneyReward = 0;
    int LevelCrystalsReward = 0;
    std::vector<int> DailyQuestsCompletedIds;
    bool DailyQuestsCompletedAll = false;
    int TeamPosition = 0;

    void Fields(FieldVisitor& field);
};

}  // namespace tarnwick
