/*
 * Checks that a request sent again under the same id is answered from memory instead of being done
 * twice. A table lists the endpoints that change an account, each with a function that sets up a
 * scene and returns one request. The parameterized test sends that request twice and compares the
 * replies and all that three players can see. The last two tests cover the limits: whose ids they
 * are, what makes one invalid, and how long an answer is remembered.
 */
#include "host/HostTest.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using namespace testing;

/// Ann owns the clan Gulls with Bob in it, Cat has asked to join it, and each of them has two chest keys for a chest
/// of coins.
class Copies : public HostTest {
public:
    // For the table of cases below.
    using HostTest::Ann;
    using HostTest::Bob;
    using HostTest::Cat;
    using HostTest::Found;
    using HostTest::Report;
    using HostTest::Seat;

    // The clan is already founded when this body runs, because ClanId is initialized before it.
    // Three places leave one for Cat, and the second chest key means that a copied spin would have
    // something to spend.
    Copies()
        : HostTest({"rules.start.coins=5000", "rules.clan.places=3", "rules.clan.max_places=13",
                    "rules.start.chest_keys=2", R"(rules.roulette=[{"weight": 1, "type": "Coin", "amount": 7}])"}) {
        Recruit(Ann, Bob);
        Cat.Get("clan/request_join", {{"clanId", ClanId}});
    }

    /// All that the three can see of themselves and of each other.
    nlohmann::json Snapshot() const {
        const auto requests = [this]() -> nlohmann::json {
            try {
                return Ann.Get("clan/get_requests");
            } catch (const Error& refusal) {
                // Ann may have no clan left to ask about, as after clan/delete. The refusal then
                // stands in the snapshot, so that both snapshots can still be compared.
                return refusal.what();
            }
        };
        nlohmann::json seen{requests(), Ann.Get("clan/search", {{"query", "Gulls"}})};
        // Other players are included because a change such as a kick or a friend request shows on
        // their side too.
        for (const ApiPlayer* player : {&Ann, &Bob, &Cat}) {
            for (const char* endpoint :
                 {"player/get", "clan/user_get_invites", "friend/list", "friend/pending", "battle/rooms_state"}) {
                seen.push_back(player->Get(endpoint));
            }
        }
        return seen;
    }

public:
    // Cat's request from the constructor is the first in the list, and it must still be open.
    std::string RequestOfCat() const { return Ann.Get("clan/get_requests")[0]["RelationId"]; }

    static void AskFriendship(const ApiPlayer& from, const ApiPlayer& to) {
        from.Get("friend/relation_create", {{"userId", to.Id}, {"type", "FriendRequest"}});
    }

    std::string ClanId = Found(Ann, "Gulls");
};

/// One request that changes an account, as the client sends it.
struct Request {
    // Points to a player of the running test's fixture, so a request must not outlive it.
    const ApiPlayer* Sender;
    ApiPlayer::Query Query;
    /// Makes it a POST.
    std::optional<std::string> Payload;
};

struct Case {
    // Also serves as the name of the test and as the key that is checked against the host's own
    // list.
    const char* Endpoint;
    /// Sets the scene up, and returns the request.
    std::function<Request(Copies&)> Prepare;
};

// Lets a failure print the endpoint rather than the raw bytes of the case.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.Endpoint;
}

class EveryChange : public Copies, public WithParamInterface<Case> {
public:
    // Leaves the payload empty, which makes the request a GET.
    static Request Of(const ApiPlayer& sender, ApiPlayer::Query query = {}) { return {&sender, std::move(query)}; }
    static Request Posted(const ApiPlayer& sender, std::string payload) { return {&sender, {}, std::move(payload)}; }
};

// Each of these would act again, or hear a refusal, if its copy were taken for a new request.
const Case kChanges[] = {
    {"player/name", [](Copies& t) { return EveryChange::Of(t.Ann, {{"name", "Annie"}}); }},
    {"player/map", [](Copies& t) { return EveryChange::Of(t.Ann, {{"mapId", "citadel"}}); }},
    {"player/daily_change", [](Copies& t) { return EveryChange::Of(t.Ann, {{"rejectedId", "2"}}); }},
    {"player/notifications_clear",
     [](Copies& t) {
         t.Ann.Get("clan/kick", {{"userId", t.Bob.Id}});
         // Only notifications that have been sent can be cleared, so Bob must load the news of the
         // kick first.
         t.Bob.Load();
         return EveryChange::Of(t.Bob);
     }},
    {"items/buy", [](Copies& t) { return EveryChange::Of(t.Ann, {{"itemId", "pack_grenade_1"}, {"amount", "1"}}); }},
    {"items/slot",
     [](Copies& t) {
         // Only an owned item can be put into a slot.
         t.Ann.Get("items/buy", {{"itemId", "sh_1"}, {"amount", "1"}});
         return EveryChange::Of(t.Ann, {{"itemId", "sh_1"}, {"slot", "3"}});
     }},
    {"items/spend", [](Copies& t) { return EveryChange::Of(t.Ann, {{"itemId", "gr_1_1"}, {"amount", "1"}}); }},
    {"items/chip_upgrade",
     [](Copies& t) {
         // The chip that the account starts with. It is used up by the fitting, so a second
         // attempt would not find it.
         const std::string chip = t.Ann.Load().Chips.at(0).SerializeToString();
         return EveryChange::Of(t.Ann, {{"chipStr", chip}, {"itemId", "av_1"}});
     }},
    {"items/roulette_spin", [](Copies& t) { return EveryChange::Of(t.Ann); }},
    {"service/chip_add", [](Copies& t) { return EveryChange::Of(t.Ann, {{"chipStr", "5_0_1"}}); }},
    {"battle/room_get", [](Copies& t) { return EveryChange::Of(t.Ann, {{"mode", "Team"}}); }},
    {"battle/room_leave",
     [](Copies& t) {
         Copies::Seat(t.Ann);
         return EveryChange::Of(t.Ann);
     }},
    {"battle/start",
     [](Copies& t) {
         const std::string roomId = Copies::Seat(t.Ann);
         // Bob takes the other side of the round before Ann starts it.
         Copies::Seat(t.Bob);
         return EveryChange::Of(t.Ann, {{"roomId", roomId}});
     }},
    {"battle/finish",
     [](Copies& t) {
         const std::string roomId = Copies::Seat(t.Ann);
         Copies::Seat(t.Bob);
         // The round has to be running before its result can be reported.
         t.Ann.Get("battle/start", {{"roomId", roomId}});
         return EveryChange::Posted(t.Ann, t.Report(roomId, 300));
     }},
    {"mobile/ad_reward", [](Copies& t) { return EveryChange::Posted(t.Ann, ApiPlayer::VideoPayload(AdRewards::R1)); }},
    {"clan/create", [](Copies& t) { return EveryChange::Posted(t.Cat, ToJson(Clan{.Name = "Terns"})); }},
    {"clan/update",
     [](Copies& t) {
         return EveryChange::Posted(t.Ann, ToJson(Clan{.Id = t.ClanId, .Name = "Gulls", .Description = "Loud"}));
     }},
    {"clan/delete", [](Copies& t) { return EveryChange::Of(t.Ann, {{"clanId", t.ClanId}}); }},
    {"clan/expand", [](Copies& t) { return EveryChange::Of(t.Ann); }},
    {"clan/leave", [](Copies& t) { return EveryChange::Of(t.Bob); }},
    {"clan/kick", [](Copies& t) { return EveryChange::Of(t.Ann, {{"userId", t.Bob.Id}}); }},
    {"clan/request_join",
     [](Copies& t) {
         // Bob already belongs to Gulls, so there must be a second clan for him to ask.
         const std::string terns = Copies::Found(t.Cat, "Terns");
         return EveryChange::Of(t.Bob, {{"clanId", terns}});
     }},
    {"clan/invite_join", [](Copies& t) { return EveryChange::Of(t.Bob, {{"userId", t.Cat.Id}}); }},
    {"clan/accept_relation", [](Copies& t) { return EveryChange::Of(t.Ann, {{"relationId", t.RequestOfCat()}}); }},
    {"clan/remove_relation", [](Copies& t) { return EveryChange::Of(t.Ann, {{"relationId", t.RequestOfCat()}}); }},
    {"friend/relation_create",
     [](Copies& t) { return EveryChange::Of(t.Ann, {{"userId", t.Cat.Id}, {"type", "FriendRequest"}}); }},
    {"friend/accept",
     [](Copies& t) {
         // There must be a pending request from Cat for Ann to accept.
         Copies::AskFriendship(t.Cat, t.Ann);
         return EveryChange::Of(t.Ann, {{"userId", t.Cat.Id}});
     }},
    {"friend/reject",
     [](Copies& t) {
         Copies::AskFriendship(t.Cat, t.Ann);
         return EveryChange::Of(t.Ann, {{"userId", t.Cat.Id}});
     }},
    {"friend/delete",
     [](Copies& t) {
         // Two requests that meet make a friendship, which is what there is to delete.
         Copies::AskFriendship(t.Cat, t.Ann);
         Copies::AskFriendship(t.Ann, t.Cat);
         return EveryChange::Of(t.Ann, {{"userId", t.Cat.Id}});
     }},
};

TEST(RequestIds, NameEveryEndpointThatChangesAnAccountOnce) {
    std::vector<std::string_view> named;
    for (const Case& change : kChanges) named.push_back(change.Endpoint);
    // Fails when the host's list gains an endpoint without a case here, and also when a case is
    // given twice, since the match is one to one.
    EXPECT_THAT(named, UnorderedElementsAreArray(RequestIds::Changes()));
}

TEST_P(EveryChange, ActsOnceAndAnswersACopyAsItAnsweredTheFirst) {
    const Request request = GetParam().Prepare(*this);
    // Both calls send the same id, endpoint, query and payload. The id can be the same in all
    // cases, because each test has a host of its own.
    const auto send = [&] { return request.Sender->Send("a1b2", GetParam().Endpoint, request.Query, request.Payload); };
    const std::string first = send();
    // The first request must succeed, or the scene is wrong and a repeated refusal would say
    // nothing about acting twice.
    ASSERT_TRUE(FromJson<ServerResponse>(first).IsOK()) << first;
    const nlohmann::json afterFirst = Snapshot();
    // The whole reply must be the same text, not just an equal outcome.
    EXPECT_EQ(send(), first);
    EXPECT_EQ(Snapshot(), afterFirst);
}

INSTANTIATE_TEST_SUITE_P(Host, EveryChange, ValuesIn(kChanges), [](const TestParamInfo<Case>& info) {
    std::string name = info.param.Endpoint;
    // Test names may hold only letters, digits and underscores, so clan/kick becomes clan_kick.
    // The cast is needed because isalnum is undefined for negative characters.
    std::ranges::replace_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

using RequestIdsOfOthers = Copies;

TEST_F(RequestIdsOfOthers, AreTheirOwnAndNoCopyOfAnother) {
    const ApiPlayer::Query pack{{"itemId", "pack_grenade_1"}, {"amount", "1"}};
    const int annsGrenades = ItemOf(Ann, "gr_1_1").Quantity, bobsGrenades = ItemOf(Bob, "gr_1_1").Quantity;
    const std::string annsReply = Ann.Send("same", "items/buy", pack);
    // Ids are kept apart by player, so Bob's request is done although Ann has just used the same
    // id.
    const std::string bobsReply = Bob.Send("same", "items/buy", pack);
    EXPECT_EQ(ItemOf(Ann, "gr_1_1").Quantity - annsGrenades, 15);
    EXPECT_EQ(ItemOf(Bob, "gr_1_1").Quantity - bobsGrenades, 15);
    EXPECT_THAT(bobsReply, HasSubstr("OK"));

    // The same id on another request of the same player is a mistake, and nothing is done.
    const User before = Ann.Load();
    // The same endpoint with another query is already a different request, and so is another
    // endpoint with the same query below.
    EXPECT_THAT(Ann.Send("same", "items/buy", {{"itemId", "gr_1_1"}, {"amount", "1"}}),
                HasSubstr("belongs to another request"));
    EXPECT_THAT(Ann.Send("same", "items/spend", {{"itemId", "gr_1_1"}, {"amount", "1"}}),
                HasSubstr("belongs to another request"));
    // An id of 65 characters is too long, and a slash is not allowed in one.
    EXPECT_THAT(Ann.Send(std::string(65, 'x'), "items/buy", pack), HasSubstr("id is malformed"));
    EXPECT_THAT(Ann.Send("a/b", "items/buy", pack), HasSubstr("id is malformed"));
    EXPECT_EQ(ToJson(Ann.Load()), ToJson(before));
    // The mistaken uses in between have not displaced the first answer.
    EXPECT_EQ(Ann.Send("same", "items/buy", pack), annsReply);

    // Without an id, or to a request that changes nothing, the host does what it always did.
    const std::string read = Ann.Send("read", "player/get", {});
    Ann.Get("items/buy", pack);
    Ann.Get("items/buy", pack);
    // Three packs of 15: the one with an id and the two without. The repeat above added nothing.
    EXPECT_EQ(ItemOf(Ann, "gr_1_1").Quantity - annsGrenades, 45);
    // Reading is never answered from memory, so the second reply shows the purchases made since
    // the first.
    EXPECT_NE(Ann.Send("read", "player/get", {}), read);
}

TEST_F(RequestIdsOfOthers, OutlastARestartAndARefusalButNotAnHourOrAHundredLaterOnes) {
    // A refusal is the first answer too: a copy hears it even when the player could now do it.
    const int grenades = ItemOf(Ann, "gr_1_1").Quantity;
    // Asks for three more than Ann has. The pack bought below adds 15, so by the time of the copy
    // she could afford to spend them.
    const ApiPlayer::Query spend{{"itemId", "gr_1_1"}, {"amount", std::to_string(grenades + 3)}};
    const std::string refused = Ann.Send("throw", "items/spend", spend);
    EXPECT_THAT(refused, HasSubstr("do not have that many"));
    Ann.Get("items/buy", {{"itemId", "pack_grenade_1"}, {"amount", "1"}});
    EXPECT_EQ(Ann.Send("throw", "items/spend", spend), refused);
    // The pack is there in full, so the copy spent nothing.
    EXPECT_EQ(ItemOf(Ann, "gr_1_1").Quantity, grenades + 15);

    // The first answer is as durable as what the request did.
    const std::string spun = Ann.Send("spin", "items/roulette_spin", {});
    Bob.Send("leave", "clan/leave", {});
    Host.Stop();
    Host.Start();
    // Moves no time, but signs everyone in again, since the restart ended their sessions.
    Wait(0s);
    EXPECT_EQ(Ann.Send("spin", "items/roulette_spin", {}), spun);
    // One of the two keys is gone, so the copy after the restart did not spin again.
    EXPECT_EQ(Ann.Load().ChestKeys, 1);

    // A hundred newer ids push out the id of the spin, which is then taken for a new request and
    // uses the last key.
    for (int i = 0; i < 100; ++i) Ann.Send(fmt::format("name{}", i), "player/name", {{"name", "Ann"}});
    EXPECT_THAT(Ann.Send("spin", "items/roulette_spin", {}), HasSubstr("OK"));
    EXPECT_EQ(Ann.Load().ChestKeys, 0);

    // Ann's hundred requests do not count against Bob, whose answer is still remembered.
    EXPECT_THAT(Bob.Send("leave", "clan/leave", {}), HasSubstr("OK"));
    Wait(1h + 1s);
    // After more than an hour the answer is forgotten, so the request is tried afresh and finds
    // Bob without a clan.
    EXPECT_THAT(Bob.Send("leave", "clan/leave", {}), HasSubstr("not in a clan"));
}

}  // namespace
}  // namespace tarnwick
