#include "engine/widgets/Widgets.h"
#include "game/core/StartUpTest.h"
#include "game/menus/LobbyScreen.h"
#include "game/menus/MapChooserItem.h"
#include "game/menus/MapChooserScreen.h"
#include "game/menus/TutorScreen.h"
#include "game/ui/ScreenManager.h"
#include "support/ApiPlayer.h"

namespace tarnwick {
namespace {

/// The whole road from start-up: the lobby scene shows the lobby, and the chooser knows the rooms before it opens.
TEST_F(StartUpTest, TheLobbyFollowsTheStartUpAndTheBattleButtonOpensACountedChooser) {
    ApiPlayer other(Host.ApiUrl(), "device of a player in a duel");
    other.Get("battle/room_get", {{"mode", "Duel"}});

    GameRun& run = Launch();
    ASSERT_FALSE(run.RunToLobby().empty());
    ScreenManager& screens = *GameRun::Root().ScreenManager;
    const Handle<LobbyScreen> lobby = screens.Screens.Lobby.As<LobbyScreen>();
    ASSERT_TRUE(lobby);
    EXPECT_EQ(screens.Top(), lobby);

    MapChooserScreen& chooser = *screens.Screens.MapChooser;
    EXPECT_FALSE(chooser.GetNode().IsActive());
    const auto duelPlayers = [&chooser]() -> std::string {
        for (const Handle<MapChooserItem>& card : chooser.Controls.Items) {
            if (card->Mode == BattleMode::Duel) return card->Controls.PlayersCount->GetText();
        }
        return "no card";
    };
    ASSERT_TRUE(run.RunUntil([&] { return duelPlayers() == "1"; }));

    // A new player reads the privacy notice first, which lies in front of the menu.
    ASSERT_TRUE(run.RunUntil([&] { return lobby->Controls.Privacy->GetNode().IsActive(); }));
    EXPECT_THROW(run.Tap(lobby->Controls.ButtonStartBattle.GetNode()), Error);
    run.Tap(lobby->Controls.PrivacyButtonClose.GetNode());
    // Then the tutorial, which opens by itself in a new player's first run.
    const Handle<TutorScreen> tutor = screens.Screens.Tutor.As<TutorScreen>();
    ASSERT_TRUE(run.RunUntil([&] { return tutor->IsShown && tutor->GetNode().IsActive(); }));
    run.Tap(tutor->Controls.CloseButton.GetNode());
    run.Tap(lobby->Controls.ButtonStartBattle.GetNode());
    EXPECT_EQ(screens.Top(), &chooser);
    EXPECT_EQ(duelPlayers(), "1");
}

}  // namespace
}  // namespace tarnwick
