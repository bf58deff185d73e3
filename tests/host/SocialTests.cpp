/*
 * Tests what players do to each other, as members of clans and as friends. One player acts through
 * the API, and the test then looks at the accounts, lists and notifications of the others. Small
 * matchers compare the returned records field by field. The clan tests also follow medals into
 * chests and through the weekly season, using the fixture's rewards and the host's movable clock.
 */
#include "host/HostTest.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using enum UserNotificationType;
using Clans = HostTest;
using Friends = HostTest;

// The load has to come first, because a clear removes only what has already been sent to the
// player.
std::vector<UserNotification> TakeNotifications(const ApiPlayer& player) {
    auto notifications = player.Load().Notifications;
    player.Get("player/notifications_clear");
    return notifications;
}

auto Says(UserNotificationType type, const std::string& clanName) {
    // Matches the fields by position, so it has to follow the order and number of fields in
    // UserNotification.
    return FieldsAre(type, _, clanName, _);
}

std::vector<UserInfoFriend> Rows(const ApiPlayer& player, const std::string& endpoint, const std::string& query = {}) {
    return FromJsonTree<std::vector<UserInfoFriend>>(player.Get(endpoint, {{"query", query}}));
}

auto Is(const ApiPlayer& player, UserRelationType relation) {
    // Any name will do. The fixed values are those that the players in these tests show in a list.
    return FieldsAre(player.Id, _, "skin_vesko", 1, relation, true);
}

ClanSearchResult Search(const ApiPlayer& player, const std::string& query, const std::string& topMode = "False") {
    return FromJsonTree<ClanSearchResult>(player.Get("clan/search", {{"query", query}, {"topMode", topMode}}));
}

// Checks the order of the keys in the JSON text, so it needs the raw answers and a parser that
// keeps the order. The usual JSON type would sort the keys and hide a difference.
TEST_F(Clans, TravelWithTheirMembersInTheOrderOfTheirTables) {
    using Ordered = nlohmann::ordered_json;
    const auto data = [](const std::string& url) {
        net::WebRequest request(url);
        return Ordered::parse(FromJson<ServerResponse>(Await(request)).Data);
    };
    const auto inTableOrder = []<class T>(const Ordered& tree, const T&) {
        // Reads the tree into the record type and writes it out again. The texts are equal only if
        // the record knows every key and writes them in the same order. The second parameter
        // merely tells the type.
        return tree.dump() == ToJson(FromJson<T>(tree.dump()));
    };
    const Ordered signIn =
        data(Host.ApiUrl() + "player/auth?platform=3&payload=%7B%22u%22%3A%22device%20of%20Cat%22%7D");
    EXPECT_EQ(signIn.begin().key(), "User");
    EXPECT_TRUE(inTableOrder(signIn["User"], User()));

    const std::string clanId = Found(Ann, "Owls");
    Invite(Ann, Cat);
    Ordered detail = data(Ann.Url("clan/get_detail", {{"clanId", clanId}}));
    EXPECT_EQ(detail["Users"].at(0).begin().key(), "Id");
    // The members are sent along with the clan but are not part of the Clan record, so they would
    // spoil the comparison.
    detail.erase("Users");
    EXPECT_TRUE(inTableOrder(detail, Clan()));
    EXPECT_TRUE(inTableOrder(data(Cat.Url("clan/user_get_invites"))["clans"], std::vector<Clan>()));
}

TEST_F(Clans, AreFoundByIdOrByNameInAnyLetterCase) {
    const std::string id = Found(Ann, "Северный Wind");
    Found(Bob, "100%_sure");
    // Founding a clan costs 50 of the 1000 coins.
    EXPECT_EQ(Ann.Load().Money1, 950);
    // The id must match as well as a part of the name, in capitals of another alphabet or with a
    // leading space.
    for (const std::string& query : {id, std::string("СЕВЕР"), std::string(" wind")}) {
        EXPECT_THAT(Search(Cat, query).Clans, ElementsAre(Field(&Clan::Id, id))) << query;
    }
    // A percent sign is a wildcard in SQL patterns. Here it must find only the clan that has one
    // in its name.
    EXPECT_THAT(Search(Cat, "%").Clans, SizeIs(1));
    EXPECT_THAT(Search(Cat, "").Clans, SizeIs(2));

    EXPECT_EQ(Cat.Get("clan/check_name", {{"name", "северный wind"}}), false);
    // The name counts as free for Ann, because it is her own clan that holds it.
    EXPECT_EQ(Ann.Get("clan/check_name", {{"name", "северный wind"}}), true);
    EXPECT_EQ(Cat.Get("clan/check_name", {{"name", "South"}}), true);
    EXPECT_REFUSED(Found(Cat, "северный WIND"), "already taken");
}

TEST_F(Clans, TheOwnerAnswersRequestsAsFarAsThereArePlaces) {
    const std::string id = Found(Ann, "Gulls");
    Bob.Get("clan/request_join", {{"clanId", id}});
    Cat.Get("clan/request_join", {{"clanId", id}});
    // Asking twice leaves one request, so the owner sees two in all.
    Cat.Get("clan/request_join", {{"clanId", id}});
    EXPECT_EQ(Cat.Get("clan/user_get_requests").at(0)["ClanId"], id);
    const auto requests = Ann.Get("clan/get_requests");
    ASSERT_THAT(requests, SizeIs(2));
    const auto answer = [&](const char* endpoint, int index) {
        // Uses the list as it was before any answer, so the indices stay valid while requests
        // disappear.
        return Ann.Get(endpoint, {{"relationId", requests[index]["RelationId"]}});
    };

    EXPECT_EQ(answer("clan/accept_relation", 0), ClanAcceptResult::OK);
    // The clan has two places, taken by Ann and Bob. The request stays open after this answer
    // until it is removed.
    EXPECT_EQ(answer("clan/accept_relation", 1), ClanAcceptResult::Full);
    answer("clan/remove_relation", 1);
    EXPECT_THAT(Ann.Get("clan/get_requests"), IsEmpty());
    EXPECT_THAT(TakeNotifications(Cat), ElementsAre(Says(ClanDecline, "Gulls")));

    EXPECT_REFUSED(Invite(Ann, Cat), "full");
    Ann.Get("clan/expand");
    // The expansion costs 50 of the 60 crystals.
    EXPECT_EQ(Ann.Load().Money2, 10);
    EXPECT_REFUSED(Ann.Get("clan/expand"), "any larger");
    // Bob does not own the clan, yet he may invite.
    Recruit(Bob, Cat);
    EXPECT_THAT(ClanOf(id).UserIds, ElementsAre(Ann.Id, Bob.Id, Cat.Id));
}

TEST_F(Clans, ANotificationThatWasNeverSentOutlastsAClear) {
    Bob.Get("clan/request_join", {{"clanId", Found(Ann, "Gulls")}});
    Ann.Get("clan/accept_relation", {{"relationId", Ann.Get("clan/get_requests")[0]["RelationId"]}});
    EXPECT_THAT(Bob.Load().Notifications, ElementsAre(Says(ClanAccept, "Gulls")));
    Ann.Get("clan/kick", {{"userId", Bob.Id}});
    // Clears only the acceptance, which the load above delivered. The news of the kick came later
    // and must survive until Bob has seen it.
    Bob.Get("player/notifications_clear");
    EXPECT_THAT(TakeNotifications(Bob), ElementsAre(Says(ClanKick, "Gulls")));
    EXPECT_THAT(Bob.Load().Notifications, IsEmpty());
    EXPECT_EQ(Bob.Load().ClanId, std::nullopt);
}

TEST_F(Clans, NeverLackAnOwnerAndLeaveNothingBehind) {
    const std::string gulls = Found(Ann, "Gulls");
    const std::string terns = Found(Cat, "Terns");
    Recruit(Ann, Bob);
    // Ann joins another clan while she owns one. She leaves Gulls by this, and Bob, the only
    // member left, becomes its owner.
    Recruit(Cat, Ann);
    EXPECT_EQ(ClanOf(gulls).OwnerId, Bob.Id);
    EXPECT_EQ(Ann.Load().ClanId, terns);

    Invite(Bob, Cat);
    EXPECT_EQ(Cat.Get("player/state")["clanInvites"], 1);
    // The last member leaves, which ends the clan and withdraws its open invitation to Cat.
    Bob.Get("clan/leave");
    EXPECT_REFUSED(ClanOf(gulls), "no such clan");
    EXPECT_THAT(Cat.Get("clan/user_get_invites")["clans"], IsEmpty());

    Cat.Get("clan/delete", {{"clanId", terns}});
    EXPECT_EQ(Ann.Load().ClanId, std::nullopt);
    EXPECT_THAT(TakeNotifications(Ann), ElementsAre(Says(ClanKick, "Terns")));
    // Works only if the name of the deleted clan is free again.
    Found(Bob, "Terns");
}

TEST_F(Clans, MedalsFillChestsForEveryMember) {
    const std::string id = Found(Ann, "Gulls");
    Recruit(Ann, Cat);
    // Each round brings 1 + 5 + 50 * 2 = 106 medals, so three bring 318.
    for (int round = 0; round < 3; ++round) EXPECT_EQ(ResultOf(Ann, PlayRound(5000)).MedalsChange, 106);
    EXPECT_EQ(Bob.Load().Medals, 0) << "he has no clan";

    const Clan clan = ClanOf(id);
    EXPECT_EQ(clan.TotalMedals, 318);
    // The first chest takes 100 medals and the second 175, which leaves 43.
    EXPECT_EQ(clan.Medals, 318 - 100 - 175);
    EXPECT_EQ(clan.ChestsInSeason, 2);
    EXPECT_EQ(Cat.Get("clan/get_detail", {{"clanId", id}})["Users"][0]["Medals"], 318);
    // Both chests come in one notification with their sum, twice 200 coins and 2 crystals. Cat
    // gets it without having played.
    EXPECT_THAT(TakeNotifications(Cat), ElementsAre(FieldsAre(ChestReward, 2, _, ElementsAre(400, 4))));
    // The video adds 50 percent to the 400 coins of the chests.
    EXPECT_EQ(Cat.WatchVideo(AdRewards::Chest)["Money1"], 200);
    EXPECT_EQ(Cat.Load().Money1, 1000 + 400 + 200);
}

TEST_F(Clans, MondayPaysTheBestClanOnceAndStartsAfresh) {
    const auto seasonEnd = [&] { return ParseDateTime(Ann.Get("player/state")["seasonEnd"].get<std::string>()); };
    // Starts exactly on a season's boundary, so the new season must have its full seven days
    // ahead.
    Wait(seasonEnd() - Host.Now());
    const DateTime end = seasonEnd();
    EXPECT_EQ(end, Host.Now() + 7 * 24h);
    EXPECT_EQ(std::chrono::weekday(std::chrono::floor<std::chrono::days>(end)), std::chrono::Monday);

    const std::string terns = Found(Bob, "Terns");
    const std::string gulls = Found(Ann, "Gulls");
    Recruit(Ann, Cat);
    PlayRound(5000);
    Wait(end - 1s - Host.Now());
    EXPECT_THAT(Search(Bob, "", "True").Clans, ElementsAre(Field(&Clan::Id, gulls), Field(&Clan::Id, terns)));
    // Empties the list, so that only the season's payment can appear in it later.
    TakeNotifications(Cat);
    const int crystals = Cat.Load().Money2;

    Host.Stop();
    // Three weeks pass while the host is down, so several seasons have ended when it comes back.
    Host.Advance(3 * 7 * 24h);
    Host.Start();
    Wait(1h);
    // The last wait began one second before the end, so three weeks and an hour later the fourth
    // following Monday is next.
    EXPECT_EQ(seasonEnd(), end + 4 * 7 * 24h);
    // The best clan is paid for its one season with medals and not for the empty weeks after it.
    // Only one prize is set, so Bob's clan in second place gets nothing.
    EXPECT_THAT(TakeNotifications(Cat), ElementsAre(FieldsAre(Crystal, 30, _, _)));
    EXPECT_EQ(Cat.Load().Money2, crystals + 30);
    EXPECT_THAT(TakeNotifications(Bob), IsEmpty());
    const Clan clan = ClanOf(gulls);
    EXPECT_THAT((std::array{clan.Medals, clan.TotalMedals, clan.ChestsInSeason}), Each(0));
}

TEST_F(Clans, TheOwnClanFollowsATopListThatItIsNotIn) {
    for (int i = 0; i < 20; ++i) Found(NewPlayer(fmt::format("device {}", i)), fmt::format("Clan {}", i));
    const std::string id = Found(Ann, "Late");
    const ClanSearchResult top = Search(Ann, "", "True");
    // The top list holds 20 clans, and the player's own is added after them at index 20.
    EXPECT_TRUE(top.IsOwnOutside);
    EXPECT_EQ(top.Clans.at(20).Id, id);

    // Even a win without scores brings 6 medals, enough to pass clans that have none. The own clan
    // is then in the list and is not added again.
    PlayRound(0);
    EXPECT_THAT(Search(Ann, "", "True"), FieldsAre(SizeIs(20), false));
}

TEST_F(Friends, AskAcceptRejectAndPart) {
    const auto ask = [](const ApiPlayer& from, const ApiPlayer& to) {
        from.Get("friend/relation_create", {{"userId", to.Id}, {"type", "FriendRequest"}});
    };
    Bob.Get("player/name", {{"name", "Борис"}});
    EXPECT_THAT(Rows(Ann, "friend/search", "бор"), ElementsAre(Is(Bob, UserRelationType::None)));
    ask(Ann, Bob);
    ask(Cat, Bob);
    // While a request is open, the one who asked sees it in the search as well.
    EXPECT_THAT(Rows(Ann, "friend/search", Bob.Id), ElementsAre(Is(Bob, UserRelationType::FriendRequest)));
    EXPECT_EQ(Bob.Get("player/state")["friendsPending"], 2);

    Bob.Get("friend/reject", {{"userId", Cat.Id}});
    EXPECT_THAT(Rows(Bob, "friend/pending"), ElementsAre(Is(Ann, UserRelationType::FriendRequest)));
    // Ann's request is still open, so asking back makes them friends without an accept.
    ask(Bob, Ann);
    EXPECT_THAT(Rows(Ann, "friend/list"), ElementsAre(Is(Bob, UserRelationType::Friend))) << "both have asked";
    // An empty search offers neither Ann herself nor her friend Bob.
    EXPECT_THAT(Rows(Ann, "friend/search"), ElementsAre(Is(Cat, UserRelationType::None)));

    Bob.Get("items/buy", {{"itemId", "armor_1"}, {"amount", "1"}});
    Bob.Get("items/slot", {{"itemId", "armor_1"}, {"slot", "10"}});
    const std::string clanId = Found(Bob, "Gulls");
    EXPECT_EQ(Ann.Get("friend/get", {{"userId", Bob.Id}}),
              (nlohmann::json{{"id", Bob.Id},
                              {"name", "Борис"},
                              {"level", 1},
                              {"inventory", {{"armor", "armor_1"}, {"weapon", "av_1"}, {"skin", "skin_vesko"}}},
                              {"clanId", clanId},
                              {"isFriend", true},
                              {"canBeFriend", false}}));

    Bob.Get("friend/delete", {{"userId", Ann.Id}});
    EXPECT_THAT(Rows(Ann, "friend/list"), IsEmpty());
    // Ending the friendship from Bob's side ends it for Ann too, and either may ask again.
    EXPECT_EQ(Ann.Get("friend/get", {{"userId", Bob.Id}})["canBeFriend"], true);
}

}  // namespace
}  // namespace tarnwick
