/*
 * Sells and equips items, uses them up, fits chips to weapons and spins the prize roulette.
 * Handlers check the request against the game data, change the player's account in memory and save
 * it at the end, so a refusal on the way leaves the stored account as it was. Roulette serves both
 * the strip that is shown and the draw that counts, which keeps their prizes and odds the same.
 */
#include "host/api/Progress.h"

namespace tarnwick::host {
namespace {

constexpr int kLargestPurchase = 100;
constexpr std::size_t kMostChipsPerWeapon = 5;
/// The screen opens at the strip's twentieth card and lands in its second half.
constexpr std::size_t kRouletteCards = 40;

bool TakesChips(WeaponType type) {
    // A value outside the enum would pass the three comparisons, so IsDefined has to rule it out.
    return IsDefined(type) && type != WeaponType::Melee && type != WeaponType::Special && type != WeaponType::Grenade;
}

Chip ChipOf(const Call& call) {
    constexpr const char* kNoChip = "There is no such chip";
    const Chip chip = Parsed(kNoChip, [&] { return Chip::DeserializeFromString(call.Text("chipStr")); });
    // Text can parse and still hold numbers that no enum member has. Such a chip gets the same
    // refusal as unreadable text.
    Require(TakesChips(chip.WeaponType) && IsDefined(chip.Quality) && IsDefined(chip.Target), kNoChip);
    return chip;
}

std::vector<int> FittingCost(const Chip& chip, const Goods& item) {
    // An item that is no weapon has no type here and so fits no chip.
    Require(item.Weapon == chip.WeaponType, "The chip does not fit this item");
    return chip.UpgradeCostGet({item.Price.Coins, item.Price.Crystals});
}

int AmountOf(const Call& call, int most) {
    const int amount = call.Int("amount");
    if (amount < 1 || amount > most) throw Refusal("The amount must be from 1 to {}", most);
    return amount;
}

/// Answers with the coins and crystals that are left.
std::string Buy(Call& call) {
    const Goods& goods = call.Data.Item(call.Text("itemId"));
    const int amount = AmountOf(call, kLargestPurchase);
    Account account = call.LoadPlayer();
    Require(goods.IsSold, "This item is not for sale");
    Require(account.Level >= goods.MinLevel, "Your level is too low for this item");
    // What is sold and what is received may be different items. With 50 units a piece, an amount
    // of 3 adds 150 units, and the price is paid three times.
    account.AddItem(call.Data.Item(goods.Gives), goods.Units * amount);
    account.Pay(goods.Price, amount);
    call.Players.Save(account);
    return ToJson(std::vector{account.Money1, account.Money2});
}

std::string SetSlot(Call& call) {
    const Goods& item = call.Data.Item(call.Text("itemId"));
    const auto slot = call.Enum<ItemSlot>("slot");
    // None takes the item off; otherwise only the item's own slot will do.
    Require(slot == ItemSlot::None || slot == item.Slot, "The item does not go into this slot");
    EditAccount(call, call.PlayerId, [&](Account& account) { account.Equip(item.Id, slot); });
    return kDone;
}

/// The entry stays at zero units, and so does its slot: the client keeps it that way too.
std::string Spend(Call& call) {
    const Goods& item = call.Data.Item(call.Text("itemId"));
    const int amount = AmountOf(call, Account::kMostUnits);
    Require(item.Stacks(), "This item cannot be used up");
    EditAccount(call, call.PlayerId, [&](Account& account) {
        // A reference into the account, so the subtraction below changes the entry itself.
        int& units = account.OwnedItem(item.Id).Quantity;
        Require(units >= amount, "You do not have that many");
        units -= amount;
    });
    return kDone;
}

// Open to anyone, so it must work from the query and the game data alone: there is no player to
// load.
std::string ChipCost(Call& call) {
    return ToJson(FittingCost(ChipOf(call), call.Data.Item(call.Text("itemId"))));
}

std::string FitChip(Call& call) {
    const Chip chip = ChipOf(call);
    const Goods& item = call.Data.Item(call.Text("itemId"));
    const std::vector<int> cost = FittingCost(chip, item);
    EditAccount(call, call.PlayerId, [&](Account& account) {
        UserItem& weapon = account.OwnedItem(item.Id);
        const auto held = std::ranges::find(account.Chips, chip);
        Require(held != account.Chips.end(), "You do not have this chip");
        Require(weapon.Chips.size() < kMostChipsPerWeapon, "The weapon has no room for another chip");
        // The cost holds coins first and crystals second, in the order in which FittingCost passes
        // the price.
        account.Pay({cost[0], cost[1]});
        account.Chips.erase(held);
        // Uses the chip from the request, because the erasure has made the iterator invalid.
        weapon.Chips.push_back(chip);
    });
    return kDone;
}

// Gives the chip for nothing, which is why its endpoint is of the Developer kind.
std::string AddChip(Call& call) {
    EditAccount(call, call.PlayerId, [&](Account& account) { account.Chips.push_back(ChipOf(call)); });
    return kDone;
}

/// A chip for one of the player's weapons, and for a number that this kind of weapon really uses.
Chip UsefulChip(Call& call, const Account& account, ChipQuality quality) {
    std::vector<WeaponType> types;
    for (const UserItem& owned : account.Inventory) {
        const Goods* item = call.Data.FindItem(owned.Id);
        // One entry per weapon owned, so types count by number: with two pistols and a shotgun, a
        // pistol chip comes up two times in three.
        if (item && item->Weapon && TakesChips(*item->Weapon)) types.push_back(*item->Weapon);
    }
    // A player without a suitable weapon still gets a chip, for a pistol.
    const WeaponType type = types.empty() ? WeaponType::Pistol : call.AnyOf(types);
    std::vector targets{ChipTarget::Damage, ChipTarget::Capacity};
    if (type != WeaponType::Pistol) targets.push_back(ChipTarget::FireRate);
    // A shotgun thus has four possible targets, a pistol two, and the remaining types three.
    if (type == WeaponType::Shotgun || type == WeaponType::Machine || type == WeaponType::Assault) {
        targets.push_back(ChipTarget::Accuracy);
    }
    return {type, quality, call.AnyOf(targets)};
}

/// The prizes that this player can take, and their odds.
class Roulette {
public:
    Roulette(Call& call, Account& account) : _call(call), _account(account) {
        std::vector<int> weights;
        for (const Rules::Prize& prize : call.Data.Rules.Roulette) {
            // Dropping a prize spreads its share over the others: of weights 50, 30 and 20 without
            // the 30, the odds become 50 and 20 in 70.
            if (!canTake(prize.Item)) continue;
            _prizes.push_back(prize.Item);
            weights.push_back(prize.Weight);
        }
        // A distribution without weights still draws index 0, which would reach past the end of an
        // empty list.
        Require(!_prizes.empty(), "The chest is empty");
        _odds = {weights.begin(), weights.end()};
    }

    RouletteItem Draw() { return completed(_prizes[_odds(_call.Random)]); }

    /// Every prize once, and the rest as their odds fall.
    std::vector<RouletteItem> Strip() {
        std::vector<RouletteItem> strip;
        // With more than 40 prizes the strip grows beyond the usual length, as each one must
        // appear.
        strip.reserve(std::max(_prizes.size(), size_t{kRouletteCards}));
        for (const RouletteItem& prize : _prizes) strip.push_back(completed(prize));
        while (strip.size() < kRouletteCards) strip.push_back(Draw());
        // Without this the prizes would stand in the order of the rules, with the random ones
        // behind them.
        std::ranges::shuffle(strip, _call.Random);
        return strip;
    }

private:
    bool canTake(const RouletteItem& prize) const {
        if (prize.Type != RouletteItemType::Item) return true;
        const Goods* item = _call.Data.FindItem(prize.ItemId);
        const UserItem* owned = _account.FindItem(prize.ItemId);
        // An item that does not stack can be won only once. A stack must have room for the whole
        // prize: 10 units fit if at most kMostUnits minus 10 are owned.
        return item && (!owned || (item->Stacks() && owned->Quantity + prize.IntValue <= Account::kMostUnits));
    }

    RouletteItem completed(RouletteItem prize) const {
        // Of the chip in the rules only the quality counts; type and target are drawn anew each
        // time.
        if (prize.Chip) prize.Chip = UsefulChip(_call, _account, prize.Chip->Quality);
        return prize;
    }

    // Both are references, so the call and the account must outlive the Roulette. The
    // constructor's filter already reads them.
    Call& _call;
    Account& _account;
    std::vector<RouletteItem> _prizes;
    std::discrete_distribution<std::size_t> _odds;
};

std::string RouletteItems(Call& call) {
    Account account = call.LoadPlayer();
    // Nothing is saved here. The strip is for show, and Spin makes a draw of its own.
    return ToJson(Roulette(call, account).Strip());
}

std::string Spin(Call& call) {
    Account account = call.LoadPlayer();
    Require(account.ChestKeys > 0, "You have no chest key");
    // Taken from the copy in memory: if the Roulette then refuses because no prize is left, the
    // save is not reached and the player keeps the key.
    --account.ChestKeys;
    const RouletteItem prize = Roulette(call, account).Draw();
    switch (prize.Type) {
        case RouletteItemType::None: break;
        case RouletteItemType::Coin: account.Earn({.Coins = prize.IntValue}); break;
        case RouletteItemType::Crystal: account.Earn({.Crystals = prize.IntValue}); break;
        case RouletteItemType::Item: account.AddItem(call.Data.Item(prize.ItemId), prize.IntValue); break;
        // Relies on the rules giving every prize of this type a chip, since completed fills in
        // only one that is there.
        case RouletteItemType::Chip: account.Chips.push_back(*prize.Chip); break;
        case RouletteItemType::ChestKey: account.ChestKeys += prize.IntValue; break;
    }
    call.Players.Save(account);
    return ToJson(prize);
}

}  // namespace

std::vector<Endpoint> ItemEndpoints() {
    using enum Endpoint::Kinds;
    return {
        {"items/buy", Get, Buy},
        {"items/slot", Get, SetSlot},
        {"items/spend", Get, Spend},
        {"items/chip_cost", Open, ChipCost},
        {"items/chip_upgrade", Get, FitChip},
        {"items/roulette_items", Get, RouletteItems},
        {"items/roulette_spin", Get, Spin},
        {"service/chip_add", Developer, AddChip},
    };
}

}  // namespace tarnwick::host
