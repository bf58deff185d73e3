/*
 * Runs the host as a separate process and treats it roughly: kills it, denies it disk space, sends
 * it signals and starts it with bad options or files. Runs that share a folder see what earlier
 * ones left there, which is how the tests tell what was really kept. The last test uses a host
 * with tweaks to compare the data it serves with the data it acts on.
 */
#include <sys/resource.h>

#include <list>

#include "game/backend/Amf.h"
#include "host/HostTest.h"
#include "host/store/Database.h"
#include "support/HostProcess.h"

namespace tarnwick {
namespace {

using namespace testing;

TEST(HostProgram, KeepsEveryAcknowledgedPurchaseThroughAKill) {
    constexpr int kPurse = 1'000'000;
    constexpr int kPrice = 7;
    constexpr int kInFlight = 8;
    const HostFolder folder;
    // Accounts start with no grenades and a purchase brings one, so the quantity is the number of
    // purchases. The six lives send at most 495 of them, or 3465 coins, so the purse never runs
    // out.
    const std::vector<std::string> options{"--tweak", fmt::format("rules.start.coins={}", kPurse),
                                           "--tweak", fmt::format(R"(item.gr_1_1.priceItem={{"money1": {}}})", kPrice),
                                           "--tweak", "item.gr_1_1.features.QT=1",
                                           "--tweak", R"(rules.start.items={"gr_1_1": 0})"};
    int acknowledged = 0;
    int sent = 0;
    for (int life = 0; life < 6; ++life) {
        HostProcess host(folder, options);
        const ApiPlayer player(host.ApiUrl(), "device");
        const User user = player.Load();
        const int bought = user.Inventory.at(0).Quantity;
        // Nothing acknowledged may be lost. Purchases whose answers were cut off may have been
        // kept or not.
        EXPECT_THAT(bought, AllOf(Ge(acknowledged), Le(sent)));
        EXPECT_EQ(user.Money1, kPurse - bought * kPrice);
        // Counting starts again from what was kept, which settles the unanswered purchases of the
        // life before.
        acknowledged = sent = bought;

        std::list<net::WebRequest> requests;
        const auto takeReply = [&] {
            acknowledged += Await(requests.front()).find("\"OK\"") != std::string::npos;
            requests.pop_front();
        };
        for (; sent < bought + 50 + 13 * life; ++sent) {
            requests.emplace_back(player.Url("items/buy", {{"itemId", "gr_1_1"}, {"amount", "1"}})).IsDone();
            // Once a ninth request is out, waits for the oldest answer, so at most eight are open
            // when the kill comes.
            if (requests.size() > kInFlight) takeReply();
        }
        host.Stop(SIGKILL);
        while (!requests.empty()) takeReply();
        // Everything answered before the kill must have been OK. In the first life 50 are sent and
        // 42 answers taken by then, so 42 is the least.
        ASSERT_GE(acknowledged, sent - kInFlight);
    }
}

TEST(HostProgram, RefusesWhatAFullDiskCannotKeepAndGoesOn) {
    const HostFolder folder;
    // Exceeding the file size limit raises this signal, which ends a process by default. Ignoring
    // it is inherited by the child, so it must come before the host starts; writes then fail with
    // an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    const HostProcess host(folder);
    const ApiPlayer player(host.ApiUrl(), "device");
    const User before = player.Load();
    const auto limitFiles = [&](rlim_t bytes) {
        // Lowers only the soft limit. The hard one stays unlimited, so the limit can be lifted
        // again.
        const rlimit limit{bytes, RLIM_INFINITY};
        ASSERT_EQ(prlimit(host.Id(), RLIMIT_FSIZE, &limit, nullptr), 0);
    };

    limitFiles(0);
    EXPECT_REFUSED(player.Get("items/buy", {{"itemId", "sh_1"}, {"amount", "1"}}), "Try again later");
    EXPECT_EQ(ToJson(player.Load()), ToJson(before));
    limitFiles(RLIM_INFINITY);
    // The same process must work again without a restart.
    player.Get("items/buy", {{"itemId", "sh_1"}, {"amount", "1"}});
}

TEST(HostProgram, StopsCleanlyOnASignalOrWhenIdle) {
    const HostFolder folder;
    // Each process is a temporary that is gone before the next one opens the same folder.
    EXPECT_EQ(HostProcess(folder).Stop(SIGINT), 0);
    EXPECT_EQ(HostProcess(folder).Stop(SIGTERM), 0);
    EXPECT_EQ(HostProcess(folder, {"--exit-when-idle", "1"}).Wait(), 0);
}

TEST(HostProgram, SaysWhyItCannotStart) {
    const HostFolder folder;
    const auto expectFailure = [&](const std::vector<std::string>& options, const char* reason) {
        EXPECT_THAT([&] { HostProcess(folder, options); },
                    ThrowsMessage<Error>(AllOf(StartsWith("Exit status 1:"), HasSubstr(reason))));
    };
    // The address is from a block reserved for documentation, so the machine should not have it to
    // listen on.
    expectFailure({"--listen", "192.0.2.1"}, "192.0.2.1");
    expectFailure({"--tweak", "mode.Taem.duration=5"}, "matches nothing");
    expectFailure({"--tweak", "mode.Team.duration=five"}, "not PATH=JSON");

    {
        // Takes the database through 99 steps to make it newer than the host, and closes it before
        // the host starts. It stays that way, so the complaints about data.amf below must come
        // before the one about the database.
        const host::Database newer(folder.Data() / "tarnwick.db", std::vector<host::Sql>(99, "SELECT 1"));
    }
    expectFailure({}, "newer version");
    WriteFileAtomically(folder.Content() / "data.amf", "\x09");
    expectFailure({}, "data.amf is damaged");
    std::filesystem::remove(folder.Content() / "data.amf");
    expectFailure({}, "has no file data.amf");
}

TEST(Host, ServesTheDataThatItRunsOn) {
    const TestHost host({"mode.*.duration=7", "world.citadel=null", "prices.acpack.US=1.5"});
    net::WebRequest download(host.ResourcesUrl() + "/data.amf?p=0.5");
    Await(download);
    const Map data = AmfSerializer::DeserializeMap(download.Data());
    EXPECT_EQ(data.MapGet("mode").MapGet("Duel").Value<int>("duration"), 7);
    EXPECT_FALSE(data.MapGet("world").ContainsKey("citadel"));
    EXPECT_TRUE(data.MapGet("world").ContainsKey("harbour"));
    // The map removed by the tweak is missing from the download and refused by the API alike.
    EXPECT_REFUSED(ApiPlayer(host.ApiUrl(), "device").Get("player/map", {{"mapId", "citadel"}}), "no such map");

    net::WebRequest products(host.ApiUrl() + "mobile/products?");
    const auto pack = ParseJson(Await(products)).at(1);
    EXPECT_EQ(pack["Id"], "ACPack");
    EXPECT_EQ(pack["PriceUS"], 1.5);
}

}  // namespace
}  // namespace tarnwick
