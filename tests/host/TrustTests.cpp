#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <list>

#include "host/HostTest.h"
#include "host/RemoteLog.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using namespace testing;

/// Ann owns a private clan, Bob is in it, and Cat has asked to join and has been invited.
class Hostile : public HostTest {
protected:
    Hostile()
        : HostTest({"rules.clan.places=3", "rules.clan.max_places=8", "rules.start.crystals=49",
                    "rules.start.chest_keys=0"}) {
        Recruit(Ann, Bob);
        Invitation = Invite(Ann, Cat);
        Cat.Get("clan/request_join", {{"clanId", ClanId}});
        Request = Ann.Get("clan/get_requests")[0]["RelationId"];
    }

    /// All that the three can see of themselves and of each other.
    nlohmann::json Snapshot() const {
        nlohmann::json seen{Ann.Get("clan/get_requests"), Ann.Get("clan/search")};
        for (const ApiPlayer* player : {&Ann, &Bob, &Cat}) {
            for (const char* endpoint :
                 {"player/get", "clan/user_get_invites", "friend/list", "friend/pending", "battle/rooms_state"}) {
                seen.push_back(player->Get(endpoint));
            }
        }
        return seen;
    }

    std::string Fetch(const std::string& path, const std::optional<std::string>& body = std::nullopt) const {
        net::WebRequest request(Host.ResourcesUrl() + path, {}, body);
        const std::string& text = Await(request);
        return fmt::format("{} {}", request.Status(), text);
    }

    std::string ClanId = Found(Ann, "Gulls", ClanPrivacyType::Private);
    std::string Invitation;
    std::string Request;
};

TEST_F(Hostile, QueriesAreRefusedAndChangeNothing) {
    struct Case {
        const ApiPlayer& Sender;
        const char* Endpoint;
        ApiPlayer::Query Query;
        const char* Refusal;
    };
    ApiPlayer forger = Ann;
    forger.Token = Ann.Id;
    const auto buy = [](const char* item, const char* amount) {
        return ApiPlayer::Query{{"itemId", item}, {"amount", amount}};
    };
    const Case cases[] = {
        {forger, "player/get", {}, "Token not found"},
        {Ann, "player/auth", {{"platform", "3"}, {"userId", Bob.Id}}, "no device identifier"},
        {Ann, "player/auth", {{"platform", "3"}, {"payload", R"({"u": ""})"}}, "no device identifier"},
        {Ann, "player/name", {{"name", "\xC3\x28 broken"}}, "cannot be shown"},
        {Ann, "player/name", {{"name", "\xED\xA0\x80"}}, "cannot be shown"},
        {Ann, "player/name", {{"name", std::string("a\0b", 3)}}, "cannot be shown"},
        {Ann, "player/name", {{"name", "  "}}, "1 to 20 characters"},
        {Ann, "player/name", {{"name", "x'; DROP TABLE players; --"}}, "1 to 20 characters"},
        {Ann, "player/daily_change", {{"rejectedId", "4"}}, "cannot be changed"},
        {Ann, "player/map", {{"mapId", "../harbour"}}, "no such map"},
        {Ann, "player/delete", {}, "no such endpoint"},

        {Ann, "items/buy", buy("gr_1_1", "-1"), "amount must be"},
        {Ann, "items/buy", buy("gr_1_1", "0"), "amount must be"},
        {Ann, "items/buy", buy("gr_1_1", "47721859"), "amount must be"},  // Its price wraps to 14 in 32 bits.
        {Ann, "items/buy", buy("gr_1_1", "99999999999999999999"), "whole number"},
        {Ann, "items/buy", buy("gr_1_1", "100"), "Not enough coins"},
        {Ann, "items/buy", buy("skin_marla", "2"), "that many"},
        {Ann, "items/buy", buy("pi_1", "1"), "already own"},
        {Ann, "items/buy", buy("pi_2", "1"), "level is too low"},
        {Ann, "items/buy", buy("' OR 1=1 --", "1"), "no such item"},
        {Ann, "items/spend", buy("gr_1_1", "-5"), "amount must be"},
        {Ann, "items/spend", buy("gr_1_1", "9999"), "that many"},
        {Ann, "items/spend", buy("pi_1", "1"), "cannot be used up"},
        {Ann, "items/slot", {{"itemId", "sh_1"}, {"slot", "3"}}, "do not own"},
        {Ann, "items/slot", {{"itemId", "av_1"}, {"slot", "2"}}, "does not go into"},
        {Ann, "items/slot", {{"itemId", "av_1"}, {"slot", "4"}}, "no such slot"},
        {Ann, "items/chip_upgrade", {{"chipStr", "5_0_0"}, {"itemId", "pi_1"}}, "does not fit"},
        {Ann, "items/chip_upgrade", {{"chipStr", "5_0_0"}, {"itemId", "av_2"}}, "do not own"},
        {Ann, "items/chip_upgrade", {{"chipStr", "5_3_0"}, {"itemId", "av_1"}}, "do not have this chip"},
        {Ann, "items/chip_upgrade", {{"chipStr", "5_9_0"}, {"itemId", "av_1"}}, "no such chip"},
        {Ann, "items/chip_cost", {{"chipStr", "five"}, {"itemId", "av_1"}}, "no such chip"},
        {Ann, "items/roulette_spin", {}, "no chest key"},

        {Ann, "battle/room_get", {{"mode", "Survival"}}, "cannot be played"},
        {Ann, "battle/room_get", {{"mode", "Duel"}, {"mapId", "citadel"}}, "on this map"},
        {Ann, "battle/start", {{"roomId", ""}}, "not in this room"},
        {Ann, "battle/finish", {}, "takes a POST"},

        {Bob, "clan/delete", {{"clanId", ClanId}}, "owner"},
        {Cat, "clan/delete", {{"clanId", ClanId}}, "not in a clan"},
        {Bob, "clan/kick", {{"userId", Ann.Id}}, "owner"},
        {Ann, "clan/kick", {{"userId", Cat.Id}}, "not in your clan"},
        {Bob, "clan/expand", {}, "owner"},
        {Ann, "clan/expand", {}, "Not enough crystals"},
        {Bob, "clan/get_requests", {}, "owner"},
        {Bob, "clan/invite_join", {{"userId", Cat.Id}}, "owner"},
        {Ann, "clan/accept_relation", {{"relationId", Invitation}}, "for you"},
        {Bob, "clan/remove_relation", {{"relationId", Invitation}}, "for you"},
        {Cat, "clan/accept_relation", {{"relationId", Request}}, "for you"},
        {Bob, "clan/accept_relation", {{"relationId", Request}}, "for you"},
        {Cat, "clan/get_detail", {{"clanId", "' OR ''='"}}, "no such clan"},
        {Cat, "clan/search", {{"query", "\xFF"}}, "cannot be shown"},

        {Cat, "friend/accept", {{"userId", Ann.Id}}, "has not asked"},
        {Cat, "friend/relation_create", {{"userId", Ann.Id}, {"type", "Friend"}}, "cannot be asked for"},
        {Cat, "friend/relation_create", {{"userId", Cat.Id}, {"type", "FriendRequest"}}, "yourself"},
        {Cat, "friend/search", {{"query", std::string(20'000, 'a')}}, "too large"},
    };
    const nlohmann::json before = Snapshot();
    for (const Case& sent : cases) {
        SCOPED_TRACE(sent.Sender.Url(sent.Endpoint, sent.Query).substr(0, 200));
        EXPECT_REFUSED(sent.Sender.Get(sent.Endpoint, sent.Query), sent.Refusal);
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Hostile, BodiesAreRefusedAndChangeNothing) {
    const ApiPlayer rival = NewPlayer("a rival's device");
    Found(rival, "Terns");
    const nlohmann::json before = Snapshot();
    const std::string takeover = ToJson(Clan{.Id = ClanId, .Name = "Mine"});
    EXPECT_REFUSED(Bob.Post("clan/update", takeover), "owner");
    EXPECT_REFUSED(rival.Post("clan/update", takeover), "not your clan");
    EXPECT_REFUSED(Bob.Post("clan/create", takeover), "already in a clan");
    EXPECT_REFUSED(Cat.Post("clan/create", R"({"Name": "Mine", "IconIndex": -1})"), "no such icon");
    EXPECT_REFUSED(Cat.Post("clan/create", R"({"Name": "Mine", "PrivacyType": 7})"), "no such type");
    EXPECT_REFUSED(Cat.Post("clan/create", R"({"Name": "Mi\nne"})"), "cannot be shown");
    EXPECT_REFUSED(Cat.Post("clan/create", R"({"Name": ["Mine"]})"), "malformed");
    EXPECT_REFUSED(Cat.Post("clan/create", std::string(30'000, '[')), "malformed");
    EXPECT_REFUSED(Cat.Post("clan/create", std::string(5'000'000, ' ')), "too large");
    EXPECT_REFUSED(Cat.Post("mobile/ad_reward", R"({"rewardType": 0})"), "deciphered");
    EXPECT_THAT(Fetch("server/api/clan/create", "{\"Id\": \"\xFF\"}"),
                AllOf(StartsWith("200"), HasSubstr("malformed")));
    EXPECT_THAT(Fetch("server/api/player/get?token=%zz"), AllOf(StartsWith("200"), HasSubstr("malformed")));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Hostile, ARefusalUndoesWhatTheRequestHadStored) {
    Cat.Get("items/buy", {{"itemId", "gr_1_1"}, {"amount", "11"}});
    EXPECT_REFUSED(Found(Cat, "Paupers"), "Not enough coins");
    EXPECT_EQ(Cat.Get("clan/check_name", {{"name", "Paupers"}}), true);
    EXPECT_THAT(Cat.Get("clan/search")["Clans"], SizeIs(1));
}

TEST_F(Hostile, APostedClanBringsOnlyItsNameMottoIconAndPrivacy) {
    Clan expected = ClanOf(ClanId);
    expected.Name = "x');DROP TABLE clans";
    expected.Description = "' OR 1=1; --";
    expected.IconIndex = 11;
    expected.PrivacyType = ClanPrivacyType::Public;
    Clan posted = expected;
    posted.MaxPlayers = posted.Medals = posted.TotalMedals = posted.ChestsInSeason = 999;
    posted.UserIds = {posted.OwnerId = Cat.Id};
    Ann.Post("clan/update", ToJson(posted));
    EXPECT_EQ(ToJson(ClanOf(ClanId)), ToJson(expected));
}

TEST_F(Hostile, OnePurchaseSentFiftyTimesAtOnceIsMadeOnce) {
    const int grenades = ItemOf(Cat, "gr_1_1").Quantity;
    std::list<net::WebRequest> requests;
    for (int i = 0; i < 50; ++i) requests.emplace_back(Cat.Url("items/buy", {{"itemId", "gr_1_1"}, {"amount", "10"}}));
    std::map<std::string, int> errors;
    for (net::WebRequest& request : requests) ++errors[FromJson<ServerResponse>(Await(request)).Error];
    EXPECT_THAT(errors, ElementsAre(Pair("", 1), Pair("Not enough coins", 49)));
    EXPECT_EQ(Cat.Load().Money1, 100);
    EXPECT_EQ(ItemOf(Cat, "gr_1_1").Quantity, grenades + 30);
}

TEST_F(Hostile, AReportCountsOncePerRoundFromAndForTheRoomsMembers) {
    const std::string room = Seat(Ann);
    Seat(Bob);
    Seat(Cat, "Duel");
    const nlohmann::json before = Snapshot();
    EXPECT_REFUSED(Ann.Post("battle/finish", Report(room, 100)), "no round");
    EXPECT_REFUSED(Cat.Get("battle/start", {{"roomId", room}}), "not in this room");
    Ann.Get("battle/start", {{"roomId", room}});
    EXPECT_REFUSED(Cat.Post("battle/finish", Report(room, 100)), "not in this room");
    EXPECT_REFUSED(Ann.Post("battle/finish", ToJson(BattleFinishModel{room, {.Users = {{Cat.Id}}}})), "no member");
    EXPECT_EQ(Snapshot(), before);

    const BattleFinishModel::User boast{Bob.Id, INT_MAX, {.Kills = INT_MIN}};
    const std::string forged = ToJson(
        BattleFinishModel{room, {.Users = {boast, boast, {Cat.Id, 100}, {Ann.Id, INT_MIN}}}, {.Users = {boast}}});
    Bob.Post("battle/finish", forged);
    EXPECT_REFUSED(Bob.Post("battle/finish", forged), "no round");
    EXPECT_EQ(ResultOf(Bob, room).BattleMoneyReward, 30 + 300);
    EXPECT_EQ(ResultOf(Ann, room).BattleMoneyReward, 30);
    EXPECT_EQ(Bob.Load().TotalBattles, 1);
    EXPECT_THAT(Bob.Load().DailyQuests.Items, Each(Field(&UserDailyQuest::Count, 0)));
    EXPECT_EQ(Cat.Load().Money1, 1000);
}

TEST_F(Hostile, InventedRoundsStopPayingForTheHour) {
    for (int round = 0; round < 8; ++round) EXPECT_GT(ResultOf(Ann, PlayRound(0)).MoneyChange, 0);
    EXPECT_EQ(ResultOf(Ann, PlayRound(0)).MoneyChange, 0);
    Wait(1h);
    EXPECT_GT(ResultOf(Ann, PlayRound(0)).MoneyChange, 0);
}

/// Sends the bytes as they are on a connection of its own, and returns all that comes back until the host hangs up.
std::string Exchange(std::uint16_t port, const std::string& bytes) {
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (connection < 0 || connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return "no connection";
    send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    shutdown(connection, SHUT_WR);
    std::string reply;
    std::array<char, 4096> buffer;
    for (ssize_t count; (count = read(connection, buffer.data(), buffer.size())) > 0;)
        reply.append(buffer.data(), count);
    close(connection);
    return reply;
}

TEST_F(Hostile, MalformedOrOversizedHttpIsRefusedAndTheHostGoesOn) {
    std::string chunks;
    for (int i = 0; i < 20; ++i) chunks += fmt::format("1000\r\n{}\r\n", std::string(0x1000, 'a'));
    const std::pair<std::string, std::string> cases[] = {
        {"GET /server/api/player/get HTTP/1.1\r\nX: " + std::string(20'000, 'a') + "\r\n\r\n", "too large"},
        {"POST /server/api/clan/create HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n{}", "too large"},
        {"POST /server/api/clan/create HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks, "too large"},
        {"PUT /server/api/player/get HTTP/1.1\r\n\r\n", "400 Bad Request"},
        {"GET /server/api/player/get?token=%G0 HTTP/1.1\r\n\r\n", "malformed"},
        {"GET /../data/tarnwick.db HTTP/1.1\r\n\r\n", "404 Not Found"},
        {"not HTTP at all\r\n\r\n", ""},
    };
    for (const auto& [request, answer] : cases) {
        SCOPED_TRACE(request.substr(0, 60));
        const std::string reply = Exchange(Host.Port(), request);
        if (answer.empty()) {
            EXPECT_EQ(reply, "");
        } else {
            EXPECT_THAT(reply, AllOf(StartsWith("HTTP/1.1 "), HasSubstr(answer)));
        }
    }
    const std::string pipelined = "GET /server/api/player/online?token=" + Ann.Token + " HTTP/1.1\r\n\r\n";
    EXPECT_THAT(Exchange(Host.Port(), pipelined + pipelined), ContainsRegex("\"OK\"(.|\n)*\"OK\""));
    EXPECT_EQ(Ann.Load().Id, Ann.Id);
}

TEST_F(Hostile, PathsCannotLeaveThePublishedContent) {
    const std::filesystem::path content = Host.Folder().Content();
    WriteFileAtomically(content / "Data/weapon", "a bundle");
    std::filesystem::create_symlink(Host.Folder().Data() / "tarnwick.db", content / "Data/link");
    for (const char* path : {"Data/weapon?r=0.5", "/Data/weapon", "tarnwick/weapon/weapon"}) {
        EXPECT_EQ(Fetch(path), "200 a bundle");
    }
    // The dots and slashes are escaped, or the HTTP client would resolve them itself.
    for (const char* path :
         {"Data%2F..%2F..%2Fdata%2Ftarnwick.db", "Data%2F..%2Fhost%2Frules.amf", "Data%2F%2Fetc%2Fpasswd",
          "%2F%2Fetc%2Fpasswd", "Data/weapon%00.amf", "Data/link", "Data/", "host/rules.amf"}) {
        EXPECT_THAT(Fetch(path), StartsWith("404")) << path;
    }
}

TEST_F(Hostile, TheDiskHoldsNoSecretAndABoundedLog) {
    const std::string record =
        nlohmann::json{{"ClientToken", Ann.Token}, {"Message", "two\nlines" + std::string(60'000, '.')}}.dump();
    for (int i = 0; i < 100; ++i) ASSERT_THAT(Fetch("logserv/api/log/put", record), HasSubstr("\"Success\":true"));
    EXPECT_THAT(Fetch("logserv/api/log/put", "not JSON"), HasSubstr("\"Success\":false"));

    std::size_t logBytes = 0;
    for (const auto& file : std::filesystem::directory_iterator(Host.Folder().Data())) {
        const std::string bytes = ReadFile(file);
        EXPECT_EQ(bytes.find(Ann.Token), std::string::npos) << file;
        EXPECT_EQ(bytes.find("device of Ann"), std::string::npos) << file;
        if (!file.path().filename().string().starts_with("clients.log")) continue;
        logBytes += bytes.size();
        EXPECT_TRUE(ParseJson(bytes.substr(0, bytes.find('\n'))).contains("Message"));
    }
    EXPECT_THAT(logBytes, AllOf(Gt(0U), Le(2 * host::RemoteLog::kMostBytesPerFile)));
}

TEST(OrdinaryHost, CreatesNoChips) {
    TestHost host({}, /*isDev=*/false);
    EXPECT_REFUSED(ApiPlayer(host.ApiUrl(), "device").Get("service/chip_add", {{"chipStr", "5_3_0"}}), "development");
}

}  // namespace
}  // namespace tarnwick
