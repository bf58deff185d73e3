/*
 * Tests the host's battles through the players' own requests, and the seating class directly with
 * a clock of its own. A round runs from a seat in a room through `battle/start` and
 * `battle/finish` to a result that each player reads by room. Time moves only when a test advances
 * it, so seats and rounds expire without waiting. Expected rewards are written as sums, so that
 * each part can be told apart.
 */
#include "game/backend/BattleModes.h"
#include "host/HostTest.h"
#include "host/Seating.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using Battles = HostTest;

RoomsState::ModeState CountsOf(const ApiPlayer& player, BattleMode mode) {
    // Asks the host afresh on each call. at() throws for a mode that is left out, so a mode
    // without rooms must be reported too, with zeros.
    return FromJsonTree<RoomsState>(player.Get("battle/rooms_state")).State.at(mode);
}

TEST_F(Battles, RoomsFillUpToTheModesCapacity) {
    const std::string duel = Seat(Ann, "Duel");
    EXPECT_THAT(duel, MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(Seat(Bob, "Duel"), duel);
    EXPECT_NE(Seat(Cat, "Duel"), duel);

    Bob.Get("battle/room_leave");
    // The place Bob gave up is filled although Cat already sat in a room of her own.
    EXPECT_EQ(Seat(Cat, "Duel"), duel);

    const auto onMap = [](const ApiPlayer& player, const char* map) {
        return player.Get("battle/room_get", {{"mapId", map}, {"mode", "Team"}});
    };
    EXPECT_EQ(onMap(Ann, "citadel")["mapId"], "citadel");
    EXPECT_EQ(onMap(Bob, "harbour")["mapId"], "harbour");

    Ann.Get("friend/relation_create", {{"userId", Cat.Id}, {"type", "FriendRequest"}});
    Cat.Get("friend/accept", {{"userId", Ann.Id}});
    // Ann and Bob sit alone on two maps, which gives the two twos. The one is Ann, whose request
    // Cat has just accepted.
    EXPECT_THAT(CountsOf(Cat, BattleMode::Team), FieldsAre(true, 2, 2, 1));
    EXPECT_THAT(CountsOf(Cat, BattleMode::Survival), FieldsAre(false, 0, 0, 0));

    Host.Advance(host::Seating::kTimeToJoin);
    EXPECT_THAT(CountsOf(Cat, BattleMode::Team), FieldsAre(true, 0, 0, 0)) << "nobody came to the rooms";
}

TEST(Seating, AClaimedSeatLastsUntilItsOwnTicketIsReleased) {
    DateTime now{};
    // The clock is captured by reference, so adding to `now` moves time for the seating as well.
    host::Seating seating([&] { return now; });
    const BattleModeInfo duel{.Mode = BattleMode::Duel, .MaxPlayers = 2};
    const auto anns = seating.Take("ann", duel, "map", true);
    const auto old = seating.Take("bob", duel, "map", true);
    const auto fresh = seating.Take("bob", duel, "map", true);
    // Bob's second Take replaced his first ticket. The new one is good only together with its own
    // room.
    EXPECT_FALSE(seating.Claim(old.RoomId, old.Ticket));
    EXPECT_FALSE(seating.Claim("another room", fresh.Ticket));
    EXPECT_THAT(seating.Claim(fresh.RoomId, fresh.Ticket), Optional(FieldsAre("bob", 2)));

    // A late release with the replaced ticket must not cost Bob the seat he has claimed. After an
    // hour the sweep drops Ann, who never claimed hers, and keeps him.
    seating.Release(old.RoomId, old.Ticket);
    now += 1h;
    seating.Sweep();
    EXPECT_THAT(seating.RoomOf("bob").value().Players, ElementsAre("bob"));
    EXPECT_FALSE(seating.Claim(anns.RoomId, anns.Ticket));

    seating.Release(fresh.RoomId, fresh.Ticket);
    EXPECT_THAT(seating.Count({}).State, IsEmpty());
}

TEST_F(Battles, ARoundPaysCoinsExperienceAndLevels) {
    const std::string room = PlayRound(4000);
    const BattleResult won = ResultOf(Ann, room);
    // Comparing the JSON covers the fields left at their defaults too. Of the coins, 30 are for
    // taking part, 240 for 4000 points at 6 per hundred and 50 for the win; two levels add 200,
    // which makes 520. The 410 experience uses up 400 on those levels and leaves 10.
    EXPECT_EQ(ToJson(won), ToJson(BattleResult{.State = 1,
                                               .Money = 1000 + 320 + 200,
                                               .Crystals = 60 + 8,
                                               .Exp = 10,
                                               .Level = 3,
                                               .LevelChange = 2,
                                               .MoneyChange = 520,
                                               .CrystalsChange = 8,
                                               .ExpChange = 40 + 320 + 50,
                                               .BattleMoneyReward = 30 + 240 + 50,
                                               .LevelMoneyReward = 200,
                                               .LevelCrystalsReward = 8,
                                               .TeamPosition = 1}));
    EXPECT_EQ(Ann.Load().Money1, won.Money);
    EXPECT_EQ(Ann.Load().TotalBattles, 1);
    EXPECT_EQ(ResultOf(Bob, room).BattleMoneyReward, 30);
    EXPECT_EQ(ResultOf(Bob, room).TeamPosition, 2);
}

TEST_F(Battles, TheBestScoreWinsADeathmatch) {
    const std::string room = Seat(Ann, "Deathmatch");
    Seat(Bob, "Deathmatch");
    Ann.Get("battle/start", {{"roomId", room}});
    Ann.Post("battle/finish", ToJson(BattleFinishModel{room, {.Users = {{Ann.Id, 100}, {Bob.Id, 200}}}}));
    // Both get 30 and 6 coins per hundred points; only Bob's higher score adds the 50 for winning.
    EXPECT_EQ(ResultOf(Ann, room).BattleMoneyReward, 30 + 6);
    EXPECT_EQ(ResultOf(Bob, room).BattleMoneyReward, 30 + 12 + 50);
}

TEST_F(Battles, AResultIsNeverThatOfAnEarlierRound) {
    const std::string room = PlayRound(100);
    Ann.Get("battle/start", {{"roomId", room}});
    // The start alone clears the earlier result, before any new report is in.
    EXPECT_EQ(ResultOf(Bob, room).State, 0);

    Ann.Post("battle/finish", ToJson(BattleFinishModel{room, {.Users = {{Ann.Id}}}}));
    // Bob is not in this report, so his changes are all zero. The 1030 coins and 40 experience are
    // still those of the first round.
    EXPECT_EQ(ToJson(ResultOf(Bob, room)),
              ToJson(BattleResult{.State = 1, .Money = 1030, .Crystals = 60, .Exp = 40, .Level = 1}));
}

class ShortBattles : public HostTest {
protected:
    ShortBattles() : HostTest({"mode.Team.duration=10"}) {}
};

TEST_F(ShortBattles, NobodyWaitsForEverForAReportThatDoesNotCome) {
    const std::string room = Seat(Ann);
    Ann.Get("battle/start", {{"roomId", room}});
    Host.Advance(29s);
    // With a duration of 10 the result is still open after 29 seconds and closed at exactly 30,
    // though nobody has reported.
    EXPECT_EQ(ResultOf(Ann, room).State, 0);
    Host.Advance(1s);
    EXPECT_EQ(ResultOf(Ann, room).State, 1);
}

TEST_F(Battles, QuestsPayOnceAndAllThreeBringCrystalsAndAKey) {
    const BattleStats enough{.Kills = 15, .KillsHeadShot = 7, .KillsGrenade = 1, .PickupAmmo = 12};
    const BattleResult first = ResultOf(Ann, PlayRound(0, enough));
    EXPECT_THAT(first.DailyQuestsCompletedIds, ElementsAre(1, 2, 3));
    // A won round without points brings 30 + 50 = 80, and each quest 70 more: 290 in all.
    EXPECT_EQ(first.MoneyChange, 80 + 3 * 70);
    EXPECT_EQ(first.CrystalsChange, 5);

    const BattleResult second = ResultOf(Ann, PlayRound(0, enough));
    EXPECT_THAT(second.DailyQuestsCompletedIds, IsEmpty());
    EXPECT_EQ(second.CrystalsChange, 0);
    const User user = Ann.Load();
    EXPECT_EQ(user.ChestKeys, 2);
    EXPECT_THAT(user.Notifications, ElementsAre(Field(&UserNotification::ValuesInt, ElementsAre(1, 2, 3)),
                                                Field(&UserNotification::Type, UserNotificationType::DailyQuestAll)));
}

TEST_F(Battles, AVideoPaysOncePerOccasion) {
    const auto offers = [](const ApiPlayer& player) {
        return FromJsonTree<AdPotentialReward>(player.Get("mobile/request_ad"));
    };
    EXPECT_THAT(offers(Ann), FieldsAre(0.5F, false, false));
    PlayRound(0);
    const int coins = ResultOf(Ann, PlayRound(1000)).Money;
    EXPECT_THAT(offers(Ann), FieldsAre(0.5F, true, true));
    EXPECT_THAT(offers(Bob), FieldsAre(0.5F, true, false));

    // Half of the last round's coins: 30 + 60 + 50 is 140, and the offer's factor is 0.5.
    EXPECT_THAT(FromJsonTree<Reward>(Ann.WatchVideo(AdRewards::R2)), FieldsAre(70, 0, 0, 70, 0));
    EXPECT_THAT(FromJsonTree<Reward>(Ann.WatchVideo(AdRewards::R3)), FieldsAre(50, 2, 0, 50, 2));
    // Two of these were paid just above. The other two were not watched in this test and meet the
    // same refusal.
    for (const AdRewards occasion : {AdRewards::R2, AdRewards::R3, AdRewards::R4, AdRewards::Chest}) {
        EXPECT_REFUSED(Ann.WatchVideo(occasion), "already been claimed");
    }
    // `coins` was read before the videos, so a refused one that still paid would show here.
    EXPECT_EQ(Ann.Load().Money1, coins + 70 + 50);
}

}  // namespace
}  // namespace tarnwick
