#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "engine/room/NetworkView.h"
#include "game/backend/Client.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/core/GameController.h"
#include "rooms/RoomTest.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

/// The battle's frame without its set-up, which would load a map.
class FrameOnlyBattle : public BattleController {
protected:
    void OnStart() override {}
};

/// This client is actor 2 of a real room: actor 1, the first master, and actors 3 and 4 are bare peers. The backend
/// knows no session, so a result never comes: a client that has ended its round waits for its reward for as long as
/// the test runs.
class RoundEndRoomTest : public net::RoomTest {
protected:
    void SetUp() override {
        GameController::IsInit = true;
        BattleController::ModeInfo.Mode = BattleMode::Deathmatch;
        Root.Client = std::make_shared<Client>("http://127.0.0.1:1/server/api/");
        First = &Join();
        Enter(Network, "room", {.MaxPlayers = 20, .Ticket = "world"});
        ASSERT_EQ(Network.LocalMember()->ActorNumber, 2);
        Third = &Join();
        Fourth = &Join();

        Node& holder = World.CreateNode("battle");
        Battle = holder.AddComponent<FrameOnlyBattle>();
        BattleController::Instance = Battle;
        for (const int actor : {1, 2, 3, 4}) {
            auto record = std::make_shared<BattlePlayerModel>();
            record->ActorId = record->TeamId = actor;
            record->MaxHealth = 100;
            record->PrepareForRound(true);
            Battle->PlayerModels[actor] = record;
        }
        Battle->PlayerModel = Battle->PlayerModels[2];
        Battle->_networkView = holder.AddComponent<net::NetworkView>();
        Battle->_networkView->SetViewId(BattleController::kViewId);
        Battle->RoundLenght = 5;
        ASSERT_TRUE(PumpUntil([&] { return Network.CurrentRoom()->FindMember(4) != nullptr; }));
    }
    void TearDown() override {
        Root.Client = nullptr;
        BattleController::Instance = nullptr;
        BattleController::ModeInfo = {};
    }
    void Pump() override {
        RoomTest::Pump();
        World.RunFrames();
    }
    /// Pumps for that long on the wall clock, which the service's messages take.
    void PumpFor(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    /// The round that this client plays has run past its time: the next frame ends it.
    void PlayARoundToItsEnd() {
        if (Battle->IsMaster()) {
            Battle->SetRoomStart(Network.Time() - 10);
            Battle->SetRoomState(RoomState::RoundActive);
        } else {
            ASSERT_TRUE(First->SetRoomProperties(
                {{"state", static_cast<int>(RoomState::RoundActive)}, {"start", Network.Time() - 10}}));
            ASSERT_TRUE(PumpUntil([&] {
                Battle->ReadRoomState();
                return Battle->GetRoomState() == RoomState::RoundActive;
            }));
        }
        Battle->SetState(PlayerNetworkState::Entered);
        ASSERT_TRUE(PumpUntil([&] { return Battle->State() >= PlayerNetworkState::RoundEndWaiting; }));
    }
    void Leave(net::Player& peer) {
        const int actor = peer.LocalMember()->ActorNumber;
        ASSERT_TRUE(peer.LeaveRoom());
        ASSERT_TRUE(PumpUntil([&] { return !Network.CurrentRoom()->FindMember(actor); }));
        // The close that a leave might start has its report to wait for, and its call to travel.
        PumpFor(1.5);
    }
    long Closes(const net::Player& peer, int master) const {
        return std::ranges::count(peer.Heard, fmt::format("EndRoundRpc {}", master));
    }

    TestWorld World{OpenTestContent()};
    net::RoomNetwork& Network = World.Get<net::RoomNetwork>();
    GameController& Root = GameController::Instance();
    Handle<BattleController> Battle;
    net::Player* First = nullptr;
    net::Player* Third = nullptr;
    net::Player* Fourth = nullptr;
};

TEST_F(RoundEndRoomTest, AMasterClosesItsRoundOnceWhoeverLeavesWhileItWaitsForItsReward) {
    ASSERT_NO_FATAL_FAILURE(Leave(*First));
    ASSERT_TRUE(Battle->IsMaster());
    ASSERT_NO_FATAL_FAILURE(PlayARoundToItsEnd());
    ASSERT_TRUE(PumpUntil([&] { return Closes(*Fourth, 2) == 1; }));
    ASSERT_EQ(Battle->State(), PlayerNetworkState::WaitingForReward);
    EXPECT_EQ(Battle->GetRoomState(), RoomState::PostRound);

    ASSERT_NO_FATAL_FAILURE(Leave(*Third));
    EXPECT_EQ(Closes(*Fourth, 2), 1);
    EXPECT_EQ(Battle->State(), PlayerNetworkState::WaitingForReward);
    static_cast<void>(World.TakeErrors());
}

TEST_F(RoundEndRoomTest, ANewMasterClosesOnlyARoundThatItsPredecessorLeftOpen) {
    // The master leaves before its close: the player who follows it closes the round once.
    ASSERT_NO_FATAL_FAILURE(PlayARoundToItsEnd());
    ASSERT_EQ(Battle->State(), PlayerNetworkState::RoundEndWaiting);
    ASSERT_NO_FATAL_FAILURE(Leave(*First));
    ASSERT_TRUE(Battle->IsMaster());
    EXPECT_EQ(Closes(*Fourth, 2), 1);
    EXPECT_EQ(Battle->GetRoomState(), RoomState::PostRound);
    ASSERT_NO_FATAL_FAILURE(Leave(*Third));
    EXPECT_EQ(Closes(*Fourth, 2), 1);
    static_cast<void>(World.TakeErrors());
}

TEST_F(RoundEndRoomTest, ANewMasterLeavesARoundClosedThatItsPredecessorClosed) {
    ASSERT_NO_FATAL_FAILURE(PlayARoundToItsEnd());
    First->Call(BattleController::kViewId, "EndRoundRpc", net::Target::All, {});
    ASSERT_TRUE(PumpUntil([&] { return Battle->State() == PlayerNetworkState::WaitingForReward; }));
    ASSERT_NO_FATAL_FAILURE(Leave(*First));
    ASSERT_TRUE(Battle->IsMaster());
    EXPECT_EQ(Closes(*Fourth, 2), 0);
    EXPECT_EQ(Battle->State(), PlayerNetworkState::WaitingForReward);
    static_cast<void>(World.TakeErrors());
}

TEST_F(RoundEndRoomTest, AMastersCloseThatComesBeforeTheOwnEndOfTheRoundEndsItOnceAndAtOnce) {
    // The master's close reaches this client a moment before its own clock runs out, and the master leaves.
    const double start = Network.Time() - Battle->RoundLenght + 3;
    ASSERT_TRUE(First->SetRoomProperties({{"state", static_cast<int>(RoomState::RoundActive)}, {"start", start}}));
    ASSERT_TRUE(PumpUntil([&] {
        Battle->ReadRoomState();
        return Battle->GetRoomState() == RoomState::RoundActive && Battle->RoomStart() == start;
    }));
    Battle->SetState(PlayerNetworkState::Entered);
    First->Call(BattleController::kViewId, "EndRoundRpc", net::Target::All, {});
    ASSERT_NO_FATAL_FAILURE(Leave(*First));
    ASSERT_TRUE(Battle->IsMaster());

    ASSERT_TRUE(PumpUntil([&] { return Battle->State() == PlayerNetworkState::WaitingForReward; }));
    EXPECT_LT(Network.Time() - (start + Battle->RoundLenght), 3) << "it waited for a close that had come";
    PumpFor(1);
    EXPECT_EQ(Closes(*Fourth, 2), 0);
    static_cast<void>(World.TakeErrors());
}

TEST_F(RoundEndRoomTest, ALeaverLeavesItsTeamOnlyWhatItHadInTheRound) {
    BattleController::ModeInfo.Mode = BattleMode::Team;
    Battle->Teams.Init(BattleController::ModeInfo);
    // Actor 3 sits this round out on the last one's record; actor 4 plays it.
    for (const auto [actor, kills] : {std::pair{3, 3}, std::pair{4, 2}}) {
        Battle->PlayerModels[actor]->TeamId = 2;
        Battle->PlayerModels[actor]->Kills = kills;
    }
    Battle->CountInRound(4);
    BattleTeamModel& team = *Battle->Teams.TeamGet(2);
    EXPECT_EQ(team.VictoryPoints(), 2);

    ASSERT_NO_FATAL_FAILURE(Leave(*Third));
    EXPECT_EQ(std::pair(team.Left, team.SavedKills), std::pair(0, 0));
    ASSERT_NO_FATAL_FAILURE(Leave(*Fourth));
    EXPECT_EQ(std::pair(team.Left, team.SavedKills), std::pair(1, 2));
    EXPECT_EQ(team.VictoryPoints(), 2);
    static_cast<void>(World.TakeErrors());
}

TEST_F(RoundEndRoomTest, OnlyANewMasterCarriesOnTheStartOfARound) {
    // The old master leaves while it starts a round: its follower starts it.
    First->SetRoomProperties({{"state", static_cast<int>(RoomState::StartingRound)}});
    ASSERT_TRUE(PumpUntil([&] {
        Battle->ReadRoomState();
        return Battle->GetRoomState() == RoomState::StartingRound;
    }));
    ASSERT_NO_FATAL_FAILURE(Leave(*First));
    ASSERT_TRUE(PumpUntil([&] { return Battle->GetRoomState() == RoomState::RoundActive; }));
    const double start = Battle->RoomStart();
    EXPECT_GT(start, 0);

    // A master that starts a round itself is not made to start it again by a leave.
    Battle->SetRoomState(RoomState::StartingRound);
    ASSERT_NO_FATAL_FAILURE(Leave(*Third));
    EXPECT_EQ(Battle->GetRoomState(), RoomState::StartingRound);
    EXPECT_EQ(Battle->RoomStart(), start);
    static_cast<void>(World.TakeErrors());
}

}  // namespace
}  // namespace tarnwick
