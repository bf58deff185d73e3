/*
 * Checks the rules that decide what the battle UI shows by passing literal inputs to free or
 * static functions and comparing what they return. The first tests cover DecideBattleState, which
 * turns room state, player state and a few flags into one action plus side flags. Some of them
 * feed a chosen tab back in as the current one, to prove that a repeated call settles instead of
 * showing it again. The rest cover HUD text and numbers, match outcome, kill pictures and
 * scoreboard order.
 */
#include "game/battle_ui/BattleStateRules.h"

#include "engine/base/Text.h"
#include "game/battle_ui/BattleUiRules.h"
#include "game/battle_ui/WeaponButtonController.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using Action = BattleStateDecision::Action;
using R = RoomState;
using P = PlayerNetworkState;

// One row of the table: two input states and the two outputs expected. StatusPanel stands apart
// from the action because the two can differ: Entered in StartingRound shows the HUD and still
// wants the panel.
struct Cell {
    P State;
    R Room;
    Action Do;
    bool StatusPanel;
};

// The decision table for a living, unpaused player whose current tab is none of those named.
TEST(BattleStateTest, EachRoomAndPlayerStateChoosesItsTab) {
    const Cell cells[] = {
        {P::None, R::None, Action::Lobby, false},
        {P::None, R::RoundActive, Action::Nothing, false},
        {P::None, R::StartingRound, Action::Status, true},
        {P::Joining, R::PreWarm, Action::Status, true},
        {P::Joined, R::PreWarm, Action::Nothing, false},
        {P::Joined, R::NoRoundsYet, Action::ShowStart, false},
        {P::Joined, R::RoundActive, Action::ShowStart, false},
        {P::Joined, R::StartingRound, Action::Status, true},
        {P::Joined, R::PostRound, Action::ShowStart, false},
        {P::Entering, R::RoundActive, Action::Status, true},
        {P::Entered, R::PreWarm, Action::ShowHud, false},
        {P::Entered, R::StartingRound, Action::ShowHud, true},
        {P::RoundEndWaiting, R::PreWarm, Action::Nothing, false},
        {P::RoundEndWaiting, R::RoundActive, Action::Status, true},
        {P::RoundEnd, R::PostRound, Action::Status, true},
        {P::WaitingForReward, R::None, Action::Status, true},
        {P::GotReward, R::RoundActive, Action::Nothing, false},
        {P::GotReward, R::StartingRound, Action::Status, true},
        {P::GotReward, R::PostRound, Action::EndSequence, false},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(EnumName(cell.State) + " in " + EnumName(cell.Room));
        // Fields not named here keep their defaults, so the table also leans on those. The
        // ShowStart rows pass only while the default mode has a start tab and the default current
        // tab is a different one.
        const BattleStateDecision decision = DecideBattleState({.Room = cell.Room, .State = cell.State});
        EXPECT_EQ(decision.Do, cell.Do);
        EXPECT_EQ(decision.StatusPanel, cell.StatusPanel);
    }
}

TEST(BattleStateTest, TheStartTabFollowsTheModeAndIsNotShownTwice) {
    struct Case {
        BattleMode Mode;
        BattleTab Tab;
    };
    for (const Case& test : {Case{BattleMode::Duel, BattleTab::Duel}, Case{BattleMode::Deathmatch, BattleTab::DmStart},
                             Case{BattleMode::Team, BattleTab::Team}, Case{BattleMode::CaptureFlag, BattleTab::Team}}) {
        SCOPED_TRACE(EnumName(test.Mode));
        BattleStateInput input{.Room = R::NoRoundsYet, .State = P::Joined, .Mode = test.Mode};
        const BattleStateDecision first = DecideBattleState(input);
        EXPECT_EQ(first.Do, Action::ShowStart);
        EXPECT_EQ(first.StartTab, test.Tab);
        // Feeding the tab back in stands for the UI having shown it. The same input must then give
        // Nothing, or the tab would be shown again at the next decision.
        input.Current = test.Tab;
        EXPECT_EQ(DecideBattleState(input).Do, Action::Nothing);
    }
    // Survival has no start tab here, so the state that gives ShowStart in the four modes above
    // gives Nothing.
    EXPECT_EQ(DecideBattleState({.Room = R::NoRoundsYet, .State = P::Joined, .Mode = BattleMode::Survival}).Do,
              Action::Nothing);
}

TEST(BattleStateTest, DeathPauseAndACurrentTabChangeTheChoice) {
    // A dead player gets the death tab in every cell but the lobby's, once.
    BattleStateInput dead{.Room = R::RoundActive, .State = P::Entered, .IsDead = true};
    EXPECT_EQ(DecideBattleState(dead).Do, Action::ShowDeath);
    EXPECT_FALSE(DecideBattleState(dead).HudOn);
    dead.Current = BattleTab::Death;
    // Once the death tab is current, the choice falls through to the one for a living player, and
    // Entered in RoundActive gives ShowHud.
    EXPECT_EQ(DecideBattleState(dead).Do, Action::ShowHud);

    // Paused in game: the pause tab, and the HUD switched on beneath it.
    BattleStateInput paused{.Room = R::RoundActive, .State = P::Entered, .IsPaused = true};
    EXPECT_EQ(DecideBattleState(paused).Do, Action::ShowPause);
    EXPECT_TRUE(DecideBattleState(paused).HudOn);
    EXPECT_FALSE(DecideBattleState(paused).PauseOff);
    paused.Current = BattleTab::Pause;
    EXPECT_EQ(DecideBattleState(paused).Do, Action::Nothing);

    // The end of a paused round unpauses first.
    const BattleStateDecision end = DecideBattleState({.Room = R::PostRound, .State = P::GotReward, .IsPaused = true});
    // One decision carries the flags and the action together, so unpausing does not cost the end
    // sequence its turn.
    EXPECT_TRUE(end.Unpause);
    EXPECT_TRUE(end.PauseOff);
    EXPECT_EQ(end.Do, Action::EndSequence);
    // A reward that comes when the room already plays the next round ends the pause all the same: the player's next
    // round starts unpaused.
    for (const R room : {R::PreWarm, R::RoundActive, R::StartingRound}) {
        EXPECT_TRUE(DecideBattleState({.Room = room, .State = P::GotReward, .IsPaused = true}).Unpause)
            << EnumName(room);
    }

    // With the HUD already current, a starting round shows the status.
    EXPECT_EQ(DecideBattleState({.Room = R::StartingRound, .State = P::Entered, .Current = BattleTab::InGame}).Do,
              Action::Status);
    // Only the room differs from the check above: with the HUD current, an active round leaves it
    // alone.
    EXPECT_EQ(DecideBattleState({.Room = R::RoundActive, .State = P::Entered, .Current = BattleTab::InGame}).Do,
              Action::Nothing);

    // No battle left: nothing but the lobby's step.
    EXPECT_EQ(DecideBattleState({.Room = R::RoundActive, .State = P::Entered, .HasBattle = false}).Do, Action::Nothing);
}

TEST(BattleStateTest, TheStatusTextNamesBothStates) {
    EXPECT_EQ(StatusText(R::StartingRound, P::Joined), "Player state: Joined\nRoom state: StartingRound");
}

TEST(BattleHudRulesTest, ClockRankReticleAndCooldowns) {
    EXPECT_EQ(FormatClock(75), "1:15");
    EXPECT_EQ(FormatClock(5), "0:05");
    // The fraction is dropped, not rounded: 65.9 counts as 65 seconds, so 1:05 and not 1:06.
    EXPECT_EQ(FormatClock(65.9f), "1:05");
    EXPECT_EQ(DeathmatchRank({30, 50, 50, 10}, 50), 1);
    // The rank is one more than the number of higher scores. Two 50s stand above 30, which gives
    // 3, while the tied 50s share rank 1.
    EXPECT_EQ(DeathmatchRank({30, 50, 50, 10}, 30), 3);
    // A score that is not in the list has no rank and gives 0, even though 40 would fall between
    // the two.
    EXPECT_EQ(DeathmatchRank({30, 50}, 40), 0);
    EXPECT_FLOAT_EQ(ReticleSize(0), 33);
    EXPECT_FLOAT_EQ(ReticleSize(1), 46.2f);
    // The fill is the part still to run: 1 of 4 gives 1 - 1/4 = 0.75. Past the full length there
    // is no value at all, so callers must test for one before reading it.
    EXPECT_FLOAT_EQ(CooldownFill(1, 4).value(), 0.75f);
    EXPECT_FALSE(CooldownFill(5, 4).has_value());
    EXPECT_EQ(MedalSpriteName(BattleActions::HeadshotKill, 0), "headshotkill");
    // The number in the name stops following the argument: 3 gives mp2, but 9 gives mp6 and not
    // mp8.
    EXPECT_EQ(MedalSpriteName(BattleActions::MultipleKill, 9), "mp6");
    EXPECT_EQ(MedalSpriteName(BattleActions::MultipleKill, 3), "mp2");
}

TEST(BattleHudRulesTest, TheClipTextByWeaponKind) {
    EXPECT_EQ(WeaponButtonController::ClipText(WeaponType::Machine, 30, 90), "30");
    EXPECT_EQ(WeaponButtonController::ClipText(WeaponType::Pistol, 7, 21), "7/21");
    EXPECT_EQ(WeaponButtonController::ClipText(WeaponType::Melee, 0, 0), "");
}

TEST(BattleHudRulesTest, TheOutcomeComparesPointsAndInObjectiveModesScores) {
    // The last pair is compared first: 12 beats 7, so the result is 1 despite 10 against 90. A tie
    // there is a draw in Team and Duel, while CaptureFlag and CapturePoint go on to the first
    // pair, where 90 against 10 gives 1 and 10 against 90 gives -1.
    EXPECT_EQ(VictoryOver(BattleMode::Team, 10, 90, 12, 7), 1);
    EXPECT_EQ(VictoryOver(BattleMode::Team, 90, 10, 7, 12), -1);
    EXPECT_EQ(VictoryOver(BattleMode::Team, 90, 10, 7, 7), 0);
    EXPECT_EQ(VictoryOver(BattleMode::Duel, 90, 10, 3, 3), 0);
    EXPECT_EQ(VictoryOver(BattleMode::CaptureFlag, 90, 10, 2, 2), 1);
    EXPECT_EQ(VictoryOver(BattleMode::CapturePoint, 10, 90, 2, 2), -1);
}

TEST(KillFeedRulesTest, ThePictureKeyByWeaponKind) {
    struct Case {
        WeaponType Type;
        bool IsSelf;
        const char* Key;
    };
    // The last case shows that a self-kill overrides the weapon: a pistol gives "suicide".
    for (const Case& test :
         {Case{WeaponType::Special, false, "sniper"}, Case{WeaponType::Rifle, false, "sniper"},
          Case{WeaponType::Heavy, false, "rocketlauncher"}, Case{WeaponType::Grenade, false, "grenade"},
          Case{WeaponType::Melee, false, "melee"}, Case{WeaponType::Pistol, true, "suicide"}}) {
        EXPECT_EQ(KillIconKey(test.Type, test.IsSelf), test.Key);
    }
    const std::vector<std::string> names = {"kill_default", "kill_sniper", "kill_pistol", "kill_suicide"};
    EXPECT_EQ(FindSpriteContaining(names, "sniper"), 1u);
    EXPECT_EQ(FindSpriteContaining(names, "shotgun"), std::nullopt);
    // The key is matched as a part of the name and must fit only one sprite. "kill" occurs in all
    // four names, so the lookup throws instead of picking one.
    EXPECT_THROW(FindSpriteContaining(names, "kill"), Error);
}

TEST(ScoreboardRulesTest, HighestScoresFirstAndTiesByActorNumber) {
    struct Row {
        int ActorId, Scores;
    };
    // The three 50s are listed as 2, 7, 3 on purpose: a stable sort by score alone would keep that
    // order and fail, so the expected 2, 3, 7 proves the tie-break.
    const std::vector<Row> rows = {{4, 10}, {2, 50}, {7, 50}, {1, 30}, {3, 50}};
    std::vector<int> order;
    for (const Row* row : RankByScores(std::span<const Row>(rows))) order.push_back(row->ActorId);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 7, 1, 4}));
}

}  // namespace
}  // namespace tarnwick
