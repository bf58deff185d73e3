/*
 * Checks how a point is captured, drained and reset, and how its state reaches kill scores and the
 * point's colour. The plain tests step a PointProgress by hand in fixed frames, giving it the
 * teams of those present. The scene tests need a battle: a scan holds actor numbers, ValidPlayers
 * turns them into records of those still alive and with health, and kills and colours are judged
 * from the records and the progress together. The scene sets static fields of BattleController and
 * puts them back when it ends.
 */
#include <gmock/gmock.h>

#include "game/TestBattle.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/CapturePoint.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;

// One attacker gains 0.2 health per second, so 0.004 in a step of this length, and 250 steps fill
// a point.
constexpr float kFrame = 0.02f;
const std::vector<int> kTeams = {1, 2};

/// Runs the capture step for that many seconds of frames.
PointProgress::Outcome RunFor(PointProgress& point, const std::vector<int>& valid, float seconds) {
    PointProgress::Outcome last;
    // The half frame taken off absorbs the rounding of the summed floats, so that the number of
    // steps is exact: for seconds = kFrame the loop runs once, not twice.
    for (float t = 0; t < seconds - kFrame / 2; t += kFrame) {
        const auto outcome = point.Step(valid, kTeams, kFrame);
        // A capture is reported by the one step that completes it. Returning the final step's
        // outcome instead would lose it whenever the run goes on after the capture.
        if (outcome.Captured) last = outcome;
    }
    return last;
}

PointProgress Point(PointState state, int team, float health) {
    PointProgress point;
    point.State = state;
    point.TeamId = team;
    point.Health = health;
    return point;
}

TEST(CapturePointTest, ProgressFollowsTheSizesOfTheGroupsOnThePoint) {
    struct Case {
        const char* what;
        PointProgress start;
        std::vector<int> valid;  // the team of each living player, in the order of the scan
        float seconds;
        PointState state;
        // On a neutral point this is the team whose progress the health counts, not a holder.
        int team;
        float health;
    };
    using enum PointState;
    const PointProgress neutral = Point(Neutral, 0, 0), held1 = Point(Captured, 1, 1), held2 = Point(Captured, 2, 1);
    // The rates behind the numbers: one attacker moves 0.2 per second, two 0.22, three 0.24, so
    // 4.1 s of three give 0.984. Three against one drain a held point by only 0.02 per second,
    // hence 50 s to empty it, and two against one drain nothing. In the last row 0.1 is gone after
    // 0.5 s, and the second left over earns the new team 0.2.
    const std::vector<Case> cases = {
        {"one attacker, not yet", neutral, {1}, 4.9f, Neutral, 1, 0.98f},
        {"one attacker, after 5 s", neutral, {1}, 5.02f, Captured, 1, 1},
        {"three attackers, not yet", neutral, {1, 1, 1}, 4.1f, Neutral, 1, 0.984f},
        {"three attackers, after 4.2 s", neutral, {1, 1, 1}, 4.2f, Captured, 1, 1},
        {"two against the one holder", held2, {1, 1, 2}, 10, Captured, 2, 1},
        {"three against one, nearly", held2, {1, 1, 1, 2}, 49, Captured, 2, 0.02f},
        // Fallen after 50 s, the point goes to the attackers, who gain 0.22 per second on it.
        {"three against one, fallen", held2, {1, 1, 1, 2}, 51, Neutral, 1, 0.22f},
        {"two against two, holders first", held1, {1, 1, 2, 2}, 10, Captured, 1, 1},
        {"two against two, attackers first", held1, {2, 2, 1, 1}, 10, Captured, 1, 1},
        {"an empty held point", Point(Captured, 1, 0.4f), {}, kFrame, Captured, 1, 1},
        {"an empty neutral point", Point(Neutral, 1, 0.7f), {}, kFrame, Neutral, 1, 0},
        {"the other team's half-done capture", Point(Neutral, 2, 0.5f), {1}, 1, Neutral, 1, 0.2f},
        {"a drained point changes hands", Point(Captured, 2, 0.1f), {1}, 1.5f, Neutral, 1, 0.2f},
    };
    for (const Case& c : cases) {
        PointProgress point = c.start;
        RunFor(point, c.valid, c.seconds);
        EXPECT_EQ(point.State, c.state) << c.what;
        EXPECT_EQ(point.TeamId, c.team) << c.what;
        // The tolerance equals two and a half frames of a single attacker, enough for the rounding
        // of many small steps.
        EXPECT_NEAR(point.Health, c.health, 0.01f) << c.what;
    }
}

TEST(CapturePointTest, TheFirstCaptureOfARoundIsNoRecaptureAndLaterOnesAre) {
    PointProgress point;
    const auto first = RunFor(point, {1}, 5.1f);
    EXPECT_TRUE(first.Captured);
    EXPECT_FALSE(first.ReCapture);
    EXPECT_EQ(point.CaptureCount, 1);
    // Held: nothing more is captured.
    EXPECT_FALSE(RunFor(point, {1}, 3).Captured);
    // Taking a held point costs one attacker twice the time: 5 s to drain it and 5 s to fill it
    // again, with 0.1 s to spare.
    const auto second = RunFor(point, {2}, 10.1f);
    EXPECT_TRUE(second.Captured);
    EXPECT_TRUE(second.ReCapture);
    EXPECT_EQ(point.TeamId, 2);
    EXPECT_EQ(point.CaptureCount, 2);
}

/// A battle object with records, and a point whose scan the test writes; the local player is actor 1 of team 1.
struct CapturePointScene : testing::Test {
    CapturePointScene() {
        BattleController::ModeInfo.Mode = BattleMode::CapturePoint;
        battle = MakeTestBattle(world);
        for (const auto& [actor, team] : {std::pair{1, 1}, {2, 2}, {3, 2}, {4, 2}}) {
            auto record = std::make_shared<BattlePlayerModel>();
            record->ActorId = actor;
            record->TeamId = team;
            record->MaxHealth = record->Health = 100;
            battle->PlayerModels[actor] = record;
        }
        // The same record as in the map, not a copy, so a change made through either is seen by
        // both.
        battle->PlayerModel = battle->PlayerModels[1];
        Node& node = world.Instantiate(world.Content()->Get<Template>("capture_point"));
        point = node.Require<PointController>();
        battle->Points = {point};
    }
    // These fields are static and would leak into the next test. The body runs before the members
    // are destroyed, so Instance is cleared while the world still exists.
    ~CapturePointScene() override {
        BattleController::Instance = nullptr;
        BattleController::ModeInfo = {};
    }

    // Declared first, because the handles below refer to objects in it and members are destroyed
    // in reverse order.
    TestWorld world{OpenTestContent()};
    Handle<BattleController> battle;
    Handle<PointController> point;
};

TEST_F(CapturePointScene, TheDeadAndThoseWithoutHealthNeitherCaptureNorBlock) {
    point->ScannedPlayers = {2, 3, 4, 1};
    // Each exclusion is tried alone: actor 2 is dead with full health, actor 3 has no health but
    // is not marked dead.
    battle->PlayerModels[2]->State = PlayerGameState::Dead;
    battle->PlayerModels[3]->Health = 0;
    std::vector<int> valid;
    for (const auto& record : point->ValidPlayers()) valid.push_back(record->ActorId);
    EXPECT_THAT(valid, ElementsAre(4, 1));
}

TEST_F(CapturePointScene, KillingOneWhoTakesAPointFromItsHoldersDefendsIt) {
    point->Progress = Point(PointState::Captured, 1, 1);
    point->ScannedPlayers = {2};
    EXPECT_TRUE(point->IsPlayerCapturing(*battle->PlayerModels[2]));
    // Actor 3 is of the attacking team too, but is not in the scan.
    EXPECT_FALSE(point->IsPlayerCapturing(*battle->PlayerModels[3]));
    EXPECT_FALSE(point->IsPlayerCapturing(*battle->PlayerModels[1]));

    // Two copies of one killer: the kill of the capturer is worth 50 more.
    BattlePlayerModel defender = *battle->PlayerModels[1], other = defender;
    EXPECT_THAT(defender.RegisterKill(*battle->PlayerModels[2], false),
                testing::Contains(BattleActions::DefenderPoint));
    EXPECT_THAT(other.RegisterKill(*battle->PlayerModels[3], false),
                testing::Not(testing::Contains(BattleActions::DefenderPoint)));
    EXPECT_EQ(defender.Scores - other.Scores, 50);

    // The reset keeps the holder's team but nothing else.
    point->Progress.CaptureCount = 3;
    // The count was raised to 3 beforehand because Point() leaves it at its default, where a reset
    // would not show.
    point->ResetPoint();
    EXPECT_EQ(point->State(), PointState::Neutral);
    EXPECT_EQ(point->Health(), 0);
    EXPECT_EQ(point->CaptureCount(), 0);
    EXPECT_EQ(point->TeamId(), 1);
    EXPECT_FALSE(BattleController::IsPlayerCapturing(2));
}

TEST_F(CapturePointScene, ThePointLooksBlueForTheOwnTeamRedForTheOtherAndGrayWhileNeutral) {
    point->Progress = Point(PointState::Neutral, 1, 0.5f);
    EXPECT_EQ(point->ColorGet(false), point->GrayTexture);
    // With true the colour goes by the team even while the point is neutral; with false a neutral
    // point is gray whatever its team.
    EXPECT_EQ(point->ColorGet(true), point->BlueTexture);
    point->Progress = Point(PointState::Captured, 1, 1);
    EXPECT_EQ(point->ColorGet(false), point->BlueTexture);
    point->Progress = Point(PointState::Captured, 2, 1);
    EXPECT_EQ(point->ColorGet(false), point->RedTexture);
    // Without a local player there is no own team to compare with, so even a held point is gray.
    battle->PlayerModel = nullptr;
    EXPECT_EQ(point->ColorGet(true), point->GrayTexture);
}

TEST_F(CapturePointScene, TheScanFindsThePlayersWithinTwoMetresAtAnyHeight) {
    const auto puppet = [&](int actor, Vector3 at) {
        Node& node = world.Instantiate(world.Content()->Get<Template>("Male"), at, Quaternion{});
        static_cast<void>(node.Require<NetworkPlayerController>().Init(actor));
    };
    // More than 4 m away in a straight line but 1.2 m on the ground, so only the horizontal
    // distance can let it in.
    puppet(3, {0, 4, 1.2f});  // on a roof above the point
    puppet(2, {1.5f, 0, 0});
    puppet(4, {3.5f, 0, 0});  // beside it
    world.RunFrames();
    point->Scan();
    EXPECT_THAT(point->ScannedPlayers, testing::UnorderedElementsAre(2, 3));
    // Actor 2 comes first although actor 3 was created earlier and is nearer on the ground. The
    // order matters, since ValidPlayers keeps it.
    EXPECT_EQ(point->ScannedPlayers.front(), 2);
}

}  // namespace
}  // namespace tarnwick
