/*
 * Applies the rules for a player's money, items, levels and notifications to an account in memory.
 * Nothing here stores the result: the caller loads the account, calls these methods and saves it.
 * Gains of money and experience go through CappedSum, and broken rules surface as a refusal from
 * Require.
 */
#include "host/store/Account.h"

#include "game/backend/Record.h"
#include "host/Refusal.h"

namespace tarnwick::host {
namespace {

/// Others can cause notifications, so their number needs a bound. The oldest give way.
constexpr std::size_t kMostNotifications = 30;

}  // namespace

// Adds in 64 bits, so the sum cannot overflow before it is capped: 999,999,990 + 20 gives
// 999,999,999.
int CappedSum(int a, int b) {
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{a} + b, Account::kMostMoney));
}

void Account::Earn(Money money) {
    Money1 = CappedSum(Money1, money.Coins);
    Money2 = CappedSum(Money2, money.Crystals);
}

// Both balances are checked before either changes, so a lack of crystals does not cost coins. The
// checks multiply in 64 bits: 50,000 coins 50,000 times is refused, though the product does not
// fit an int.
void Account::Pay(Money price, int times) {
    Require(Money1 >= std::int64_t{price.Coins} * times, "Not enough coins");
    Require(Money2 >= std::int64_t{price.Crystals} * times, "Not enough crystals");
    Money1 -= price.Coins * times;
    Money2 -= price.Crystals * times;
}

UserItem* Account::FindItem(std::string_view itemId) {
    const auto found = std::ranges::find(Inventory, itemId, &UserItem::Id);
    return found == Inventory.end() ? nullptr : &*found;
}

UserItem& Account::OwnedItem(std::string_view itemId) {
    UserItem* item = FindItem(itemId);
    Require(item, "You do not own this item");
    return *item;
}

std::string Account::ItemIdInSlot(ItemSlot slot) const {
    const auto found = std::ranges::find(Inventory, slot, &UserItem::Slot);
    return found == Inventory.end() ? std::string() : found->Id;
}

void Account::AddItem(const Goods& item, int units) {
    UserItem* owned = FindItem(item.Id);
    Require(item.Stacks() || !owned, "You already own this item");
    if (!owned) owned = &Inventory.emplace_back(UserItem{.Id = item.Id});
    // Compares with the room that is left: a stack of 9,990 takes 9 more, but not 10.
    Require(units <= (item.Stacks() ? kMostUnits : 1) - owned->Quantity, "You cannot carry that many");
    owned->Quantity += units;
}

void Account::Equip(std::string_view itemId, ItemSlot slot) {
    UserItem& item = OwnedItem(itemId);
    // The item itself may hold the slot already, so the slot is cleared before it is assigned.
    for (UserItem& other : Inventory) {
        if (other.Slot == slot) other.Slot = ItemSlot::None;
    }
    item.Slot = slot;
}

// Exp counts within the current level, TotalExp over all of them. With 80 at level 3, a gain of
// 150 makes 230. If level 4 needs 100 and level 5 needs 120, the player reaches level 5 with 10
// left and is paid for both.
Money Account::GainExp(int exp, const std::map<int, host::Level>& levels) {
    Exp = CappedSum(Exp, exp);
    TotalExp = CappedSum(TotalExp, exp);
    Money paid;
    for (auto next = levels.find(Level + 1); next != levels.end() && Exp >= next->second.Exp; ++next) {
        Exp -= next->second.Exp;
        Level = next->first;
        paid.Coins += next->second.Reward.Coins;
        paid.Crystals += next->second.Reward.Crystals;
    }
    Earn(paid);
    return paid;
}

void Account::Notify(UserNotification notification) {
    if (Notifications.size() == kMostNotifications) {
        Notifications.erase(Notifications.begin());
        // The sent ones come first, so the one that gives way is a sent one if there are any.
        // Without this step, 12 sent of 30 would go on to cover a notification that the client has
        // not seen.
        NotificationsSent = std::max(NotificationsSent - 1, 0);
    }
    Notifications.push_back(std::move(notification));
}

void Account::Fields(FieldVisitor& field) {
    User::Fields(field);
    field("VideoOffers", VideoOffers);
    field("ResultRoundId", ResultRoundId);
    field("Result", Result);
    field("PaidHour", PaidHour);
    field("PaidRounds", PaidRounds);
    field("NotificationsSent", NotificationsSent);
}

}  // namespace tarnwick::host
