/*
 * Drives the battle screen through whole rounds without a server. A shared BattleView holds the
 * made-up state of room, players and avatar; a test changes it, hands room and state to the
 * screen, lets frames or seconds run and then reads the controls. Plain avatar values need just a
 * frame, while tab changes go through Update. Callbacks on the view and the screen are replaced by
 * recorders, so a click or an end sequence shows up as a count or a list. Timed checks add up the
 * seconds already run, so inserting or removing a wait shifts the later checks of that test.
 */
#include "engine/base/Paths.h"
#include "engine/widgets/Widgets.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle_ui/BattleDailyItem.h"
#include "game/battle_ui/BattleDeathItems.h"
#include "game/battle_ui/BattleDeathScreenTab.h"
#include "game/battle_ui/BattleDeathmatchTabs.h"
#include "game/battle_ui/BattleDuelScreenTab.h"
#include "game/battle_ui/BattleIngameScreenTab.h"
#include "game/battle_ui/BattleKillEventItem.h"
#include "game/battle_ui/BattleLevelupTab.h"
#include "game/battle_ui/BattlePauseScreenTab.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleStartItem.h"
#include "game/battle_ui/BattleTeamScreenTab.h"
#include "game/battle_ui/BattleView.h"
#include "game/battle_ui/TouchControls.h"
#include "game/battle_ui/WeaponButtonController.h"
#include "game/core/AssetManager.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/LaunchOptions.h"
#include "game/core/PoolManager.h"
#include "game/locale/Locale.h"
#include "game/ui/ScreensTest.h"

namespace tarnwick {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

/// The battle screen of the root object's UI over a made-up team round; the local player is actor 1 of team 1.
class BattleScreenTest : public ScreensTest {
protected:
    // Sets up a team round in play with the local player entered. Many tests lean on these
    // figures: 75 seconds reads as 1:15, six places make three rows a side, and the victory points
    // 12 and 7 differ from the total scores, so a mix-up of the two shows.
    BattleScreenTest() {
        View = std::make_shared<BattleView>();
        View->ModeInfo.Mode = BattleMode::Team;
        View->ModeInfo.MaxPlayers = 6;
        View->Room = RoomState::RoundActive;
        View->State = PlayerNetworkState::Entered;
        View->TimeLeft = 75;
        View->LocalActorId = 1;
        View->HasAvatar = true;
        // Ada and Cy tie at 30 on purpose, so that the order within a side must fall back on the
        // actor number. Cy sits at index 2, which the scoreboard test relies on when it raises
        // that score.
        View->Players = {{.ActorId = 1, .UserName = "Ada", .TeamId = 1, .Scores = 30},
                         {.ActorId = 2, .UserName = "Bo", .TeamId = 2, .Scores = 50},
                         {.ActorId = 3, .UserName = "Cy", .TeamId = 1, .Scores = 30},
                         {.ActorId = 4, .UserName = "Di", .TeamId = 1, .Scores = 40}};
        View->Teams = {{.Id = 1, .TotalScores = 100, .VictoryPoints = 12},
                       {.Id = 2, .Left = 1, .SavedKills = 4, .TotalScores = 50, .VictoryPoints = 7}};
        // The view is published before the screen is shown, so the screen finds a battle from its
        // first frame. Both share one object, and later changes through View reach the screen
        // without publishing it again.
        BattleView::Current = View;
        Screen = Manager->Screens.Battle->GetNode().Require<BattleScreen>();
        Screen->Show();
        World.RunFrames();
    }
    // Current is static and would outlive the test; clearing it keeps the next test from starting
    // with this one's battle.
    ~BattleScreenTest() override { BattleView::Current.reset(); }

    // Tells the screen the view's present room and player state, then lets frames run so that the
    // resulting changes take effect. A test that changes Room or State must call this; setting the
    // fields alone does not announce the change.
    void Update() {
        Screen->UpdateState(View->Room, View->State);
        World.RunFrames();
    }

    // Reads the rows in child order, which is the order on screen. Rows on their way out are not
    // filtered, so a leftover row would show as an extra name; each row must have a child "name"
    // with a text.
    std::vector<std::string> Names(const Control<Node>& holder) const {
        std::vector<std::string> names;
        for (Node* row : holder->Children()) names.push_back(row->Get("name").Require<widgets::Text>().GetText());
        return names;
    }

    /// The children that are not on their way out.
    static std::vector<Node*> Live(Node& holder) {
        // A destroyed node can still be among the children for a while, so a count taken straight
        // after a rebuild would include the old ones. Filtering on IsBeingDestroyed leaves those
        // that stay.
        std::vector<Node*> live;
        for (Node* child : holder.Children()) {
            if (!child->IsBeingDestroyed()) live.push_back(child);
        }
        return live;
    }

    // The same object as BattleView::Current until a test resets that pointer to play the return
    // to the lobby; this one then still keeps the view alive.
    std::shared_ptr<BattleView> View;
    Handle<BattleScreen> Screen;
};

// Covers the HUD parts that follow the view: weapon buttons, grenade counter and healing effect.
// The buttons are rebuilt by an explicit call, while grenade and healing are picked up by the
// running frames.
TEST_F(BattleScreenTest, TheHudMakesAQuickSlotButtonForEachSlotAndShowsTheHealing) {
    // Three of the five slots are filled, and the melee weapon has no ammunition, so the test sees
    // a clip text, an empty clip text and an empty slot.
    View->Weapons = {{.Slot = ItemSlot::Melee, .Name = "Hook", .Type = WeaponType::Melee},
                     {.Slot = ItemSlot::Light, .Name = "Wren", .Type = WeaponType::Pistol, .Count = 7, .Rest = 21},
                     {.Slot = ItemSlot::Heavy,
                      .Name = "Boom",
                      .Type = WeaponType::Heavy,
                      .Count = 1,
                      .Rest = 3,
                      .IsSelected = true}};
    Update();
    BattleIngameScreenTab& hud = *Screen->Controls.InGameTab;
    hud.UpdateWeaponButtons();
    hud.UpdateWeaponButtons();  // as a respawn does: the buttons are made again, not added
    World.RunFrames();
    // Counts the surviving nodes as well as the controller list: a second build that forgot to
    // remove the first would leave ten nodes here.
    ASSERT_EQ(Live(*hud.Controls.WeaponsHolder).size(), 5u);
    ASSERT_EQ(hud.WeaponButtons().size(), 5u);
    // Gives a button's three texts in one list, so that a failure shows them together; at() throws
    // instead of reading past the end if too few buttons were made.
    const auto shown = [&hud](size_t index) {
        const WeaponButtonController& button = *hud.WeaponButtons().at(index);
        return std::vector{button.Controls.NumberText->GetText(), button.Controls.NameText->GetText(),
                           button.Controls.ClipText->GetText()};
    };
    // Melee, light, main, heavy, special: a slot without a weapon has neither number nor name.
    EXPECT_THAT(shown(0), ElementsAre("1", "Hook", ""));
    EXPECT_THAT(shown(1), ElementsAre("2", "Wren", "7/21"));
    EXPECT_THAT(shown(2), ElementsAre("", Locale::no_weapon(), ""));
    EXPECT_THAT(shown(3), ElementsAre("4", "Boom", "1/3"));
    EXPECT_THAT(shown(4), ElementsAre("", Locale::no_weapon(), ""));

    std::vector<ItemSlot> taken;
    // Records the slots asked for. Button 3 is the heavy slot and button 2 the empty main slot, so
    // the two clicks must yield a single entry.
    View->LoadWeaponInSlot = [&taken](ItemSlot slot) { taken.push_back(slot); };
    hud.WeaponButtons()[3]->GetNode().Require<widgets::Button>().OnClick();
    hud.WeaponButtons()[2]->GetNode().Require<widgets::Button>().OnClick();
    EXPECT_THAT(taken, ElementsAre(ItemSlot::Heavy)) << "an empty slot takes nothing";

    // Two weapons in one slot: the slots before it keep their buttons, it and those after get none.
    View->Weapons.push_back({.Slot = ItemSlot::Light, .Name = "Spare", .Type = WeaponType::Pistol});
    // Slots are built in order: melee gets its button, then light finds both Wren and Spare and
    // throws. The earlier five are gone by then, hence one live button afterwards. The rest of the
    // test uses other controls and does not need the buttons.
    EXPECT_THROW(hud.UpdateWeaponButtons(), Error);
    World.RunFrames();
    EXPECT_EQ(Live(*hud.Controls.WeaponsHolder).size(), 1u);

    // A grenade thrown a second ago with four seconds to reload: the counter and the phone's button agree.
    View->Avatar.GrenadeName = "Grenade";
    // The fill is the share of the reload still to wait: one second gone of four leaves 3 / 4 =
    // 0.75. The test sets SinceGrenade by hand, so the value does not depend on how long the
    // frames take.
    View->Avatar.Grenades = 3;
    View->Avatar.SinceGrenade = 1;
    View->Avatar.GrenadeReload = 4;
    World.RunFrames();
    EXPECT_EQ(hud.Controls.GrenadeText->GetText(), "Grenade: 3");
    EXPECT_EQ(hud.Controls.MobileBtnGrenadeText->GetText(), "3");
    EXPECT_FLOAT_EQ(hud.Controls.GrenadeFill->FillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(hud.Controls.MobileBtnGrenadeFill->FillAmount(), 0.75f);
    // Five seconds are more than the four of the reload, so nothing is left to wait for and the
    // phone's overlay is switched off rather than drawn empty.
    View->Avatar.SinceGrenade = 5;
    World.RunFrames();
    EXPECT_FALSE(hud.Controls.MobileBtnGrenadeFill.GetNode().IsActive());

    // Checked before, during and after healing, so an effect that is stuck on or off fails
    // whichever way it sticks.
    EXPECT_FALSE(hud.Controls.Healing_fx.GetNode().IsActive());
    View->Avatar.IsHealing = true;
    World.RunFrames();
    EXPECT_TRUE(hud.Controls.Healing_fx.GetNode().IsActive());
    View->Avatar.IsHealing = false;
    World.RunFrames();
    EXPECT_FALSE(hud.Controls.Healing_fx.GetNode().IsActive());
}

TEST_F(BattleScreenTest, MedalsShowOneAfterAnotherAndEndWithTheBattle) {
    Update();
    BattleIngameScreenTab& hud = *Screen->Controls.InGameTab;
    // The battle object that the medals run on.
    Node& battle = World.CreateNode("battle");
    // The medals' routine needs a component to run on, and it must belong to the battle's node so
    // that destroying the node ends the routine. A handle is kept rather than a bare pointer
    // because the lambda outlives the node.
    const Handle<PoolManager> host = &battle.AddComponent<PoolManager>();
    View->StartRoutine = [host](Routine routine) {
        if (host) host->StartRoutine(std::move(routine));
    };
    // Names the medals by their sprites, skipping those being removed, so that the list holds what
    // the player still sees.
    const auto medals = [&hud] {
        std::vector<std::string> names;
        for (Node* medal : Live(*hud.Controls.ActionHolder)) {
            names.push_back(medal->Require<widgets::Image>().GetSprite()->Name);
        }
        return names;
    };
    // Two kills and an assist make two medals, one after the other. At 1.85 s the first has had
    // its 1.8 s and the assist is up; at 3.7 s, past 2 x 1.8 = 3.6, the holder is empty.
    hud.ShowBattleActions({BattleActions::Kill, BattleActions::Kill, BattleActions::Assist});
    World.RunFrames();
    EXPECT_THAT(medals(), ElementsAre("kill"));
    World.RunFor(1.85);
    EXPECT_THAT(medals(), ElementsAre("assist")) << "the same action once, each for 1.8 s";
    World.RunFor(1.85);
    EXPECT_THAT(medals(), testing::IsEmpty());

    // Nine kills show the sprite mp6, so the number in the sprite's name does not simply follow
    // the kill count.
    View->Avatar.KillsIn30Seconds = 9;
    hud.ShowBattleActions({BattleActions::MultipleKill});
    World.RunFrames();
    EXPECT_THAT(medals(), ElementsAre("mp6"));
    // The routine that would take the medal away goes with the battle's node, so even after two
    // seconds the medal is still there. Clear has to remove it, or it would hang over whatever
    // comes next.
    battle.Destroy();
    World.RunFor(2);
    EXPECT_THAT(medals(), ElementsAre("mp6")) << "left behind when the battle goes";
    Screen->Clear();
    World.RunFrames();
    EXPECT_THAT(medals(), testing::IsEmpty());
}

TEST_F(BattleScreenTest, TheTabFollowsTheStatesAndThePause) {
    Update();
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::InGame);
    EXPECT_EQ(Screen->Controls.InGameTab->Controls.TimeText->GetText(), "1:15");

    // Pausing first switches the HUD off. A state update during the pause switches it on again
    // beneath, but must not take the current tab away from the pause.
    Screen->SetIsPaused(true);
    World.RunFrames();
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::Pause);
    EXPECT_FALSE(Screen->Controls.InGameTab.GetNode().IsActive());
    Update();
    EXPECT_TRUE(Screen->Controls.InGameTab.GetNode().IsActive()) << "the HUD comes back beneath the pause";
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::Pause);

    // Calls the handler as a click would. No state update follows, so the return to the HUD has to
    // come from the unpausing itself.
    Screen->Controls.PauseTab->Controls.ContinueButton->OnClick();
    World.RunFrames();
    EXPECT_FALSE(Screen->IsPaused());
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::InGame);

    // An entered player in a starting round has no tab of their own; the screen then falls back to
    // a text that names both states.
    View->Room = RoomState::StartingRound;
    Update();
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::None);
    EXPECT_TRUE(Screen->Controls.RoomState.GetNode().IsActive());
    EXPECT_EQ(Screen->Controls.RoomStateText->GetText(), "Player state: Entered\nRoom state: StartingRound");
}

// Walks through leaving: the question answered with no, the question again answered with yes, and
// the farewell. ExitBattle is counted to show that it is called at the last step and not at the
// yes.
TEST_F(BattleScreenTest, TheLeaveAsksFirstAndLeavesOnlyAtTheFarewell) {
    int exits = 0;
    View->ExitBattle = [&exits] { ++exits; };
    Screen->SetIsPaused(true);
    World.RunFrames();
    BattlePauseScreenTab& pause = *Screen->Controls.PauseTab;
    BattleExitControl& exit = *pause.Controls.ExitControl;
    // The question takes the place of the pause's main part, so Main must come back when the
    // player answers no; otherwise the pause would be left without its buttons.
    pause.Controls.LeaveButton->OnClick();
    World.RunFrames();
    EXPECT_FALSE(pause.Controls.Main.GetNode().IsActive());
    exit.Controls.PenaltyNoButton->OnClick();
    World.RunFrames();
    EXPECT_TRUE(pause.Controls.Main.GetNode().IsActive());
    EXPECT_FALSE(exit.GetNode().IsActive());

    // Opens the question a second time, because the exit control is reused and has to start from
    // its first step again.
    pause.Controls.LeaveButton->OnClick();
    World.RunFrames();
    EXPECT_TRUE(exit.Controls.Penalty.GetNode().IsActive()) << "the question again, not the farewell";
    exit.Controls.PenaltyYesButton->OnClick();
    World.RunFrames();
    EXPECT_FALSE(pause.Controls.Title.GetNode().IsActive());
    EXPECT_TRUE(exit.Controls.End.GetNode().IsActive());
    EXPECT_EQ(exits, 0);
    // The handler calls ExitBattle directly, so the count can be checked without running a frame.
    exit.Controls.EndButtonOk->OnClick();
    EXPECT_EQ(exits, 1);
}

// Covers the table's order, its filler rows, the line for those who left and the mark of the local
// player, then the live refresh.
TEST_F(BattleScreenTest, TheScoreboardOrdersEachSideAndMarksTheLocalPlayer) {
    // A player who has joined but not entered sees the team table instead of the HUD.
    View->State = PlayerNetworkState::Joined;
    Update();
    ASSERT_EQ(Screen->CurrentTabKind(), BattleTab::Team);
    BattleTeamScreenTab& team = *Screen->Controls.TeamTab;
    // Three rows a side; equal scores by actor number; the other side gets its leavers' line once.
    EXPECT_THAT(Names(team.Controls.HolderLeft), ElementsAre("Di", "Ada", "Cy"));
    // The other side has one player for three places, so two rows carry this filler name; the
    // leavers' line comes below the three places, as a fourth row.
    const std::string empty = "<" + Locale::empty() + ">";
    EXPECT_THAT(Names(team.Controls.HolderRight), ElementsAre("Bo", empty, empty, Locale::players_left_the_match(1)));
    // Long enough for the table to refresh itself more than once; a refresh that added the
    // leavers' line again would give more than four rows.
    World.RunFor(2.5);
    EXPECT_EQ(team.Controls.HolderRight->ChildCount(), 4);

    // Returns the row as a BattleStartItem by its place in the holder; the index is the position
    // after sorting, not the player's place in the view.
    const auto row = [](const Control<Node>& holder, int index) -> BattleStartItem& {
        return holder->Child(index).Require<BattleStartItem>();
    };
    // Ada, the local actor, is second on the left after Di. Her row swaps the plain background for
    // the active one, and Di's above does not.
    EXPECT_TRUE(row(team.Controls.HolderLeft, 1).Controls.BackgroundActive.GetNode().IsActive());
    EXPECT_FALSE(row(team.Controls.HolderLeft, 1).Controls.Background.GetNode().IsActive());
    EXPECT_FALSE(row(team.Controls.HolderLeft, 0).Controls.BackgroundActive.GetNode().IsActive());
    BattleStartItem& slot = row(team.Controls.HolderRight, 1);
    EXPECT_EQ(slot.Controls.KillsText->GetText(), "-");
    // The fourth row stands for the players who left, not for one player: its kills are the team's
    // SavedKills, 4, and the picture and the plus sign are hidden.
    BattleStartItem& leavers = row(team.Controls.HolderRight, 3);
    EXPECT_EQ(leavers.Controls.KillsText->GetText(), "4");
    EXPECT_FALSE(leavers.Controls.Pic.GetNode().IsActive());
    EXPECT_FALSE(leavers.Controls.PlusImage.GetNode().IsActive());

    // The rows show live values and follow a new order at the next refresh.
    View->Players[2].Scores = 90;
    World.RunFor(1.2);
    EXPECT_THAT(Names(team.Controls.HolderLeft), ElementsAre("Cy", "Di", "Ada"));
    // The headings show VictoryPoints, 12 and 7, and not the sums of scores, 100 and 50.
    EXPECT_EQ(team.Controls.TableLeftScores->GetText(), "12");
    EXPECT_EQ(team.Controls.TableRightScores->GetText(), "7");
}

// Follows the feed lines through colour, escaping, expiry and reuse. The two lines start a second
// apart so that one can be seen to go while the other stays.
TEST_F(BattleScreenTest, KillFeedLinesColourTheSidesAndGoAfterTheirTime) {
    auto& root = GameController::Instance();
    // The flag after each name picks its colour: true gives 00ffff, false gives ff0000. The last
    // argument marks a kill of oneself.
    root.StartRoutine(Screen->ShowKillEvent("Ada", true, "Bo", false, WeaponType::Special, false));
    World.RunFor(1);
    // For a suicide the left name stays empty and the right one carries the player. The name holds
    // tags itself, so the text must escape them before it adds its own colour tag.
    root.StartRoutine(Screen->ShowKillEvent("<b>Bo</b>", false, "<b>Bo</b>", false, WeaponType::Grenade, true));
    World.RunFrames();
    Node& holder = *Screen->Controls.EventScrollHolder;
    ASSERT_EQ(holder.ChildCount(), 2);
    auto& first = holder.Child(0).Require<BattleKillEventItem>();
    EXPECT_EQ(first.Controls.LeftText->GetText(), "<color=#00ffff>Ada</color>");
    EXPECT_EQ(first.Controls.RightText->GetText(), "<color=#ff0000>Bo</color>");
    auto& suicide = holder.Child(1).Require<BattleKillEventItem>();
    EXPECT_EQ(suicide.Controls.LeftText->GetText(), "<color=#ff0000></color>");
    EXPECT_EQ(suicide.Controls.RightText->GetText(),
              "<color=#ff0000>" + widgets::Text::Escape("<b>Bo</b>") + "</color>")
        << "a name is never markup";

    // The second line is 5.1 s old at this point and must still be there; after another 1.1 s it
    // is 6.2 s old and must be gone too.
    World.RunFor(5.1);  // 6.1 s after the first
    World.RunFrames(2);
    EXPECT_EQ(holder.ChildCount(), 1);
    World.RunFor(1.1);
    World.RunFrames(2);
    EXPECT_EQ(holder.ChildCount(), 0);

    // The next kill takes the first line back from the pool, filled afresh and fully shown.
    root.StartRoutine(Screen->ShowKillEvent("Cy", true, "Di", true, WeaponType::Melee, false));
    World.RunFrames();
    ASSERT_EQ(holder.ChildCount(), 1);
    // The same node, not just an equal one: both lines lie in the pool, and the one returned first
    // comes out first. This is also why the reference taken earlier can still be used.
    EXPECT_EQ(&holder.Child(0), &first.GetNode());
    EXPECT_EQ(first.Controls.LeftText->GetText(), "<color=#00ffff>Cy</color>");
    // The line left the feed faded out, so reuse has to set the alpha back. Checking again half a
    // second later catches an old fade that is still running and would dim the line anew.
    EXPECT_FLOAT_EQ(first.Controls.CanvasGroup->Alpha(), 1);
    World.RunFor(0.5);
    EXPECT_FLOAT_EQ(first.Controls.CanvasGroup->Alpha(), 1) << "the fade of its last showing has stopped";
    World.RunFor(6);
    World.RunFrames(2);
    EXPECT_EQ(holder.ChildCount(), 0);
}

// Plays the request for offers: waits, then hands over the given reward. Both arguments are taken
// by value, because the routine goes on after the lambda that started it has returned, and
// references would then dangle.
Routine Offers(AdPotentialReward potential, std::function<void(AdPotentialReward)> callback, double seconds = 0.2) {
    co_await Seconds{seconds};
    callback(potential);
}

/// The video offer's popup, answered with no at once.
Routine Decline(std::vector<AdRewards>* offered, AdRewards type, std::function<void(bool)> answer) {
    // Notes the kind of offer before answering, so the list is filled even if the answer sets off
    // further steps. The vector belongs to the test and must outlive the routine.
    offered->push_back(type);
    answer(false);
    co_return;
}

// Runs an end without a level change on one time line: the daily quest cards first, then the
// offer. The waits add up to 0.5, 1.6, 2.4, 3.5 and 4.7 seconds after the update.
TEST_F(BattleScreenTest, TheEndWithoutALevelOffersTheBattleVideoAfterFourSeconds) {
    std::vector<AdRewards> offered;
    Screen->VideoLoaded = [] { return true; };
    Screen->RequestOffers = [](std::function<void(AdPotentialReward)> callback) {
        return Offers({.Ratio = 0.2f, .AllowBattleReward = true, .AllowLevelupReward = true}, std::move(callback));
    };
    Screen->AskForVideo = [&offered](AdRewards type, AdPotentialReward, std::function<void(bool)> answer) {
        return Decline(&offered, type, std::move(answer));
    };
    // The result names the quests as 9, 4, while the character's list holds them as 4, 9. The
    // first card must show quest 9, the ammunition one, which proves that the result's order
    // counts.
    Screen->EndResult = BattleResult{
        .Level = 7, .ExpChange = 120, .MedalsChange = 0, .BattleMoneyReward = 40, .DailyQuestsCompletedIds = {9, 4}};
    GameController::Instance().Character->DailyQuests.Items = {
        UserDailyQuest(4, DailyQuestType::Kills, 100, true), UserDailyQuest(9, DailyQuestType::PickupAmmo, 100, true)};
    View->Room = RoomState::PostRound;
    View->State = PlayerNetworkState::GotReward;
    Update();
    // Past the 0.2 s that the offers take, so the end sequence has its answer, but before the
    // first card begins to fall.
    World.RunFor(0.5);
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::Team);
    // The battle's two daily quests, in the result's order: each drops in after a second, then its tick pops.
    Node& daily = *Screen->Controls.TeamTab->Controls.End.DailyHolder;
    ASSERT_EQ(daily.ChildCount(), 2);
    const BattleDailyItem& first = daily.Child(0).Require<BattleDailyItem>();
    EXPECT_EQ(first.Controls.Image->GetSprite(),
              GameController::Instance().DailyQuestIconGet(DailyQuestType::PickupAmmo));
    EXPECT_FLOAT_EQ(first.Controls.Core->AnchoredPosition().y, BattleDailyItem::kStartHeight);
    // At 1.6 s the card is on its way down and the tick still invisible; at 2.4 s it has landed at
    // height 0 and the tick is full.
    World.RunFor(1.1);
    EXPECT_LT(first.Controls.Core->AnchoredPosition().y, BattleDailyItem::kStartHeight);
    EXPECT_FLOAT_EQ(first.Controls.Tick->Alpha(), 0);
    World.RunFor(0.8);
    EXPECT_FLOAT_EQ(first.Controls.Core->AnchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(first.Controls.Tick->Alpha(), 1);
    EXPECT_FLOAT_EQ(first.Controls.Tick->GetNode().LocalScale().x, 1);
    EXPECT_FALSE(Screen->DisableDueToPopup);
    EXPECT_EQ(Screen->Controls.TeamTab->Controls.CenterLabel->GetText(), Locale::victory());
    // The result brings no medals, so their part of the display is hidden instead of showing a
    // zero.
    EXPECT_FALSE(Screen->Controls.TeamTab->Controls.End.Medals.GetNode().IsActive());
    // The offers arrive at 0.2 s and the video is offered four seconds later, at about 4.2 s:
    // nothing yet at 3.5 s, one offer at 4.7 s.
    World.RunFor(1.1);
    EXPECT_TRUE(offered.empty());
    World.RunFor(1.2);
    EXPECT_THAT(offered, ElementsAre(AdRewards::R2));
}

// Shows that the end display's buttons are blocked from before the level-up window appears until
// it is closed, so the player cannot enter a battle past it.
TEST_F(BattleScreenTest, ALevelUpShowsOverTheEndAndHoldsItsButtonsUntilItCloses) {
    int entries = 0;
    View->EnterBattle = [&entries] { ++entries; };
    std::vector<AdRewards> offered;
    Screen->VideoLoaded = [] { return false; };
    Screen->RequestOffers = [](std::function<void(AdPotentialReward)> callback) {
        return Offers({.AllowBattleReward = true, .AllowLevelupReward = true}, std::move(callback));
    };
    Screen->EndResult = BattleResult{.Level = 8, .LevelChange = 1, .BattleMoneyReward = 40, .LevelMoneyReward = 500};
    View->Room = RoomState::PostRound;
    View->State = PlayerNetworkState::GotReward;
    Update();
    // The block is set before the window is visible: at 0.5 s the flag is on and the window still
    // off, at 1.5 s the window is there.
    World.RunFor(0.5);
    EXPECT_TRUE(Screen->DisableDueToPopup);
    BattleLevelupTab& levelup = *Screen->Controls.LevelupTab;
    EXPECT_FALSE(levelup.GetNode().IsActive());
    World.RunFor(1);
    ASSERT_TRUE(levelup.GetNode().IsActive());
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::Team) << "the end display stays the current tab";
    EXPECT_EQ(levelup.Controls.RewardHolder->ChildCount(), 1) << "coins only";
    EXPECT_FALSE(levelup.Controls.ItemsScroll.GetNode().IsActive());

    // The same button is clicked twice, once blocked and once free, and EnterBattle may be counted
    // just for the second click.
    Screen->Controls.TeamTab->Controls.End.Buttons.BottomBattleButton->OnClick();
    EXPECT_EQ(entries, 0) << "blocked while the level-up shows";
    levelup.Controls.OkButton->OnClick();
    World.RunFrames(2);
    EXPECT_FALSE(Screen->DisableDueToPopup);
    Screen->Controls.TeamTab->Controls.End.Buttons.BottomBattleButton->OnClick();
    EXPECT_EQ(entries, 1);
}

TEST_F(BattleScreenTest, ALevelUpListsTheWeaponsOfItsLevelWithTheirPictures) {
    // The asset manager is shared, so the bundle is opened only if its entry has none yet. The
    // pictures come from the compiled content, which must therefore have been built.
    const AssetManager::EntryPtr previews = AssetManager::Instance().GetEntry("weapon_prev");
    if (!previews->Bundle) {
        previews->Bundle = assets::Bundle::Open(Paths::CompiledContent() / "Data" / "weapon_prev", World.Content());
    }
    // Makes a weapon with the three fields that matter here: the id, the asset from which the
    // picture's name is formed, and the level that opens it.
    const auto weapon = [](std::string id, std::string asset, int level) {
        auto item = std::make_shared<ItemWeapon>();
        item->Id = std::move(id);
        item->Asset = std::move(asset);
        item->MinLevel = level;
        return item;
    };
    // Two weapons open at level 12 and one, between them, at level 8. Showing level 12 must skip
    // the middle one, since a level lists just its own weapons and not the lower ones.
    GameController::Instance().Weapons = {weapon("gr_3_1", "gr_keg", 12), weapon("av_3", "av_marshal", 8),
                                          weapon("sh_3", "sh_hailstorm", 12)};
    BattleLevelupTab& levelup = *Screen->Controls.LevelupTab;
    // Level 12 with rewards of 500 and 5: each amount above zero gets a line of its own, hence two
    // lines in RewardHolder.
    levelup.Show(12, 500, 5);
    World.RunFor(0.3);
    std::vector<std::string> names, pictures;
    for (Node* line : Live(*levelup.Controls.ItemsHolder)) {
        const auto& item = line->Require<BattleLevelupRewardItem>();
        names.push_back(item.Controls.LabelText->GetText());
        // A missing picture becomes an empty name, so the comparison below reports it instead of
        // the test reading through a null sprite. A found one is the asset's name with "_render"
        // added, as gr_keg becomes gr_keg_render.
        pictures.push_back(item.Controls.Image->GetSprite() ? item.Controls.Image->GetSprite()->Name : "");
        EXPECT_FALSE(item.Controls.ValueText.GetNode().IsActive());
    }
    EXPECT_THAT(names, ElementsAre(GameController::Instance().Weapons[0]->NameLocalized(),
                                   GameController::Instance().Weapons[2]->NameLocalized()));
    EXPECT_THAT(pictures, ElementsAre("gr_keg_render", "sh_hailstorm_render")) << "the large pictures";
    EXPECT_TRUE(levelup.Controls.ItemsScroll.GetNode().IsActive());
    EXPECT_EQ(Live(*levelup.Controls.RewardHolder).size(), 2u);
    EXPECT_FALSE(levelup.Controls.ModeScroll.GetNode().IsActive()) << "no level opens a mode";
    EXPECT_EQ(levelup.Controls.ModeLabel->GetText(), Locale::new_mode());
    EXPECT_EQ(levelup.Controls.ModeHolder->ChildCount(), 0);

    // Shown again for another level: the old lines go, and a level without weapons hides the list.
    levelup.Show(8, 0, 0);
    World.RunFrames();
    EXPECT_EQ(Live(*levelup.Controls.ItemsHolder).size(), 1u);
    EXPECT_EQ(Live(*levelup.Controls.RewardHolder).size(), 0u);
    // No weapon opens at level 3, so the whole scroll area goes; the single amount of 40 still
    // gets its line.
    levelup.Show(3, 40, 0);
    World.RunFrames();
    EXPECT_FALSE(levelup.Controls.ItemsScroll.GetNode().IsActive());
    EXPECT_EQ(Live(*levelup.Controls.RewardHolder).size(), 1u);
}

// The round's end has to win over an open pause. Unpausing and the change to the end happen in one
// update, and both could start the end display, so the requests are counted to show that it starts
// once.
TEST_F(BattleScreenTest, AnEndWhilePausedUnpausesAndRunsOneSequence) {
    int requests = 0;
    Screen->RequestOffers = [&requests](std::function<void(AdPotentialReward)> callback) {
        ++requests;
        return Offers({}, std::move(callback));
    };
    Screen->EndResult = BattleResult{.ExpChange = 50, .BattleMoneyReward = 20};
    Update();
    Screen->SetIsPaused(true);
    World.RunFrames();
    ASSERT_EQ(Screen->CurrentTabKind(), BattleTab::Pause);
    View->Room = RoomState::PostRound;
    View->State = PlayerNetworkState::GotReward;
    Update();
    World.RunFor(0.5);
    EXPECT_FALSE(Screen->IsPaused());
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::Team);
    EXPECT_FALSE(Screen->Controls.PauseTab.GetNode().IsActive());
    EXPECT_EQ(requests, 1);
}

// A death runs on timers: the banner, then the card, then the respawn lock. If the round changes
// first, none of the remaining steps may take the controls away from a player who is alive again.
TEST_F(BattleScreenTest, ADeathWhoseBannerARoundChangeClosesHidesNoControlsLater) {
    std::vector<bool> grabs;
    // Records the calls without writing to the view's GrabControls, so the two are checked
    // separately below: the calls made and the field itself.
    View->SetGrabControls = [&grabs](bool value) { grabs.push_back(value); };
    Update();
    BattleDeathScreenTab& death = *Screen->Controls.DeathTab;
    // The round ends during the banner; and in a warm-up, the round that starts respawns everyone at once.
    for (const RoomState next : {RoomState::PostRound, RoomState::StartingRound}) {
        // The second pass starts from the state that the first one left, so the round in play is
        // restored before the player dies again.
        View->Room = RoomState::RoundActive;
        View->State = PlayerNetworkState::Entered;
        View->Avatar.IsDead = true;
        View->Avatar.KillerName = "Ada";
        Update();
        ASSERT_EQ(Screen->CurrentTabKind(), BattleTab::Death);
        // One second falls within the banner, so the steps after it are still pending when the
        // round changes.
        World.RunFor(1);
        View->Room = next;
        // After the round's end the player waits for the result; at the start of a round the
        // player stays Entered, as the respawn has already happened.
        View->State = next == RoomState::PostRound ? PlayerNetworkState::RoundEndWaiting : View->State;
        View->Avatar.IsDead = false;
        Update();
        ASSERT_FALSE(death.GetNode().IsActive()) << EnumName(next);
        View->GrabControls = true;
        // Drops what was recorded up to here, because the death itself may rightly have changed
        // the controls; from now on a single false is a failure.
        grabs.clear();
        // Waits for the banner and the lock together, the full time in which the abandoned steps
        // would have run. Each(true) also accepts an empty list, so making no call at all is fine.
        World.RunFor(BattleDeathScreenTab::kBannerSeconds + BattleDeathScreenTab::kRespawnLockSeconds);
        EXPECT_THAT(grabs, testing::Each(true)) << EnumName(next);
        EXPECT_TRUE(View->GrabControls) << EnumName(next);
        EXPECT_FALSE(death.GetNode().IsActive()) << EnumName(next);
    }
}

TEST_F(BattleScreenTest, OnADesktopEscapeOpensAndClosesThePauseAndNeverQuits) {
    Update();
    ASSERT_EQ(Screen->CurrentTabKind(), BattleTab::InGame);
    // Repeated three times so that a state left behind by one opening and closing would show in
    // the next.
    for (int round = 0; round < 3; ++round) {
        PressBack();
        EXPECT_TRUE(Screen->IsPaused());
        EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::Pause);
        PressBack();
        EXPECT_FALSE(Screen->IsPaused());
        EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::InGame);
    }
    // Dead, or between rounds, Escape does nothing at all.
    View->State = PlayerNetworkState::WaitingForReward;
    Update();
    PressBack();
    PressBack();
    EXPECT_FALSE(Screen->IsPaused());
    EXPECT_FALSE(IsQuitting());
    EXPECT_EQ(OpenNames(), std::vector<std::string>{"Battle"});

    // A phone's back key keeps its rule: the second press quits.
    World.Get<LaunchOptions>().IsTouch = true;
    View->State = PlayerNetworkState::Entered;
    Update();
    PressBack();
    EXPECT_FALSE(Screen->IsPaused());
    PressBack();
    EXPECT_TRUE(IsQuitting());
}

/// A round's end on the screen: GotReward after PostRound, with a result and the offers of a loaded video.
class BattleEndTest : public BattleScreenTest {
protected:
    // Starts from the round in play: the base has already shown the screen, and the Update at the
    // end lets it see the round before a test ends it. The result has no level change, so no
    // level-up comes between the end and the offer.
    BattleEndTest() {
        Screen->VideoLoaded = [] { return true; };
        Screen->RequestOffers = [this](std::function<void(AdPotentialReward)> callback) {
            // Each end sequence asks for offers once, so this counter tells how many sequences
            // were started.
            ++Requests;
            return Offers({.Ratio = 0.5f, .AllowBattleReward = true, .AllowLevelupReward = true}, std::move(callback));
        };
        Screen->EndResult = BattleResult{.ExpChange = 50, .BattleMoneyReward = 20};
        Update();
    }

    // Ends the round and runs 0.5 s, longer than the 0.2 s that the offers take. The video offer
    // is then due at about 4.2 s after the update, or 3.7 s after this returns.
    void End() {
        View->Room = RoomState::PostRound;
        View->State = PlayerNetworkState::GotReward;
        Update();
        World.RunFor(0.5);
    }

    /// A finger on the top of the screen, where the scores are held up during the round, or lifted there.
    void TopOfTheScreen(std::string_view phase) {
        // Takes the middle of the touch area from the laid-out control, so the touch keeps hitting
        // it when the layout or the screen size changes.
        const Vector2 at = widgets::Rect::Of(Screen->Controls.TopCenterTouchHold.GetNode()).ScreenBox().Center();
        World.Drive(fmt::format("touch 5 {} {} {}", phase, at.x, at.y));
    }

    bool OfferShown() const { return Popup->IsShown; }

    int Requests = 0;
};

// One finger on the same spot is tried in each phase: in the round, over the death card, across
// the round's end, on the end display and on the next start display. The peek may open and close
// the table just during the round.
TEST_F(BattleEndTest, TheHeldTopOfTheScreenPeeksOnlyAtTheRoundInPlay) {
    BattleTeamScreenTab& team = *Screen->Controls.TeamTab;
    // Asks for the whole chain of parents, since the part can be switched on itself while the
    // table above it is off.
    const auto endPartShown = [&team] { return team.Controls.End.ForEnd.GetNode().IsActiveInHierarchy(); };

    // In the round, held past its second and a half: the table without the end part, gone with the lift.
    TopOfTheScreen("down");
    // Two seconds pass the hold time of one and a half. The table shows, yet the current tab stays
    // the HUD, because a peek lies over the tab and does not replace it.
    World.RunFor(2);
    EXPECT_TRUE(team.GetNode().IsActive());
    EXPECT_FALSE(team.Controls.End.ForEnd.GetNode().IsActive());
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::InGame);
    TopOfTheScreen("up");
    World.RunFrames(2);
    EXPECT_FALSE(team.GetNode().IsActive());

    // Over the death card, which is still the round.
    View->Avatar.IsDead = true;
    Update();
    ASSERT_EQ(Screen->CurrentTabKind(), BattleTab::Death);
    TopOfTheScreen("down");
    World.RunFor(2);
    EXPECT_TRUE(team.GetNode().IsActive());
    View->Avatar.IsDead = false;

    // Still held as the round ends: the peek goes with the round, and the lift leaves the end display alone.
    View->State = PlayerNetworkState::RoundEndWaiting;
    Update();
    EXPECT_FALSE(team.GetNode().IsActive());
    End();
    ASSERT_EQ(Screen->CurrentTabKind(), BattleTab::Team);
    TopOfTheScreen("up");
    World.RunFrames(2);
    EXPECT_TRUE(team.GetNode().IsActive());
    EXPECT_TRUE(endPartShown());

    // A long touch on the end display keeps its rewards and buttons, before and after the lift.
    TopOfTheScreen("down");
    World.RunFor(2);
    EXPECT_TRUE(endPartShown());
    TopOfTheScreen("up");
    World.RunFrames(2);
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::Team);
    EXPECT_TRUE(endPartShown());
    EXPECT_TRUE(team.Controls.End.Buttons.BottomBattleButton.GetNode().IsActiveInHierarchy());

    // And so does the start display of the next round.
    View->Room = RoomState::NoRoundsYet;
    View->State = PlayerNetworkState::Joined;
    Update();
    ASSERT_EQ(Screen->CurrentTabKind(), BattleTab::Team);
    TopOfTheScreen("down");
    World.RunFor(2);
    TopOfTheScreen("up");
    World.RunFrames(2);
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::Team);
    EXPECT_TRUE(endPartShown());
    EXPECT_TRUE(team.Controls.End.Buttons.BottomBattleButton.GetNode().IsActiveInHierarchy());
    // No host serves the death card's skin here.
    for (const std::string& error : World.TakeErrors()) EXPECT_THAT(error, HasSubstr("Couldn't connect"));
}

// Goes through four ends in a row, each followed by something else: a repeated update, a quick
// next round, a round that arrives with the offer open, and the lobby. The request counter is
// never reset, so it ends at four.
TEST_F(BattleEndTest, TheEndsOfferBelongsToItsEndAndIsMadeOnce) {
    // The end display and its offer 4 s later; a second update at the same end (a late respawn's) makes neither
    // again.
    End();
    // The second update comes 2.5 s after the end. Had it restarted the sequence, the offer would
    // be due at 2.5 + 4.2 = 6.7 s; it is checked at 4.7 s, so it can be there only from the first
    // start.
    World.RunFor(2);
    Update();
    World.RunFor(2.2);
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(Requests, 1);
    Popup->Controls.BtnLeft->OnClick();
    World.RunFor(6);
    EXPECT_FALSE(OfferShown()) << "declined once, it does not come again";

    // Into the next round at once: the offer of the round that ended never shows over it.
    View->State = PlayerNetworkState::Entering;
    Update();
    View->State = PlayerNetworkState::Entered;
    View->Room = RoomState::RoundActive;
    Update();
    View->State = PlayerNetworkState::RoundEnd;
    Update();
    End();
    View->State = PlayerNetworkState::Entered;
    View->Room = RoomState::PreWarm;
    Update();
    // Six seconds lie well past the moment at which the ended round's offer would have come up, so
    // its absence means that it was dropped and not just late.
    World.RunFor(6);
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::InGame);

    // An offer still open when the next round takes the player in goes with its end.
    View->State = PlayerNetworkState::RoundEnd;
    Update();
    End();
    World.RunFor(4.2);
    ASSERT_TRUE(OfferShown());
    // The offer is already open, so leaving the end must close the popup and also reset
    // IsShowingAd, or the screen would go on believing that an offer is up.
    View->Room = RoomState::RoundActive;
    View->State = PlayerNetworkState::Joined;
    Update();
    World.RunFrames(2);
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(Screen->IsShowingAd);

    // The lobby comes after the end and before the offer: the offer shows there.
    View->State = PlayerNetworkState::RoundEnd;
    Update();
    End();
    // The order of a return to the lobby: the battle goes, the screen is told that there is
    // neither room nor state, then it is cleared. The pending offer has to survive all three,
    // unlike the change to a new round.
    BattleView::Current.reset();
    Screen->UpdateState(RoomState::None, PlayerNetworkState::None);
    Screen->Clear();
    World.RunFor(4);
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(Requests, 4);
}

// Both messages use the one popup. The offer falls due while the notice is open and must wait for
// it to close instead of replacing its text.
TEST_F(BattleEndTest, OverTheLobbyTheOfferWaitsForThePopupThatTheLobbyShowsFirst) {
    End();
    BattleView::Current.reset();
    Screen->UpdateState(RoomState::None, PlayerNetworkState::None);
    Screen->Clear();
    const RoutineHandle notice = Run(Popup->ShowInfo("You got 5 crystals!", "OK", ""));
    // More than the time left until the offer is due, so it is already waiting behind the notice
    // when the text is checked.
    World.RunFor(6);
    EXPECT_EQ(Popup->Controls.ConfirmText1->GetText(), "You got 5 crystals!");
    Popup->Close();
    World.RunFrames(2);
    EXPECT_TRUE(notice.IsDone());
    EXPECT_TRUE(OfferShown());
    // IsShown alone would also be true for the notice, so the changed text is what proves that the
    // offer is now up.
    EXPECT_NE(Popup->Controls.ConfirmText1->GetText(), "You got 5 crystals!");
}

// The new round arrives while the end sequence still waits for its offers. When they come, the
// sequence must notice that its end is over and show neither rewards, level-up nor offer.
TEST_F(BattleEndTest, AnEndSequenceThatARoundOvertakesShowsNothingOfItsEnd) {
    // The offers take their time; meanwhile the room's new round has taken the player in.
    Screen->RequestOffers = [this](std::function<void(AdPotentialReward)> callback) {
        ++Requests;
        // Two seconds, longer than the 0.5 s that End runs, so the answer is still on its way when
        // the round changes.
        return Offers({.AllowBattleReward = true, .AllowLevelupReward = true}, std::move(callback), 2);
    };
    Screen->EndResult = BattleResult{.Level = 3, .LevelChange = 1, .BattleMoneyReward = 20};
    End();
    View->Room = RoomState::RoundActive;
    View->State = PlayerNetworkState::Joined;
    Update();
    // The start display is the same tab as the end display, so the tab's kind cannot tell them
    // apart; the hidden rewards part does.
    ASSERT_EQ(Screen->CurrentTabKind(), BattleTab::Team);
    // Enough for the whole sequence had it gone on: two seconds for the offers and four more until
    // the video offer make six.
    World.RunFor(8);
    EXPECT_FALSE(Screen->Controls.TeamTab->Controls.End.Rewards.GetNode().IsActive()) << "the start display stays";
    EXPECT_FALSE(Screen->Controls.LevelupTab.GetNode().IsActive());
    EXPECT_FALSE(Screen->DisableDueToPopup) << "the start display's buttons answer";
    EXPECT_FALSE(OfferShown());
}

TEST_F(BattleScreenTest, AFailingScoreboardRefreshNamesTheStepItReached) {
    // With teams 2 and 3 beside the local team 1 there is no single opponent, which the refresh
    // refuses.
    View->Teams.push_back({.Id = 3});
    Screen->Controls.TeamTab->Peek();
    World.RunFor(1.2);  // the victory points are read once a second
    // The failure inside the running table does not reach the test as an exception; the world
    // collects it as an error text. The number in the text names the step that the refresh had
    // reached.
    EXPECT_THAT(World.TakeErrors(),
                Contains(HasSubstr("BattleTeamScreenTab.Update 3: There is more than one other team")));
    Screen->Controls.TeamTab->PeekStop();
}

// Follows a death from the banner to the killer's card and on to the respawn button, then a second
// death that the player caused.
TEST_F(BattleScreenTest, ADeathShowsTheBannerThenTheCardWhoseRespawnWakesLater) {
    int respawns = 0;
    View->Respawn = [&respawns] { ++respawns; };
    Update();
    View->Avatar.IsDead = true;
    View->Avatar.KillerName = "Sam";
    auto sam = std::make_shared<BattlePlayerModel>();
    sam->UserName = "Sam";
    auto axe = std::make_shared<ItemWeapon>();
    axe->Id = "axe";
    axe->Type = WeaponType::Melee;
    (*axe->Features)["DAM"] = 12.5f;
    (*axe->Features)["HR"] = 2;
    (*axe->Features)["CAP"] = 1;
    GameController::Instance().Weapons.push_back(axe);
    sam->Inventory.Items = {axe};
    // Names the weapon in the killer's hand by the id of an item in the inventory, which is how
    // the card finds the axe and its numbers.
    sam->WeaponId = "axe";
    View->Avatar.Killer = sam;
    View->Avatar.RespawnIn = 15;
    Update();
    BattleDeathScreenTab& death = *Screen->Controls.DeathTab;
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::Death);
    EXPECT_FALSE(Screen->Controls.InGameTab.GetNode().IsActive());
    EXPECT_EQ(death.Controls.KillerText->GetText(), Locale::killed_by_0("Sam"));
    // The card stays hidden while the banner shows; it comes up within the next 3.1 seconds.
    EXPECT_FALSE(death.Controls.Main.GetNode().IsActive());

    World.RunFor(3.1);
    EXPECT_TRUE(death.Controls.Main.GetNode().IsActive());
    EXPECT_EQ(death.Controls.Header2->GetText(), "Sam");
    // Sam's card: Sam's weapon with its numbers, and the nine categories.
    const BattleDeathWeaponItem& card = *death.Controls.KillerWeaponItem;
    EXPECT_TRUE(card.GetNode().IsActive());
    // The axe was given just DAM, HR and CAP. Its 12.5 is shown as 25, twice the stored figure,
    // its rate of 2 as it stands, and the mass, for which it has no entry, as N/A instead of a
    // zero.
    EXPECT_EQ(card.Controls.EffectValue->GetText(), "25");
    EXPECT_EQ(card.Controls.RateValue->GetText(), "2");
    EXPECT_EQ(card.Controls.MassValue->GetText(), "N/A");
    std::vector<std::string> categories;
    for (Node* cell : death.Controls.KillerHolder->Children()) {
        if (!cell->IsBeingDestroyed()) categories.push_back(cell->Require<BattleDeathItem>().Controls.Label->GetText());
    }
    EXPECT_THAT(categories,
                ElementsAre(Locale::hat(), Locale::armor(), Locale::cloak(), Locale::boots(), Locale::mask(),
                            Locale::pet(), Locale::grenades(), Locale::items(), Locale::help()));
    ASSERT_TRUE(death.Equipper);
    EXPECT_TRUE(death.Controls.ModelRawImage.GetNode().IsActive());
    // No host serves the killer's skin here.
    for (const std::string& error : World.TakeErrors()) EXPECT_THAT(error, HasSubstr("Couldn't connect"));
    // The countdown rounds up, so 6.2 s reads as 7. The button is still locked because the card
    // has just appeared.
    View->Avatar.RespawnIn = 6.2f;
    World.RunFrames();
    EXPECT_EQ(death.Controls.RespawnText->GetText(), "7");
    EXPECT_FALSE(death.Controls.BattleButton->IsInteractable());
    // The button wakes by the time that the card has been up, not by the countdown: the test
    // leaves RespawnIn at 6.2, and the button can still be clicked after this wait.
    World.RunFor(5.1);
    EXPECT_TRUE(death.Controls.BattleButton->IsInteractable());
    death.Controls.BattleButton->OnClick();
    EXPECT_EQ(respawns, 1);

    // A death by one's own hand.
    GameController::Instance().Character->Name = "Ada";
    death.ShowKiller("Ada", {}, "");
    EXPECT_EQ(death.Controls.KillerText->GetText(), Locale::dead());
    World.RunFor(3.1);
    EXPECT_FALSE(death.Controls.KillerWeaponItem.GetNode().IsActive()) << "no weapon in hand, no card";
}

// Without teams there is one list for everybody, shown by a tab of its own before the round and
// another after it.
TEST_F(BattleScreenTest, ADeathmatchRanksEveryPlayerBeforeAndAfterTheRound) {
    View->ModeInfo.Mode = BattleMode::Deathmatch;
    View->Teams.clear();
    View->State = PlayerNetworkState::Joined;
    Update();
    ASSERT_EQ(Screen->CurrentTabKind(), BattleTab::DmStart);
    BattleStartDeathmatchScreenTab& start = *Screen->Controls.DmStartTab;
    const std::string empty = "<" + Locale::empty() + ">";
    // Sorted by score over both former sides: 50, 40, then Ada and Cy with 30 each by actor
    // number. Four players of six places leave two filler rows.
    EXPECT_THAT(Names(start.Controls.Holder), ElementsAre("Bo", "Di", "Ada", "Cy", empty, empty));
    EXPECT_TRUE(start.Controls.Holder->Child(2).Require<BattleStartItem>().IsMain);

    // One medal is enough to switch on the medals' part, which stays hidden when a result brings
    // none.
    Screen->EndResult = BattleResult{.ExpChange = 80, .MedalsChange = 1, .BattleMoneyReward = 25};
    Screen->RequestOffers = [](std::function<void(AdPotentialReward)> callback) {
        return Offers({}, std::move(callback));
    };
    View->Room = RoomState::PostRound;
    View->State = PlayerNetworkState::GotReward;
    Update();
    World.RunFor(0.5);
    ASSERT_EQ(Screen->CurrentTabKind(), BattleTab::DmEnd);
    BattleEndDeathmatchScreenTab& end = *Screen->Controls.DmEndTab;
    EXPECT_TRUE(end.Controls.End.Medals.GetNode().IsActive());
    // The end table fills up to the six places as well, so its rows do not jump from the start
    // display's.
    EXPECT_EQ(end.Controls.Holder->ChildCount(), 6);
}

TEST_F(BattleScreenTest, ADuelKeepsTheOpponentWhoLeftFaded) {
    View->ModeInfo.Mode = BattleMode::Duel;
    // Keeps Ada and Bo, one player for each of the two teams, as a duel needs.
    View->Players.resize(2);
    View->State = PlayerNetworkState::Joined;
    Update();
    ASSERT_EQ(Screen->CurrentTabKind(), BattleTab::Duel);
    BattleDuelScreenTab& duel = *Screen->Controls.DuelTab;
    BattleDuelScreenTabItem& right = *duel.Controls.RightItem;
    EXPECT_EQ(right.Controls.NameText->GetText(), "Bo");
    EXPECT_EQ(right.Controls.KillsText->GetText(), std::to_string(View->Teams[1].TotalKills));
    EXPECT_FLOAT_EQ(right.Controls.CanvasGroup->Alpha(), 1);
    EXPECT_TRUE(Screen->UICameraClearColor()) << "the duel's start covers the view";
    ASSERT_TRUE(duel.modelOther);
    EXPECT_EQ(duel.modelOther->UserName, "Bo");
    // A card switched on again shows its side's totals as they are now.
    View->Teams[1].TotalKills = 9;
    right.GetNode().SetActive(false);
    right.GetNode().SetActive(true);
    EXPECT_EQ(right.Controls.KillsText->GetText(), "9");

    // Bo leaves. After the next refresh the model is gone, but the card stays with his name, faded
    // to 0.3, so the player can still see whom the duel was against.
    View->Players.resize(1);
    World.RunFor(1.2);
    EXPECT_TRUE(right.GetNode().IsActive());
    EXPECT_FALSE(duel.modelOther);
    EXPECT_EQ(right.Controls.NameText->GetText(), "Bo");
    EXPECT_FLOAT_EQ(right.Controls.CanvasGroup->Alpha(), 0.3f);

    Update();  // shown already: it stays
    EXPECT_EQ(Screen->CurrentTabKind(), BattleTab::Duel);
    // The remembered opponent must not carry over into another battle, so Clear makes the card
    // forget him.
    Screen->Clear();
    EXPECT_FALSE(right.HasPlayer());
}

}  // namespace
}  // namespace tarnwick
