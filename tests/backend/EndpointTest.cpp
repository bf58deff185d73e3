/*
 * Drives the client's routines against a host that the test starts, through its API and its room
 * service. The fixture starts the host and signs in Ann and Bob; a test acts as one player and
 * reads the outcome back with a fresh request, often as the other. Ask and Do fail the test on an
 * error, while Attempt returns the error text of calls that should be refused. Reactions must be
 * empty at the end, so a test that loses the connection has to clear it.
 */
#include <list>

#include "backend/ClientTest.h"
#include "engine/net/RoomClient.h"
#include "support/TestHost.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;

/// Every routine of the client against the real host.
class EndpointTest : public ClientTest {
protected:
    struct Player : Client {
        using Client::Client;
        std::string Id;
        net::RoomClient Room;
    };

    ~EndpointTest() override { EXPECT_EQ(Reactions, ""); }

    Player& SignIn() {
        Player& player = Players.emplace_back(Host.ApiUrl(), Hooks());
        // The list is counted after the new player is in it, so Ann is "device 1" and Bob "device
        // 2"; the restart test signs in again by that name.
        Do(player.Auth(
            Platform::DroidAnonym, "", "", "", [&player](const User& user) { player.Id = user.Id; },
            fmt::format(R"({{"u":"device {}"}})", Players.size())));
        return player;
    }
    User Load(Player& player) { return Ask(player, &Client::UserGet); }
    UserItem Item(Player& player, const std::string& id) {
        for (const UserItem& item : Load(player).Inventory)
            if (item.Id == id) return item;
        return {};
    }

    /// Whether the room service lets the player in.
    bool JoinRoom(Player& player, const std::string& roomId, const std::string& ticket) {
        // Nothing else pumps the room client, so the loop feeds it until the phase changes. A
        // refused join leaves the phase as well, and shows as no current room.
        const auto waitOut = [&](net::Phase phase) {
            for (; player.Room.GetPhase() == phase; std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
                player.Room.Receive();
                player.Room.Flush();
            }
        };
        player.Room.Connect({.Port = Host.Port()});
        waitOut(net::Phase::Connecting);
        player.Room.JoinOrCreateRoom(roomId, {.MaxPlayers = 20, .Ticket = ticket});
        waitOut(net::Phase::Joining);
        return player.Room.CurrentRoom() != nullptr;
    }

    // The order of these members matters: signing in needs the host and the list, and the players
    // must be destroyed before the host. A std::list keeps the references Ann and Bob valid when a
    // test signs in more players.
    TestHost Host{{"rules.start.coins=100000", "rules.start.crystals=1000"}};
    std::list<Player> Players;
    Player& Ann = SignIn();
    Player& Bob = SignIn();
};

TEST_F(EndpointTest, Player) {
    EXPECT_TRUE(Ask(Ann, &Client::SetName, "Ана & 世界+1"));
    EXPECT_EQ(Load(Ann).Name, "Ана & 世界+1");
    EXPECT_GT(ParseDateTime(Ask(Ann, &Client::UserState)["seasonEnd"].get<std::string>()), Host.Now());
    EXPECT_GT(Ask(Ann, &Client::MobileVersionGet), 0);
    Received<std::string> products;
    Do(Ann.GET("mobile/products", "", products));
    const nlohmann::json packs = ParseJson(*products);
    ASSERT_TRUE(packs.is_array() && !packs.empty());
    EXPECT_TRUE(packs.at(0).contains("Currency"));
    EXPECT_TRUE(Ask(Ann, &Client::NotificationsClear));
    const int questId = Load(Ann).DailyQuests.Items.at(0).Id;
    EXPECT_TRUE(Ask(Ann, &Client::DailyChange, questId));
    EXPECT_EQ(Load(Ann).DailyQuests.GetById(questId).State, DailyQuestState::Rejected);
    const int coins = Load(Ann).Money1;
    const Reward reward = Ask(Ann, &Client::MobileAdReward, AdRewards::R1);
    EXPECT_GT(reward.Money1, 0);
    EXPECT_EQ(Load(Ann).Money1, coins + reward.Money1);
    EXPECT_THAT(Attempt(Ann.MobileAdReward(AdRewards::R1)), HasSubstr("already"));

    // MapPlayed is called without a callback, so the host's answer is read from the log.
    IsLogging = true;
    Do(Ann.MapPlayed("harbour"));
    EXPECT_THAT(Logged, HasSubstr(R"("Code":"OK")"));
}

TEST_F(EndpointTest, OnlyASessionThatIsKeptAliveLasts) {
    Player& idle = SignIn();
    Do(Bob.SessionExtend());
    // Three steps of 6 minutes make 18. Ann calls in at each step and Bob extended his session
    // once at the start; the third player does neither and loses the token.
    for (int step = 0; step < 3; ++step) {
        Host.Advance(std::chrono::minutes(6));
        Do(Ann.Online());
    }
    EXPECT_EQ(Load(Ann).Id, Ann.Id);
    EXPECT_EQ(Load(Bob).Id, Bob.Id);
    EXPECT_THAT(Attempt(idle.UserGet({})), HasSubstr("Token not found"));
}

TEST_F(EndpointTest, AHostThatIsGoneIsALostConnectionAndARestartASignInAgain) {
    const std::string annsId = Ann.Id;
    Host.Stop();
    // With the host stopped, ClanLeave answers false without an error, while BuyItem ends with
    // one. Both report a lost connection, and the exchange empties Reactions for the check in the
    // destructor.
    EXPECT_FALSE(Ask(Ann, &Client::ClanLeave));
    EXPECT_NE(Attempt(Ann.BuyItem("pi_2", 1, [](const std::vector<int>&) { FAIL(); })), "");
    EXPECT_EQ(std::exchange(Reactions, {}), "lost lost ");

    Host.Start();
    // The restart ends the session but keeps the player: the same id and device lead back to the
    // same account. A missing token must not count as a lost connection.
    EXPECT_THAT(Attempt(Ann.UserGet([](const User&) { FAIL(); })), HasSubstr("Token not found"));
    Do(Ann.Auth(Platform::DroidAnonym, annsId, "", "", {}, R"({"u":"device 1"})"));
    EXPECT_EQ(Load(Ann).Id, annsId);
}

TEST_F(EndpointTest, Items) {
    const int grenades = Item(Ann, "gr_1_1").Quantity;
    const std::vector<int> purse = Ask(Ann, &Client::BuyItem, "pack_grenade_1", 2);
    EXPECT_THAT(purse, ElementsAre(Load(Ann).Money1, Load(Ann).Money2));
    const int bought = Item(Ann, "gr_1_1").Quantity;
    EXPECT_GT(bought, grenades);
    Do(Ann.ItemSpend("gr_1_1", 1));
    Do(Ann.ItemSetSlot("gr_1_1", ItemSlot::None));
    EXPECT_EQ(Item(Ann, "gr_1_1").Quantity, bought - 1);
    EXPECT_EQ(Item(Ann, "gr_1_1").Slot, ItemSlot::None);

    const Chip chip{WeaponType::Pistol, ChipQuality::Epic, ChipTarget::Capacity};
    // The cost can be asked without signing in, and is taken before the upgrade so that the money
    // spent can be checked against it.
    Client anonymous(Host.ApiUrl());
    const std::vector<int> cost = Ask(anonymous, &Client::ChipUpdrageCostGet, chip, "pi_1");
    Do(Ann.ChipAdd(chip));
    EXPECT_TRUE(Ask(Ann, &Client::ChipUpdrageItem, chip, "pi_1"));
    EXPECT_THAT(Item(Ann, "pi_1").Chips, ElementsAre(chip));
    EXPECT_EQ(Load(Ann).Money1, purse[0] - cost.at(0));

    EXPECT_THAT(Ask(Ann, &Client::RouletteItemsGet).value(), testing::Not(IsEmpty()));
    EXPECT_NE(Ask(Ann, &Client::RouletteSpin).value().Type, RouletteItemType::None);
}

TEST_F(EndpointTest, Battle) {
    const std::string roomId = Ask(Ann, &Client::RoomGet, "harbour", BattleMode::Duel)["roomId"];
    // Bob names no map and must end up on Ann's, which brings the duel's count to 2.
    EXPECT_EQ(Ask(Bob, &Client::RoomGet, std::nullopt, BattleMode::Duel)["mapId"], "harbour");
    EXPECT_EQ(Ask(Ann, &Client::RoomsStateGet).value().State[BattleMode::Duel].PlayersCount, 2);

    Do(Ann.BattleStart(roomId));
    EXPECT_NE(Ask(Bob, &Client::BattleResult, roomId).State, BattleResult::ReadyState);
    // Ann's team has nothing and Bob's has a score of 300 and 3 victory points, so Bob wins and
    // gets the larger reward. Until this report his result is not ready.
    Do(Ann.BattleFinish({roomId, {.Users = {{Ann.Id}}}, {.Users = {{Bob.Id, 300, {.Kills = 3}}}, .VictoryPoints = 3}}));
    const BattleResult result = Ask(Bob, &Client::BattleResult, roomId);
    EXPECT_EQ(result.State, BattleResult::ReadyState);
    EXPECT_GT(result.BattleMoneyReward, Ask(Ann, &Client::BattleResult, roomId).BattleMoneyReward);
    EXPECT_TRUE(Ask(Bob, &Client::MobileAdRewardRequest).AllowBattleReward);
}

TEST_F(EndpointTest, OnlyASeatOpensARoomAndAFreedSeatCanBeTakenAtOnce) {
    const auto seat = [this](Player& player) {
        return Ask(player, &Client::RoomGet, "harbour", BattleMode::Duel)["roomId"].get<std::string>();
    };
    const std::string roomId = seat(Ann);
    EXPECT_TRUE(JoinRoom(Ann, roomId, Ann.RoomTicket));
    // Bob has no seat yet, so a made-up ticket is refused. Asking for a seat is what fills
    // RoomTicket, and with that the same room opens.
    EXPECT_FALSE(JoinRoom(Bob, roomId, "guessed"));
    EXPECT_EQ(seat(Bob), roomId);
    EXPECT_TRUE(JoinRoom(Bob, roomId, Bob.RoomTicket));

    // Ann gives up her seat through the API and not through her room client; that alone must free
    // the place and make Bob the master.
    Do(Ann.RoomLeave());
    Player& third = SignIn();
    EXPECT_EQ(seat(third), roomId);
    ASSERT_TRUE(JoinRoom(third, roomId, third.RoomTicket));
    EXPECT_EQ(third.Room.CurrentRoom()->MasterActor(), Bob.Room.LocalMember()->ActorNumber);
}

TEST_F(EndpointTest, Clans) {
    EXPECT_TRUE(Ask(Ann, &Client::ClansCheckName, "Owls & Co"));
    Do(Ann.ClanCreate({.Name = "Owls & Co"}));
    EXPECT_FALSE(Ask(Bob, &Client::ClansCheckName, "Owls & Co"));
    EXPECT_THAT(Ask(Bob, &Client::ClansSearch, "Gulls", false).Clans, IsEmpty());
    // This copy is taken before ClansExpand, so its MaxPlayers is the old limit to compare with.
    Clan clan = Ask(Bob, &Client::ClansSearch, "", true).Clans.at(0);
    const auto detail = [&] { return FromJsonTree<Clan>(Ask(Bob, &Client::ClanGetDetail, clan.Id)); };
    clan.Description = "Hoot";
    Do(Ann.ClanUpdate(clan));
    EXPECT_TRUE(Ask(Ann, &Client::ClansExpand));
    EXPECT_EQ(detail().Description, "Hoot");
    EXPECT_GT(detail().MaxPlayers, clan.MaxPlayers);

    // Runs twice: the first request is removed and the second accepted, so a player who was turned
    // down must be able to ask again. The old request is gone by then, hence at(0).
    const auto request = [&]() -> std::string {
        EXPECT_TRUE(Ask(Bob, &Client::ClanRequestJoin, clan.Id));
        EXPECT_THAT(Ask(Bob, &Client::ClanUserGetRequests), ElementsAre(Field(&UserRelation::ClanId, clan.Id)));
        return Ask(Ann, &Client::ClanGetRequests).at(0)["RelationId"];
    };
    EXPECT_TRUE(Ask(Ann, &Client::ClanRemoveRelation, request()));
    EXPECT_EQ(Ask(Ann, &Client::ClanAcceptRelation, request()), ClanAcceptResult::OK);
    EXPECT_TRUE(Ask(Ann, &Client::ClansKickUser, Bob.Id));
    EXPECT_TRUE(Ask(Ann, &Client::ClanInviteJoin, Bob.Id));
    const std::string invitation = Ask(Bob, &Client::ClanUserGetInvites)["relations"].at(0);
    EXPECT_EQ(Ask(Bob, &Client::ClanAcceptRelation, invitation), ClanAcceptResult::OK);
    EXPECT_THAT(detail().UserIds, ElementsAre(Ann.Id, Bob.Id));
    EXPECT_TRUE(Ask(Bob, &Client::ClanLeave));
    EXPECT_TRUE(Ask(Ann, &Client::ClanDelete, clan.Id));
    EXPECT_EQ(Load(Ann).ClanId, std::nullopt);
}

TEST_F(EndpointTest, Friends) {
    const auto onlyAnn = ElementsAre(Field(&UserInfoFriend::UserId, Ann.Id));
    EXPECT_THAT(Ask(Bob, &Client::FriendsSearch, Ann.Id), onlyAnn);
    Do(Ann.FriendCreateInvite(Bob.Id));
    EXPECT_THAT(Ask(Bob, &Client::FriendsPendingList), onlyAnn);
    EXPECT_TRUE(Ask(Bob, &Client::FriendPendingReject, Ann.Id));
    // A rejected invitation must not stand in the way of a new one.
    Do(Ann.FriendCreateInvite(Bob.Id));
    EXPECT_TRUE(Ask(Bob, &Client::FriendPendingAccept, Ann.Id));
    EXPECT_THAT(Ask(Bob, &Client::FriendsList), onlyAnn);
    EXPECT_EQ(Ask(Ann, &Client::FriendDetailedGet, Bob.Id)["isFriend"], true);
    // Friendship holds for both sides: Bob accepted, yet Ann sees it, and her removal empties his
    // list.
    EXPECT_TRUE(Ask(Ann, &Client::FriendRemove, Bob.Id));
    EXPECT_THAT(Ask(Bob, &Client::FriendsList), IsEmpty());

    IsLogging = true;
    // Left unescaped, the & would cut the contact short and start another parameter named token.
    Do(Ann.FriendCreateSocialInvite("contact", "a&token=b"));
    EXPECT_THAT(Logged, HasSubstr(R"("Code":"OK")"));
}

}  // namespace
}  // namespace tarnwick
