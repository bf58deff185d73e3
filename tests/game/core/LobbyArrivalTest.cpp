/*
 * Both tests replay the return from a battle: the loading overlay goes up, the lobby scene loads,
 * and the overlay's fall marks the end of the arrival. One checks that the room has been left by
 * then, the other that a playing video holds the arrival back.
 */
#include "engine/scene/Template.h"
#include "game/battle/RealtimeClient.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/core/StartUpTest.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {
namespace {

bool IsOverlayUp() {
    return LoadingController::Instance->GetNode().IsActive();
}

TEST_F(StartUpTest, TheWayBackFromABattleLeavesItsRoomBeforeTheLobbyShows) {
    GameRun& run = Launch();
    ASSERT_FALSE(run.RunToLobby().empty());
    GameController& root = GameRun::Root();

    std::optional<nlohmann::json> room;
    // The reply lands in a local variable through a reference, so the test has to wait for it here
    // before reading the room.
    root.StartRoutine(root.Client->RoomGet(std::nullopt, BattleMode::Deathmatch,
                                           [&room](nlohmann::json reply) { room = std::move(reply); }));
    ASSERT_TRUE(run.RunUntil([&] { return room.has_value(); }));
    root.StartRoutine(root.RealtimeClient->ConnectAndStart(room->value("mapId", ""), room->value("roomId", "")));
    ASSERT_TRUE(run.RunUntil([&] { return root.RealtimeClient->Joined; }));

    // As a battle's exit does: the overlay goes up and the lobby scene comes back.
    LoadingController::StartLoading();
    run.World.LoadScene("lobby");
    // The wait stops as soon as the overlay is down, so the checks below see the state in which
    // the lobby first becomes visible.
    ASSERT_TRUE(run.RunUntil([&] { return !IsOverlayUp(); }));
    EXPECT_FALSE(root.RealtimeClient->Joined);
    EXPECT_FALSE(root.RealtimeClient->IsConnected);
    EXPECT_TRUE(root.ScreenManager->Screens.Lobby->IsShown);
    EXPECT_THAT(run.World.TakeErrors(), testing::IsEmpty());
}

TEST_F(StartUpTest, AVideoAfterABattleKeepsTheOverlayDownUntilItEnds) {
    GameRun& run = Launch();
    ASSERT_FALSE(run.RunToLobby().empty());
    GameController& root = GameRun::Root();
    const Handle<BattleScreen> battle = root.ScreenManager->Screens.Battle.As<BattleScreen>();
    ASSERT_TRUE(battle);
    const Handle<Node> feed = &battle->Controls.EventScrollHolder.GetNode();
    // A stand-alone child serves as an old feed entry, so an empty feed later proves that the
    // arrival cleared it.
    feed->CreateChild("a kill of the last battle");

    // The video plays over the battle screen, which the battle's end left open.
    battle->Show();
    // Set before the scene loads, so that the arrival finds the video already playing.
    battle->IsShowingAd = true;
    LoadingController::StartLoading();
    run.World.LoadScene("lobby");
    // A fixed time is run because nothing is expected to finish: the arrival must still be waiting
    // after it.
    run.RunFor(2);
    EXPECT_FALSE(IsOverlayUp()) << "the overlay would hide the video";
    EXPECT_TRUE(feed->Children().empty()) << "the last battle's kill feed is cleared";
    EXPECT_TRUE(battle->IsShown) << "nothing is closed while the video plays";

    // Ending the video lets the arrival go on: the overlay rises within two frames, and the battle
    // screen is closed by the time it falls again.
    battle->IsShowingAd = false;
    run.World.RunFrames(2);
    EXPECT_TRUE(IsOverlayUp()) << "the rest of the arrival happens behind the overlay";
    ASSERT_TRUE(run.RunUntil([&] { return !IsOverlayUp(); }));
    EXPECT_FALSE(battle->IsShown);
    EXPECT_TRUE(root.ScreenManager->Screens.Lobby->IsShown);
}

}  // namespace
}  // namespace tarnwick
