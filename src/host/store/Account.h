#pragma once

#include "game/backend/BattleRecords.h"
#include "game/backend/PlayerRecords.h"
#include "host/data/GameData.h"

namespace tarnwick::host {

/// Everything that the host keeps about one player: the User that the client sees, and what it does not see.
/// An operation that breaks a rule throws a Refusal.
struct Account : User {
    static constexpr int kMostMoney = 999'999'999;
    static constexpr int kMostUnits = 9999;

    /// The part that the client sees.
    User& Seen() { return *this; }
    const User& Seen() const { return *this; }

    /// What a video would pay now, by occasion. Paying it removes the entry.
    std::map<AdRewards, Reward> VideoOffers;
    /// The last round that paid this player, and what it paid.
    std::string ResultRoundId;
    BattleResult Result;
    /// The hour that `PaidRounds` counts.
    DateTime PaidHour{};
    int PaidRounds = 0;
    /// How many of the first `Notifications` the client has been sent. It can clear only those.
    int NotificationsSent = 0;

    void Earn(Money money);
    void Pay(Money price, int times = 1);

    /// Null for an item that the player does not own.
    UserItem* FindItem(std::string_view itemId);
    UserItem& OwnedItem(std::string_view itemId);
    /// Empty for an empty slot.
    std::string ItemIdInSlot(ItemSlot slot) const;
    void AddItem(const Goods& item, int units);
    /// Whatever held the slot is unequipped.
    void Equip(std::string_view itemId, ItemSlot slot);

    /// Takes the levels that the experience is enough for, and returns what they have paid.
    Money GainExp(int exp, const std::map<int, host::Level>& levels);
    void Notify(UserNotification notification);

    void Fields(FieldVisitor& field);
};

/// A sum that stops at Account::kMostMoney, for counters that only ever grow.
int CappedSum(int a, int b);

}  // namespace tarnwick::host
