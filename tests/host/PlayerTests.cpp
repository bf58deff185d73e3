/*
 * Tests what one player can do alone: sign in, shop, fit chips, spin the roulette and take daily
 * quests. Most tests act through a player of the fixture and then load the account again to
 * compare it with sums worked out from the fixture's numbers. Those that need other starting
 * numbers make a host of their own. The host's clock is moved by hand, so sessions and midnights
 * need no real waiting.
 */
#include "host/HostTest.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using Players = HostTest;

TEST(NewPlayer, IsReadyToFightToSpinToUpgradeAndToBuy) {
    // Made without the fixture's numbers, so that the start is tried without their prices and
    // purse.
    TestHost host;
    const ApiPlayer player(host.ApiUrl(), "device");
    const User user = player.Load();
    for (const ItemSlot slot :
         {ItemSlot::Melee, ItemSlot::Light, ItemSlot::Main, ItemSlot::Grenade, ItemSlot::Medkit}) {
        EXPECT_THAT(user.Inventory, Contains(AllOf(Field(&UserItem::Slot, slot), Field(&UserItem::Quantity, Gt(0)))));
    }
    // The calls from here on need no expectations, because a refusal would throw and fail the
    // test.
    player.Get("items/chip_upgrade", {{"chipStr", user.Chips.at(0).SerializeToString()}, {"itemId", "av_1"}});
    player.Get("items/buy", {{"itemId", "sh_1"}, {"amount", "1"}});
    player.Post("clan/create", ToJson(Clan{.Name = "First"}));
    player.Get("items/roulette_spin");
}

TEST_F(Players, AnAccountBelongsToItsDevice) {
    // The spaces at both ends are trimmed, while other alphabets, markup, braces and the quote
    // must come back unchanged.
    Ann.Get("player/name", {{"name", " Аня 猫 <b>{0}\" "}});
    const std::string annsId = Ann.Id;

    ApiPlayer thief = NewPlayer("another device");
    // Knowing Ann's id is not enough: from another device the sign-in leads to a different
    // account.
    thief.SignIn(annsId);
    EXPECT_NE(thief.Id, annsId);

    // A restart forgets the sessions but not the accounts, so Ann's old token fails and a new
    // sign-in finds the same id.
    Host.Stop();
    Host.Start();
    EXPECT_REFUSED(Ann.Load(), "Token not found");
    Ann.SignIn();
    EXPECT_EQ(Ann.Id, annsId);
    EXPECT_EQ(Ann.Load().Name, "Аня 猫 <b>{0}\"");
}

TEST_F(Players, ASessionLastsWhileItIsUsedOrExtended) {
    Cat.Get("player/session_extend");
    for (int i = 0; i < 3; ++i) {
        // Moves the clock without Wait, which would sign everyone in again. Ann is never idle for
        // more than 9 minutes, while Bob is silent for all 27 and loses his session. Cat is just
        // as silent, but has extended hers.
        Host.Advance(9min);
        Ann.Get("player/online");
    }
    EXPECT_REFUSED(Bob.Get("player/online"), "Token not found");
    Cat.Get("player/online");
}

TEST_F(Players, BuysEquipsAndSpends) {
    // The answer holds the coins and crystals that are left: 1000 - 600 = 400, and the 60 crystals
    // are untouched.
    EXPECT_EQ(Ann.Get("items/buy", {{"itemId", "sh_1"}, {"amount", "1"}}), (nlohmann::json{400, 60}));
    Ann.Get("items/slot", {{"itemId", "sh_1"}, {"slot", "3"}});
    EXPECT_EQ(ItemOf(Ann, "sh_1").Slot, ItemSlot::Main);
    // The weapon that held the slot is moved out of it and stays in the inventory.
    EXPECT_EQ(ItemOf(Ann, "av_1").Slot, ItemSlot::None);

    const int grenades = ItemOf(Bob, "gr_1_1").Quantity;
    Bob.Get("items/buy", {{"itemId", "gr_1_1"}, {"amount", "2"}});
    Bob.Get("items/buy", {{"itemId", "pack_grenade_1"}, {"amount", "1"}});
    Bob.Get("items/spend", {{"itemId", "gr_1_1"}, {"amount", "1"}});
    // Each grenade purchase brings 3 and the pack brings 15, so with the one thrown Bob gains 20.
    // The pack turns into its contents and is not kept as an item.
    EXPECT_EQ(ItemOf(Bob, "gr_1_1").Quantity, grenades + 2 * 3 + 15 - 1);
    EXPECT_EQ(ItemOf(Bob, "pack_grenade_1").Quantity, 0);
}

TEST_F(Players, AWeaponTakesFiveChipsAtTheirPrice) {
    const ApiPlayer::Query epicDamage{{"chipStr", "5_3_0"}, {"itemId", "av_1"}};
    const ApiPlayer::Query commonRate{{"chipStr", "5_0_1"}, {"itemId", "av_1"}};
    EXPECT_EQ(Ann.Get("items/chip_cost", epicDamage), (nlohmann::json{200, 0}));
    for (int i = 0; i < 5; ++i) {
        // Fitting uses up a chip, so each round first grants the one that it fits.
        Ann.Get("service/chip_add", commonRate);
        Ann.Get("items/chip_upgrade", commonRate);
    }
    Ann.Get("service/chip_add", epicDamage);
    EXPECT_REFUSED(Ann.Get("items/chip_upgrade", epicDamage), "no room");
    EXPECT_THAT(ItemOf(Ann, "av_1").Chips, SizeIs(5));
    // The chip that every account starts with and the refused one. The refusal costs nothing
    // either: only five chips at 70 coins are paid for.
    EXPECT_THAT(Ann.Load().Chips, SizeIs(2));
    EXPECT_EQ(Ann.Load().Money1, 1000 - 5 * 70);
}

TEST(ChipFitting, ThatThePlayerCannotPayForKeepsTheChipFree) {
    TestHost host({"rules.start.coins=50"});
    const ApiPlayer player(host.ApiUrl(), "device");
    const Chip chip = player.Load().Chips.at(0);
    EXPECT_REFUSED(player.Get("items/chip_upgrade", {{"chipStr", chip.SerializeToString()}, {"itemId", "av_1"}}),
                   "Not enough coins");
    const User after = player.Load();
    // The refusal must leave coins, chip and weapon alone together, so no half of the exchange may
    // survive it.
    EXPECT_EQ(after.Money1, 50);
    EXPECT_THAT(after.Chips, ElementsAre(chip));
    EXPECT_THAT(after.Inventory, Contains(AllOf(Field(&UserItem::Id, "av_1"), Field(&UserItem::Chips, IsEmpty()))));
}

TEST(Roulette, PaysWhatItShowsAndNeverAnItemThatIsOwned) {
    // With 150 spins, missing one of the five kinds is next to impossible. If the item could be
    // won again, its weight of 9 in 13 would bring it about 104 times instead of once.
    constexpr int kKeys = 150;
    TestHost host({fmt::format("rules.start.chest_keys={}", kKeys), R"(rules.roulette=[
        {"weight": 1, "type": "Coin", "amount": 7}, {"weight": 1, "type": "Crystal", "amount": 3},
        {"weight": 1, "type": "Chip", "quality": "Rare"}, {"weight": 1, "type": "ChestKey"},
        {"weight": 9, "type": "Item", "item": "sh_2", "amount": 1}])"});
    const ApiPlayer player(host.ApiUrl(), "device");
    EXPECT_THAT(player.Get("items/roulette_items"), SizeIs(40));

    const User before = player.Load();
    std::map<RouletteItemType, int> won;
    for (int i = 0; i < kKeys; ++i) {
        const auto prize = FromJsonTree<RouletteItem>(player.Get("items/roulette_spin"));
        won[prize.Type] += prize.IntValue;
    }
    const User after = player.Load();
    EXPECT_THAT(won, SizeIs(5));
    EXPECT_EQ(won[RouletteItemType::Item], 1);
    EXPECT_EQ(after.Inventory.back().Id, "sh_2");
    EXPECT_EQ(after.Money1 - before.Money1, won[RouletteItemType::Coin]);
    EXPECT_EQ(after.Money2 - before.Money2, won[RouletteItemType::Crystal]);
    // The 150 starting keys are all spent by the loop, so what remains is exactly the keys won.
    EXPECT_EQ(after.ChestKeys, won[RouletteItemType::ChestKey]);
    EXPECT_THAT(after.Chips, SizeIs(before.Chips.size() + won[RouletteItemType::Chip]));
    EXPECT_THAT(after.Chips,
                Each(Field(&Chip::WeaponType, AnyOf(WeaponType::Pistol, WeaponType::Assault, WeaponType::Shotgun))));
}

TEST_F(Players, ASpareQuestTakesTheRejectedOnesPlace) {
    Ann.Get("player/daily_change", {{"rejectedId", "2"}});
    const UserDailyQuestColl quests = Ann.Load().DailyQuests;
    EXPECT_EQ(quests.GetById(2).State, DailyQuestState::Rejected);
    EXPECT_EQ(quests.GetById(4).State, DailyQuestState::Active);
    EXPECT_EQ(quests.GetById(4).Position, 2);
    // The rules allow one spare quest a day, and the first change has used it.
    EXPECT_REFUSED(Ann.Get("player/daily_change", {{"rejectedId", "1"}}), "No more tasks");
}

TEST_F(Players, MidnightBringsQuestsAKeyAndAVideoOnce) {
    // Goes to one second past the next midnight, so the rest does not depend on the hour at which
    // the test began.
    Wait(Ann.Load().DailyQuests.Date + 24h + 1s - Host.Now());
    PlayRound(0, {.Kills = 15, .KillsHeadShot = 7, .KillsGrenade = 0, .PickupAmmo = 1});
    Ann.WatchVideo(AdRewards::R1);
    const User evening = Ann.Load();
    ASSERT_THAT(evening.Notifications, SizeIs(1));

    // The last second of the same day, when nothing may have changed yet.
    Wait(evening.DailyQuests.Date + 24h - 1s - Host.Now());
    EXPECT_EQ(ToJson(Ann.Load()), ToJson(evening));
    EXPECT_REFUSED(Ann.WatchVideo(AdRewards::R1), "already been claimed");

    // The first step reaches midnight and the second passes it, each with a sign-in. Only one key
    // may come of the two.
    Wait(1s);
    Wait(1s);
    const User morning = Ann.Load();
    EXPECT_EQ(morning.DailyQuests.Date, evening.DailyQuests.Date + 24h);
    EXPECT_THAT(morning.DailyQuests.Items, Each(Field(&UserDailyQuest::Count, 0)));
    EXPECT_THAT(morning.Notifications, IsEmpty()) << "it named one of yesterday's quests";
    EXPECT_EQ(morning.ChestKeys, evening.ChestKeys + 1);
    EXPECT_EQ(Ann.WatchVideo(AdRewards::R1)["VisualMoney1"], 100);
}

}  // namespace
}  // namespace tarnwick
