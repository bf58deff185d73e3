/*
 * Checks taking, dropping, returning, capturing and assists at two levels: FlagScene calls the
 * flag and battle objects directly, while FlagRoomTest sends requests from a peer to the master
 * over a room. Both fixtures publish their battle object through the static
 * BattleController::Instance and set the static ModeInfo before a pedestal is initialised, and
 * both reset the two statics at the end, since these outlive a test. Flags are stored in team
 * order, so index 0 is team 1's and index 1 team 2's. A refused request gives the peer nothing to
 * wait for, so the room tests send a later one that must succeed and check the state after it.
 */
#include <gmock/gmock.h>

#include "engine/physics/Collider.h"
#include "engine/room/NetworkView.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/Flag.h"
#include "game/battle/FlagPedestal.h"
#include "rooms/RoomTest.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;

// Health and MaxHealth start equal, at 100. The rest keeps its defaults, so a test that needs a
// death, a hit history or another state sets it on the record itself.
BattlePlayerModelPtr Record(int actor, int team) {
    auto record = std::make_shared<BattlePlayerModel>();
    record->ActorId = actor;
    record->TeamId = team;
    record->MaxHealth = record->Health = 100;
    return record;
}

/// The battle object of a CaptureFlag round with a pedestal of each team; no room.
struct FlagScene : testing::Test {
    FlagScene() {
        BattleController::ModeInfo.Mode = BattleMode::CaptureFlag;
        Node& holder = world.CreateNode("battle");
        holder.SetActive(false);
        battle = holder.AddComponent<BattleController>();
        BattleController::Instance = battle;
        battle->_networkView = holder.AddComponent<net::NetworkView>();
        // Team 1's pedestal stands at x = -30 and team 2's at x = 30. Filling both lists in one
        // pass keeps FlagPedestals[i] and Flags[i] a pair of team i + 1, which the tests rely on
        // when they index them.
        for (int i = 0; i < 2; ++i) {
            Node& pedestal = world.Instantiate(world.Content()->Get<Template>("flag_pedestal"),
                                               Vector3{i ? 30.f : -30.f, 0, 0}, Quaternion{});
            FlagPedestalController& base = pedestal.Require<FlagPedestalController>();
            // The first argument is the flag's view number, which FlagRoomTest sets to 200 and
            // 201. Without a room no call is addressed to it, so 0 serves for both.
            base.Init(0, i + 1);
            battle->FlagPedestals.emplace_back(base);
            battle->Flags.push_back(base.Flag);
        }
    }
    // A destructor's body runs before the members are destroyed, so Instance is cleared while the
    // world that owns the component still exists.
    ~FlagScene() override {
        BattleController::Instance = nullptr;
        BattleController::ModeInfo = {};
    }

    TestWorld world{OpenTestContent()};
    Handle<BattleController> battle;
};

TEST_F(FlagScene, APedestalMakesItsTeamsFlagOnItsHolder) {
    const FlagController& flag = *battle->Flags[1];
    EXPECT_EQ(flag.TeamId, 2);
    EXPECT_EQ(flag.Pedestal.Get(), battle->FlagPedestals[1].Get());
    EXPECT_EQ(flag.GetNode().Position(), battle->FlagPedestals[1]->FlagHolder->Position());
    EXPECT_EQ(flag.State, FlagState::Base);
}

TEST_F(FlagScene, OneCarrierAtATimeAndAReturnEndsTheCarry) {
    FlagController& flag = *battle->Flags[0];
    EXPECT_TRUE(flag.ApplyAttach(5));
    // The refusal must also leave the first carrier in place, hence the check that the id is still
    // 5.
    EXPECT_FALSE(flag.ApplyAttach(6));
    EXPECT_EQ(flag.AttachedToPlayerId, 5);
    // Moved away from the pedestal at x = -30 first, so that a drop which wrongly sent the flag
    // home would show in the position.
    flag.GetNode().SetPosition({3, 0, 4});
    flag.ApplyDrop();
    EXPECT_EQ(flag.State, FlagState::Dropped);
    EXPECT_EQ(flag.AttachedToPlayerId, 0);
    EXPECT_EQ(flag.GetNode().Position(), Vector3(3, 0, 4));
    EXPECT_TRUE(flag.ApplyAttach(6));
    flag.AddAssist(3);
    // The repeated 3 must not make a second entry: 3, 3, 4 ends as 3, 4 in order of first arrival.
    flag.AddAssist(3);
    flag.AddAssist(4);
    EXPECT_THAT(flag.AssistedActorIds, ElementsAre(3, 4));

    // Actor 6 still carries the flag here and two assists are recorded, so the one call has a
    // carrier, a list and a position to undo.
    battle->ResetMap();
    EXPECT_EQ(flag.State, FlagState::Base);
    EXPECT_EQ(flag.AttachedToPlayerId, 0);
    EXPECT_TRUE(flag.AssistedActorIds.empty());
    EXPECT_EQ(flag.GetNode().Position(), flag.Pedestal->FlagHolder->Position());
}

TEST_F(FlagScene, ACaptureCreditsTheCarrierAndEachOtherAssisterOnce) {
    struct Case {
        std::vector<int> assists;
        std::vector<FlagEvent> events;
    };
    // The carrier's event comes first and carries the capture mark. Its last mark is true only
    // when the carrier is in the assist list too: with {3, 5, 4} actor 5 gets both marks in one
    // event and no second event, then 3 and 4 follow in list order with the last mark alone.
    const std::vector<Case> cases = {
        {{}, {{5, true, false, false}}},
        {{3, 5, 4}, {{5, true, false, true}, {3, false, false, true}, {4, false, false, true}}},
        {{4}, {{5, true, false, false}, {4, false, false, true}}},
    };
    FlagController& flag = *battle->Flags[0];
    for (const Case& c : cases) {
        flag.AssistedActorIds = c.assists;
        EXPECT_EQ(flag.CaptureEvents(5), c.events);
    }
}

TEST_F(FlagScene, TheKillerOfOneWhomItsCarrierHitEarnsAnAssistForThatFlag) {
    // Actor 5 of team 1 carries team 2's flag; actor 9 of team 2 was hit by the carrier and then killed by actor 7.
    battle->Flags[1]->ApplyAttach(5);
    const auto killer = Record(7, 1);
    struct Case {
        const char* what;
        int hitBy;
        float hitAt;
        std::vector<int> assists;
    };
    // The victim's last death is at 10, so a hit at 12 belongs to the present life and one at 8 to
    // the life before. The third case keeps the time of the first and changes only who hit, so the
    // carrier's id alone decides it.
    const std::vector<Case> cases = {
        {"hit by the carrier in this life", 5, 12, {7}},
        {"hit by the carrier before the last death", 5, 8, {}},
        {"hit by someone else", 6, 12, {}},
    };
    for (const Case& c : cases) {
        // The carry goes on through all cases and the flag keeps its list, so the 7 of the first
        // case would otherwise still be there in the second.
        battle->Flags[1]->AssistedActorIds.clear();
        BattlePlayerModel dead = *Record(9, 2);
        dead.LastDeath = 10;
        dead.HitHistory = {{c.hitBy, 1, c.hitAt}};
        battle->SendFlagAssistsFor(dead, *killer);
        EXPECT_EQ(battle->Flags[1]->AssistedActorIds, c.assists) << c.what;
        // Team 1's flag has no carrier, so none of the hits may earn an assist for it.
        EXPECT_TRUE(battle->Flags[0]->AssistedActorIds.empty()) << c.what;
    }
}

/// This client is the master (actor 1, team 1) of a real room with its battle object and both flags (views 200 and
/// 201); actor 2, of team 2, is a bare peer that speaks the flags' calls by hand.
class FlagRoomTest : public net::RoomTest {
protected:
    void SetUp() override {
        BattleController::ModeInfo.Mode = BattleMode::CaptureFlag;
        Node& holder = World.CreateNode("battle");
        holder.SetActive(false);
        Battle = holder.AddComponent<BattleController>();
        BattleController::Instance = Battle;
        Battle->Teams.Init(BattleController::ModeInfo);
        Battle->PlayerModels = {{1, Record(1, 1)}, {2, Record(2, 2)}};
        // The local player shares the record stored under actor 1, so a change made through either
        // is seen through both.
        Battle->PlayerModel = Battle->PlayerModels[1];
        Battle->_networkView = holder.AddComponent<net::NetworkView>();
        // The peer addresses the battle object by this id, so it is set before the room is entered
        // and calls can arrive.
        Battle->_networkView->SetViewId(BattleController::kViewId);

        Enter(Network, "room", {.MaxPlayers = 20, .Ticket = "world"});
        // The peer joins second and so becomes actor 2, matching the records stored under 1 and 2.
        // The two assertions below stop the test if the numbering or the master's role came out
        // otherwise.
        Peer = &Join();
        ASSERT_EQ(Network.LocalMember()->ActorNumber, 1);
        ASSERT_TRUE(Network.IsMaster());

        for (int team = 1; team <= 2; ++team) {
            Node& pedestal = World.Instantiate(World.Content()->Get<Template>("flag_pedestal"));
            FlagPedestalController& base = pedestal.Require<FlagPedestalController>();
            // 199 + team gives views 200 and 201, the numbers that FromPeer and Fence call.
            base.Init(199 + team, team);
            Battle->Flags.push_back(base.Flag);
        }
        Flag = Battle->Flags[0];
        Other = Battle->Flags[1];
        World.RunFrames();
    }
    void TearDown() override {
        BattleController::Instance = nullptr;
        BattleController::ModeInfo = {};
    }
    // The network goes first and the world's frames follow, so a wait also advances what the flags
    // do frame by frame, such as following a carrier or being dropped when the carrier dies.
    void Pump() override {
        RoomTest::Pump();
        World.RunFrames();
    }
    // The view is fixed at 200, so this speaks to Flag, team 1's. A call to the other flag has to
    // name view 201 itself.
    void FromPeer(const char* name, const std::vector<net::Value>& arguments) {
        Peer->Call(200, name, net::Target::Master, arguments);
    }
    int CapturesOfTeam2() { return Battle->Teams.TeamGet(2)->PointFlagPoints; }
    /// Calls of one sender arrive in order: once the peer has taken the other flag, made its enemy's for this, every
    /// call before has been dealt with.
    [[nodiscard]] bool Fence() {
        // Subtracting from 3 swaps teams 1 and 2. A player's request for the flag of its own team
        // is refused, so without this the fence would never come through once a test has moved the
        // peer to team 1.
        Other->TeamId = 3 - Battle->PlayerModels[2]->TeamId;
        // An earlier fence leaves this flag with the peer. Sent home first, it can be taken again,
        // and the wait below does not end at once on the old state.
        Other->ApplyReturn();
        Peer->Call(201, "AttachToPlayerRPC", net::Target::Master, {2});
        return PumpUntil([&] { return Other->State == FlagState::Player; });
    }

    TestWorld World{OpenTestContent()};
    net::RoomNetwork& Network = World.Get<net::RoomNetwork>();
    Handle<BattleController> Battle;
    Handle<FlagController> Flag, Other;
    net::Player* Peer = nullptr;
};

TEST_F(FlagRoomTest, TheMasterTakesEachRequestOnlyFromThePlayerItConcerns) {
    // Team points that only the master gives.
    Peer->Call(BattleController::kViewId, "RegisterFlagCaptureEventRPC", net::Target::Master, {2});
    Peer->Call(BattleController::kViewId, "RegisterTeamPointPointsRPC", net::Target::Master, {2, 500});
    FromPeer("AttachToPlayerRPC", {1});  // for another player
    FromPeer("DropRPC", {});             // the master's own
    FromPeer("ReturnToBaseRPC", {});
    FromPeer("AttachToPlayerRPC", {2});
    ASSERT_TRUE(Fence());
    EXPECT_EQ(Flag->State, FlagState::Player);
    // Actor 2 as the carrier shows that the request made for actor 1 was refused: had it been
    // taken, the flag would have been held already when the peer asked for itself.
    EXPECT_EQ(Flag->AttachedToPlayerId, 2);

    // The carrier's teammate may not return it, nor the carrier drop it.
    FromPeer("DropRPC", {});
    FromPeer("ReturnByTeammateRPC", {});
    FromPeer("CaptureRPC", {1});  // at the flag's own pedestal
    // A capture at the carrier's pedestal, reported twice as the carrier stands there: one counts.
    FromPeer("CaptureRPC", {2});
    FromPeer("CaptureRPC", {2});
    ASSERT_TRUE(Fence());
    // The fence only shows that the master has handled the peer's calls. The announcement travels
    // the other way and needs a wait of its own.
    ASSERT_TRUE(PumpUntil([&] { return Peer->HasHeard("RegisterFlagEventRPC 1"); }));
    EXPECT_EQ(std::ranges::count(Peer->Heard, "RegisterFlagEventRPC 1"), 1);
    // The first report sends the flag home without a carrier, which leaves nothing for the second
    // to capture. The total of one also shows that the capture the peer registered by itself at
    // the start was not counted.
    EXPECT_EQ(CapturesOfTeam2(), 1);
    EXPECT_EQ(Flag->State, FlagState::Base);
    EXPECT_EQ(Flag->AttachedToPlayerId, 0);
    static_cast<void>(World.TakeErrors());
}

TEST_F(FlagRoomTest, ATeammateReturnsOnlyADroppedFlagOfItsTeam) {
    // The peer becomes a teammate of Flag. Fence reads the team from this same record and gives
    // the other flag to team 2.
    Battle->PlayerModels[2]->TeamId = 1;
    FromPeer("ReturnByTeammateRPC", {});  // still at its base
    ASSERT_TRUE(Fence());
    EXPECT_FALSE(Peer->HasHeard("RegisterFlagEventRPC 1"));
    // Called directly, the flag accepts a carrier of its own team. The team rule is met only on
    // the way through the network call, as the refused request below shows.
    Flag->ApplyAttach(1);
    Flag->ApplyDrop();
    FromPeer("AttachToPlayerRPC", {2});  // of the flag's team
    ASSERT_TRUE(Fence());
    EXPECT_EQ(Flag->State, FlagState::Dropped);
    EXPECT_FALSE(Peer->HasHeard("RegisterFlagEventRPC 1"));

    FromPeer("ReturnByTeammateRPC", {});
    ASSERT_TRUE(PumpUntil([&] { return Peer->HasHeard("RegisterFlagEventRPC 1"); }));
    EXPECT_EQ(Flag->State, FlagState::Base);
    static_cast<void>(World.TakeErrors());
}

TEST_F(FlagRoomTest, TheMasterDropsADeadCarriersFlagAndSendsHomeOneThatLeftThePlayArea) {
    // The master's own avatar, the peer's puppet, and a play area 40 m wide.
    Node& local = World.Instantiate(World.Content()->Get<Template>("Male player"));
    local.Require<net::NetworkView>().SetViewId(1001);
    BattleController::Seams.InitLocalAvatar(local, Battle->PlayerModel);
    Node& puppet = World.Instantiate(World.Content()->Get<Template>("Male"), Vector3{5, 0, 5}, Quaternion{});
    static_cast<void>(puppet.Require<NetworkPlayerController>().Init(2));
    Node& area = World.CreateNode("play box");
    Battle->PlayBox = area.AddComponent<physics::BoxCollider>();
    // The puppet at x = 5 is inside the area and at x = 30 outside it.
    Battle->PlayBox->Size = Vector3{40};

    ASSERT_TRUE(Flag->ApplyAttach(2));
    World.RunFrames();
    const Node& holder = *puppet.Require<NetworkPlayerController>().FlagHolder;
    EXPECT_LT(glm::distance(Flag->GetNode().Position(), holder.Position()), 0.01f);

    // Only the puppet is moved and its record stays alive, so it is the flag's place outside the
    // area that sends it home instead of dropping it.
    puppet.SetPosition({30, 0, 5});
    ASSERT_TRUE(PumpUntil([&] { return Flag->State == FlagState::Base; }));
    EXPECT_EQ(Flag->GetNode().Position(), Flag->Pedestal->FlagHolder->Position());

    // The carrier comes back inside before it takes the flag again, or the flag would be sent home
    // once more and the drop could not be seen.
    puppet.SetPosition({5, 0, 5});
    ASSERT_TRUE(Flag->ApplyAttach(2));
    World.RunFrames();
    Battle->PlayerModels[2]->State = PlayerGameState::Dead;
    ASSERT_TRUE(PumpUntil([&] { return Flag->State == FlagState::Dropped; }));
    // A dropped flag no longer hangs on the holder, so the tolerance is wider than the 0.01 used
    // while it is carried.
    EXPECT_LT(glm::distance(Flag->GetNode().Position(), holder.Position()), 0.5f);
    static_cast<void>(World.TakeErrors());
}

}  // namespace
}  // namespace tarnwick
