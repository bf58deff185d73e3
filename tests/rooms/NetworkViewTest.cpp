#include <map>
#include <random>
#include <set>

#include "engine/base/Error.h"
#include "engine/room/TransformView.h"
#include "rooms/RoomTest.h"
#include "support/TestWorld.h"

namespace tarnwick::net {
namespace {

using testing::ElementsAre;

TARNWICK_ENUM(Mood, Calm, Cross);

class Probe : public Component, public Streamed {
public:
    std::vector<std::string> Calls;
    int Health = 0;

    void Greet(std::string text, std::optional<int> count, Mood mood, const MemberPtr& sender) {
        Calls.push_back(fmt::format("{} {} {} from {}", text, count.value_or(-1), EnumName(mood), sender->ActorNumber));
    }
    void Command() { Calls.push_back("command"); }
    void Steer(Vector3) { Calls.push_back("steer"); }
    void Fail() { throw Error("The handler fails"); }
    void Serialize(Stream& stream) override { stream(Health); }
};
TARNWICK_COMPONENT(Probe);
TARNWICK_REMOTE_CALL(Probe, Greet, Anyone);
TARNWICK_REMOTE_CALL(Probe, Command, Master);
TARNWICK_REMOTE_CALL(Probe, Steer, Owner);
TARNWICK_REMOTE_CALL(Probe, Fail, Anyone);

/// A world in a room as actor 2, between a master (1) and a third player (3).
class ViewTest : public RoomTest {
protected:
    void SetUp() override {
        Master = &Join();
        Enter(Network, "room", {.MaxPlayers = 20, .Ticket = "world"});
        Third = &Join();
        ASSERT_TRUE(PumpUntil([this] { return Network.CurrentRoom()->FindMember(3) != nullptr; }));
    }
    void Pump() override {
        RoomTest::Pump();
        World.RunFrames();
    }
    NetworkView& MakeView(const std::string& fields, const std::string& component = "<Probe/>") {
        return World.Make("<node name='thing'><NetworkView " + fields + "/>" + component + "</node>")
            .Require<NetworkView>();
    }
    static Probe& ProbeOf(const NetworkView& view) { return view.GetNode().Require<Probe>(); }

    TestWorld World;
    RoomNetwork& Network = World.Get<RoomNetwork>();
    Player* Master = nullptr;
    Player* Third = nullptr;
};

TEST_F(ViewTest, OnlyWellFormedCallsOfTheRightSenderReachAHandler) {
    Probe& probe = ProbeOf(MakeView("ViewId='3001'"));
    const auto call = [](Player* player, const char* name, const std::vector<Value>& arguments) {
        player->Call(3001, name, Target::Others, arguments);
    };
    call(Master, "Steer", {Vector3(1)});
    call(Master, "Command", {});
    ASSERT_TRUE(PumpUntil([&] { return !probe.Calls.empty(); }));
    Third->Call(3002, "Greet", Target::Others, {"no such view", 1, 0});
    call(Third, "Command", {});
    call(Third, "Unknown", {});
    call(Third, "Greet", {"too few", 1});
    call(Third, "Greet", {"too many", 1, 0, 0});
    call(Third, "Greet", {"wrong kind", 1.0f, 0});
    call(Third, "Greet", {"no such mood", 1, 2});
    call(Third, "Fail", {});
    call(Third, "Steer", {Vector3(1)});
    call(Third, "Greet", {"hello", Value(), 1});
    ASSERT_TRUE(PumpUntil([&] { return probe.Calls.size() >= 3; }));
    EXPECT_THAT(probe.Calls, ElementsAre("command", "steer", "hello -1 Cross from 3"));
    EXPECT_THAT(World.TakeErrors(), ElementsAre(testing::HasSubstr("The handler fails")));
}

TEST_F(ViewTest, ACallRunsHereAtOnceAndMistakesThrow) {
    NetworkView& view = MakeView("");
    view.Call("Greet", Target::All, "unnumbered", std::nullopt, Mood::Calm);
    view.SetViewId(Network.AllocateViewId());
    view.Call("Greet", Target::All, "hi", 5, Mood::Calm);
    EXPECT_THAT(ProbeOf(view).Calls, ElementsAre("unnumbered -1 Calm from 2", "hi 5 Calm from 2"));
    ASSERT_TRUE(PumpUntil([&] { return !Third->Heard.empty(); }));
    EXPECT_THAT(Third->Heard, ElementsAre("Greet 2"));

    EXPECT_THROW(view.Call("Greet", Target::Others, 5), Error);
    EXPECT_THROW(view.Call("Steer", Target::Others, Vector3(NAN)), Error);
    EXPECT_THROW(MakeView("").SetViewId(view.ViewId()), Error);
    for (int i = 0; i < 2 * kViewsPerActor; ++i) {
        const int viewId = Network.AllocateViewId();
        ASSERT_TRUE(viewId != view.ViewId() && NetworkView::IsViewOf(viewId, *Network.LocalMember()));
    }
}

TEST_F(ViewTest, AFixedViewFollowsTheMasterUnlessItIsTransferable) {
    NetworkView &flag = MakeView("ViewId='200'"), &lift = MakeView("ViewId='500' IsTransferable='true'");
    const Handle<NetworkView> grenade = MakeView("ViewId='1001' LeavesWithOwner='true'");
    Third->TakeView(200);
    Third->TakeView(500);
    ASSERT_TRUE(PumpUntil([&] {
        Third->SendState(200, Encode(666));
        Third->SendState(500, Encode(5));
        return ProbeOf(lift).Health == 5;
    }));
    EXPECT_EQ(ProbeOf(flag).Health, 0);
    ASSERT_TRUE(PumpUntil([&] { return Master->SendState(200, Encode(7)), ProbeOf(flag).Health == 7; }));

    Master->Disconnect();
    ASSERT_TRUE(PumpUntil([&] { return std::ranges::count(Third->States, 2, &messages::State::Sender) > 0; }));
    EXPECT_EQ(Third->States.back().View, 200);
    EXPECT_EQ(Third->States.back().Data, Encode(7));
    EXPECT_FALSE(grenade);

    EXPECT_FALSE(lift.IsMine());
    lift.RequestOwnership();
    EXPECT_TRUE(lift.IsMine());
    EXPECT_TRUE(PumpUntil([&] { return Third->States.back().View == 500 || Third->States.end()[-2].View == 500; }));
}

TEST_F(ViewTest, ACopyTakesItsOwnersPlaceButNoImpossibleOne) {
    Node& copy = MakeView("ViewId='3001'", "<TransformView/>").GetNode();
    const auto send = [this](Vector3 position) { Third->SendState(3001, Encode(position) + Encode(Euler(0, 90, 0))); };
    ASSERT_TRUE(PumpUntil([&] { return send({1, 2, 3}), copy.Require<TransformView>().IsPlaced(); }));
    EXPECT_NEAR(copy.EulerAngles().y, 90, 0.05);

    int statesHeard = 0;
    Network.OnState.Add(World, [&](const messages::State&) { ++statesHeard; });
    ASSERT_TRUE(PumpUntil([&] {
        send(Vector3(1e30f));
        Third->SendState(3001, std::string(20, '\xFF'));
        return statesHeard > 20;
    }));
    EXPECT_EQ(copy.Position(), Vector3(1, 2, 3));
}

constexpr double kInterval = RoomNetwork::kSendInterval;
constexpr float kJump = 8;

TEST(PoseTrackTest, AWalkerStaysSmoothAtFivePercentLossAndJitter) {
    constexpr double kSpeed = 6, kFrame = 1.0 / 60, kSeconds = 60, kClockError = 40;
    std::mt19937 random(1);
    std::multimap<double, double> arrivals;
    for (double sent = 0; sent < kSeconds; sent += kInterval)
        if (random() % 100 >= 5) arrivals.emplace(sent + std::uniform_real_distribution(0.08, 0.12)(random), sent);

    PoseTrack track(kInterval);
    int frames = 0, roughFrames = 0;
    double shown = 0;
    for (double now = 0; now < kSeconds; now += kFrame) {
        for (; !arrivals.empty() && arrivals.begin()->first <= now; arrivals.erase(arrivals.begin())) {
            const double sent = arrivals.begin()->second;
            track.Add({{sent * kSpeed, 0, 0}}, sent + kClockError, now, kJump);
        }
        const double before = std::exchange(shown, track.Play(now).value_or(Pose{}).Position.x);
        if (now < 1) continue;
        ++frames;
        roughFrames += std::abs((shown - before) / kFrame - kSpeed) > 0.15 * kSpeed;
        ASSERT_LT(now - shown / kSpeed, 0.3);
    }
    EXPECT_LT(roughFrames, frames / 100);
}

TEST(PoseTrackTest, AWalkerWaitsOutLostPosesWithoutLeapingAhead) {
    // Poses every interval, each 100 ms on the way; a run of them is lost, the longer ones more than the poses in hand
    // can cover. The body may halt, but it never goes faster than the adapting pace allows, and it then catches up.
    constexpr double kSpeed = 6, kFrame = 1.0 / 60, kDelay = 0.1, kLostFrom = 2, kSeconds = 6;
    for (const int lost : {1, 2, 3, 5}) {
        SCOPED_TRACE(lost);
        PoseTrack track(kInterval);
        double sent = 0, shown = 0, halt = 0, longestHalt = 0, fastest = 0;
        for (double now = 0; now < kSeconds; now += kFrame) {
            for (; sent + kDelay <= now; sent += kInterval) {
                const bool isLost = sent >= kLostFrom && sent < kLostFrom + (lost - 0.5) * kInterval;
                if (!isLost) track.Add({{sent * kSpeed, 0, 0}}, sent, now, kJump);
            }
            const double before = std::exchange(shown, track.Play(now).value_or(Pose{}).Position.x);
            if (now < 1) continue;
            fastest = std::max(fastest, (shown - before) / kFrame);
            halt = shown == before ? halt + kFrame : 0;
            longestHalt = std::max(longestHalt, halt);
        }
        EXPECT_LT(fastest, kSpeed * 1.12);
        // Two intervals are in hand beyond the line's delay.
        EXPECT_LT(longestHalt, std::max(0.0, (lost - 1) * kInterval) + 2 * kFrame);
        EXPECT_NEAR(kSeconds - shown / kSpeed, kDelay + 2 * kInterval, 0.03);
    }
}

TEST(PoseTrackTest, AWalkerSetsOffFromRestWithoutALeapWhateverTheLineDoesToItsPoses) {
    // It stands at 0 until kStart, then walks along x. Each pose takes kDelay on the way, unless the case loses it,
    // holds it back or sends it twice. Shown frame by frame, the body never goes faster than the adapting pace allows,
    // never ahead of where the walker was, and catches up.
    constexpr double kSpeed = 6, kFrame = 1.0 / 60, kDelay = 0.1, kStart = 2.02, kSeconds = 4;
    struct Case {
        const char* Name;
        /// Whether the owner, at rest, sends only a slow beat, as it does once it has repeated its last change.
        bool Beats = false;
        /// By the pose's number: lost, or held back this many seconds, or doubled this much later.
        std::set<int> Lost;
        std::map<int, double> Late;
        std::map<int, double> Doubled;
    };
    // Pose 41 is the first to be sent after the walker sets off.
    const Case cases[] = {
        {"on time"},
        {"the first move lost", false, {41}},
        {"the first two moves lost", false, {41, 42}},
        {"the last poses at rest lost", false, {38, 39, 40}},
        {"the first move lost after a slow beat", true, {41}},
        {"the first move late", false, {}, {{41, 0.07}}},
        {"the first move late past the next", false, {}, {{41, 0.12}}},
        {"the first moves doubled", false, {}, {}, {{41, 0.01}, {42, 0.08}}},
        {"the first move doubled and lost", false, {41}, {}, {{42, 0.2}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        std::multimap<double, double> arrivals;
        for (int n = 0; n * kInterval < kSeconds; ++n) {
            const double sent = n * kInterval;
            if (each.Lost.contains(n) || (each.Beats && sent < kStart && n % 10 != 0)) continue;
            arrivals.emplace(sent + kDelay + (each.Late.contains(n) ? each.Late.at(n) : 0), sent);
            if (each.Doubled.contains(n)) arrivals.emplace(sent + kDelay + each.Doubled.at(n), sent);
        }
        const auto walked = [&](double time) { return std::max(0.0, time - kStart) * kSpeed; };
        PoseTrack track(kInterval);
        double shown = 0, fastest = 0, now = 0;
        for (; now < kSeconds; now += kFrame) {
            for (; !arrivals.empty() && arrivals.begin()->first <= now; arrivals.erase(arrivals.begin())) {
                const double sent = arrivals.begin()->second;
                track.Add({{walked(sent), 0, 0}}, sent, now, kJump);
            }
            const double before = std::exchange(shown, track.Play(now).value_or(Pose{}).Position.x);
            fastest = std::max(fastest, (shown - before) / kFrame);
            ASSERT_GE(shown, before) << now;
            ASSERT_LE(shown, walked(now) + 1e-4) << now;
        }
        EXPECT_LT(fastest, kSpeed * 1.12);
        EXPECT_NEAR((walked(now - kFrame) - shown) / kSpeed, kDelay + 2 * kInterval, 0.03);
    }
}

TEST(PoseTrackTest, StartsFromRestWithoutALeapAndJumpsWithoutSliding) {
    PoseTrack track(kInterval);
    const auto add = [&track](double time, float x) { track.Add({{x, 0, 0}}, time, time, kJump); };
    add(0, 0);
    add(0.5, 0);
    EXPECT_EQ(track.Play(0.95)->Position.x, 0);
    // After a slow beat, it sets off the two intervals in hand before its first move.
    add(1, 0.3f);
    EXPECT_EQ(track.Play(1)->Position.x, 0);
    EXPECT_NEAR(track.Play(1.05)->Position.x, 0.15, 1e-3);
    add(1.1, 50);
    EXPECT_EQ(track.Play(1.1)->Position.x, 50);
}

}  // namespace
}  // namespace tarnwick::net
