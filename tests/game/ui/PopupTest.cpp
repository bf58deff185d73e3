/*
 * Runs the popup's kinds as routines on the root object and checks what each one shows, which
 * answer its buttons give and when the routine ends. The shared fixture supplies the popup, its
 * manager and simulated taps and key presses. A typical path is to run a Show routine, let time
 * pass, press something and then look at the popup, the stack of screens and the routine's handle.
 * One popup object serves all kinds, so some tests show several in a row to see that nothing of an
 * earlier kind stays. The last test walks through the kinds at three screen sizes.
 */
#include <fstream>

#include "drive/game/ScreenCommands.h"
#include "game/ui/ScreensTest.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Collects what a confirmation reports, so that a test can check the answer, how many came and
// their timing.
class Answers {
public:
    /// Notes each answer together with whether the popup was still open when it came.
    Callback<bool> Callback(const PopupScreen& popup) {
        // The lambda keeps this object and the popup by reference, so both must outlive the last
        // answer.
        return {popup, [this, &popup](bool answer) { Heard.push_back({answer, popup.IsShown}); }};
    }
    // The first value is the answer, the second whether the popup was still shown at that moment.
    std::vector<std::pair<bool, bool>> Heard;
};

TEST_F(ScreensTest, AConfirmationAnswersBeforeItClosesAndTheWaitEndsAfter) {
    struct Case {
        const char* Button;
        bool Answer;
    };
    // The third case taps the picture instead of a button, and that counts as a yes.
    for (const Case& test : {Case{"area/buttons/btn left", false}, Case{"area/buttons/btn right", true},
                             Case{"area/image holder/Image", true}}) {
        SCOPED_TRACE(test.Button);
        // A fresh list for each round, so one entry means exactly one answer for this tap.
        Answers answers;
        const RoutineHandle wait = Run(Popup->ShowAdVideoOnStart(answers.Callback(*Popup)));
        World.RunFor(0.5);
        // The routine must not end by itself while nobody has pressed anything.
        EXPECT_TRUE(wait.IsRunning());
        Tap(Popup->GetNode().Get(test.Button));
        // The second value is true because the callback runs before the popup closes; the checks
        // after it see the popup closed.
        EXPECT_THAT(answers.Heard, ElementsAre(std::pair{test.Answer, true}));
        EXPECT_FALSE(Popup->IsShown);
        EXPECT_FALSE(Popup->GetNode().IsActive());
        EXPECT_TRUE(wait.IsDone());
    }
}

TEST_F(ScreensTest, TheEndOfBattleVideoOfferLeavesTheScreenBelowInSightWhereOtherConfirmationsHideIt) {
    CountingScreen& below = AddScreen("Battle");
    below.Show();
    World.RunFor(1);
    // A screen without a CanvasGroup counts as fully visible, so the check works whether or not
    // one has been added.
    const auto alpha = [&below] {
        const auto* group = below.GetNode().FindComponent<widgets::CanvasGroup>();
        return group ? group->Alpha() : 1.0f;
    };
    Run(Popup->ShowAdVideoOnBattleEnd(AdRewards::R2, {.Ratio = 0.5f}, {}));
    World.RunFrames();
    // The node is active and its alpha is 1, so the battle screen can really be seen behind the
    // offer. The next kind brings the alpha down to 0, and closing that one restores it to 1.
    EXPECT_TRUE(below.GetNode().IsActive());
    EXPECT_FLOAT_EQ(alpha(), 1);
    Tap(Popup->GetNode().Get("area/buttons/btn left"));
    EXPECT_FALSE(Popup->IsShown);

    Run(Popup->ShowAdVideoOnStart({}));
    World.RunFrames();
    EXPECT_FLOAT_EQ(alpha(), 0);
    Tap(Popup->GetNode().Get("area/buttons/btn left"));
    EXPECT_FLOAT_EQ(alpha(), 1);
}

TEST_F(ScreensTest, TheBackKeyClosesAConfirmationWithoutAnAnswer) {
    AddScreen("Clans").Show();
    World.RunFor(3);
    Answers answers;
    const RoutineHandle wait = Run(Popup->ShowDeleteClan(answers.Callback(*Popup)));
    World.RunFrames();
    PressBack();
    // No callback comes, yet the wait ends. A caller must therefore not take the end of the
    // routine as a sign that an answer was given.
    EXPECT_THAT(answers.Heard, IsEmpty());
    EXPECT_TRUE(wait.IsDone());
    EXPECT_THAT(OpenNames(), ElementsAre("Clans"));
}

TEST_F(ScreensTest, TheRightButtonNeedsThePrice) {
    Character& player = *GameController::Instance().Character;
    const auto right = [&] { return Popup->Controls.BtnRight->IsInteractable(); };
    const auto shows = [](const Control<widgets::Image>& icon) { return icon.GetNode().IsActive(); };

    // One short of the price of 50, so the button is disabled, but the label still shows the
    // price.
    player.Money = 49;
    Run(Popup->ShowCreateClan(50, {}));
    EXPECT_FALSE(right());
    EXPECT_EQ(Popup->Controls.BtnRightLabel->GetText(), "50");
    EXPECT_TRUE(shows(Popup->Controls.BtnRightMoney));
    EXPECT_FALSE(shows(Popup->Controls.BtnRightCrystal));

    // This kind is paid in crystals, and having exactly the price is enough. With 49 below, it is
    // not.
    player.Crystalls = 50;
    Run(Popup->ShowExpandClan({}));
    EXPECT_TRUE(right());
    EXPECT_EQ(Popup->Controls.BtnRightLabel->GetText(), "50");
    EXPECT_TRUE(shows(Popup->Controls.BtnRightCrystal));
    EXPECT_FALSE(shows(Popup->Controls.BtnRightMoney));
    player.Crystalls = 49;
    Run(Popup->ShowExpandClan({}));
    EXPECT_FALSE(right());

    // With both costs the crystals are written, and both must be there.
    player.Money = 100;
    player.Crystalls = 10;
    // The 100 money cover their cost, but 10 crystals do not cover 20, so the button stays
    // disabled.
    Run(Popup->ShowConfirm("", "", "", "", {}, 100, 20));
    EXPECT_EQ(Popup->Controls.BtnRightLabel->GetText(), "20");
    EXPECT_FALSE(right());

    // The next kind's own right button is enabled again.
    Run(Popup->ShowClanFull());
    EXPECT_TRUE(right());
}

TEST_F(ScreensTest, AWaitStartedBeforeThePopupShowsEndsOnlyWhenItCloses) {
    Popup->SetAsShown();
    const RoutineHandle wait = Run(Popup->WaitUntilClosed());
    // No kind has been shown yet, and the wait must not take that for a popup that has already
    // closed.
    World.RunFrames(3);
    EXPECT_TRUE(wait.IsRunning());
    Run(Popup->ShowChestsAvailable(2));
    // A second wait that starts while the popup is up; one Close must end both.
    const RoutineHandle second = Run(Popup->WaitUntilClosed());
    World.RunFrames();
    Popup->Close();
    EXPECT_TRUE(wait.IsRunning()) << "it ends at the next frame";
    World.RunFrames();
    EXPECT_TRUE(wait.IsDone());
    EXPECT_TRUE(second.IsDone());
}

TEST_F(ScreensTest, AMissingPictureStopsTheKindBeforeItShows) {
    // The projection compares icons by name. The picture must be in the list, because erasing the
    // end iterator is undefined.
    Popup->Icons.erase(std::ranges::find(Popup->Icons, "icons-popup_new-chest", [](auto& icon) { return icon->Name; }));
    const RoutineHandle shown = Run(Popup->ShowChestsAvailable(2));
    EXPECT_TRUE(shown.HasFailed());
    EXPECT_THAT(World.TakeErrors(), ElementsAre(testing::HasSubstr("icons-popup_new-chest")));
    // The routine fails on the look-up before it touches the popup, so no half-filled popup is
    // left open.
    EXPECT_FALSE(Popup->IsShown);
    EXPECT_FALSE(Popup->GetNode().IsActive());
}

TEST_F(ScreensTest, TheDailyRowsLastUntilThePopupCloses) {
    // Only the first quest is filled in; the second keeps its defaults and still gets a row.
    std::vector<UserDailyQuest> quests(2);
    quests[0].Type = DailyQuestType::WeaponDamagePistol;
    quests[0].RewardMoney1 = 120;
    Run(Popup->ShowDailyQuest(quests));
    World.RunFrames();
    const Node& rows = Popup->Controls.DailyHolder.GetNode();
    ASSERT_EQ(rows.ChildCount(), 2);
    EXPECT_EQ(rows.Child(0).Get("reward/text").Require<widgets::Text>().GetText(), "+ 120");
    EXPECT_EQ(rows.Child(0).Get("Image").Require<widgets::Image>().GetSprite()->Name, "damage-pi");
    Popup->Close();
    World.RunFrames();
    // The rows belong to one showing. If they stayed in the holder, the next showing would add its
    // own to them.
    EXPECT_EQ(rows.ChildCount(), 0);
}

TEST_F(ScreensTest, TheGoldButtonWaitsForAVideo) {
    bool requested = false;
    Run(Popup->ShowChestsReward(2, 300, 5, [&] { requested = true; }, false));
    const auto& gold = Popup->Controls.BtnGold;
    EXPECT_TRUE(gold.GetNode().IsActive());
    EXPECT_TRUE(gold->IsInteractable()) << "the root object's stand-in video is ready from the start";

    // With the last argument true, the button's node is switched off altogether, not merely
    // disabled, and the yellow text goes with it.
    Run(Popup->ShowChestsReward(1, 300, 5, [&] { requested = true; }, true));
    EXPECT_FALSE(gold.GetNode().IsActive());
    EXPECT_FALSE(Popup->Controls.BottomYellowText.GetNode().IsActive());
    // Showing the popup must not call the request by itself; neither of the two showings did.
    EXPECT_FALSE(requested);
}

TEST_F(ScreensTest, NotEnoughMoneyLeadsToTheBankAndBackToTheScreenBelow) {
    CountingScreen& arsenal = AddScreen("Arsenal");
    CountingScreen& bank = AddScreen("Bank");
    // The popup finds the bank through the manager's list of screens, so the test puts its own
    // screen there.
    Manager->Screens.Bank = &bank;
    AddScreen("Lobby").Show();
    arsenal.Show();
    Run(Popup->ShowNotEnoughMoney(false));
    EXPECT_FALSE(arsenal.GetNode().IsActive()) << "this kind hides the screen below";
    World.RunFor(0.5);
    Tap(Popup->Controls.BtnRight.GetNode());
    // The popup has left the stack and Bank stands directly on Arsenal, so a single back press
    // leads to Arsenal.
    EXPECT_THAT(OpenNames(), ElementsAre("Lobby", "Arsenal", "Bank"));
    EXPECT_FALSE(Popup->IsShown);
    PressBack();
    EXPECT_THAT(OpenNames(), ElementsAre("Lobby", "Arsenal"));
    EXPECT_TRUE(arsenal.GetNode().IsActive());
}

TEST_F(ScreensTest, TheKindsFillTheirTextsFromTheirArguments) {
    // The expected texts below are English, so the language is set first.
    World.Drive("language en");
    const auto& c = Popup->Controls;
    const auto text = [](const Control<widgets::Text>& text) { return text->GetText(); };
    const auto shown = [](const auto& control) { return control.GetNode().IsActive(); };

    // A share of 25.5 percent is written as 25, not 26.
    Run(Popup->ShowAdVideoOnBattleEnd(AdRewards::R1, {.Ratio = 0.255f}, {}));
    EXPECT_EQ(text(c.ConfirmText1), "Watch a video and get 25% more reward!");
    // Shares that a float holds just below the whole percentage the host meant.
    for (const auto& [ratio, expected] : {std::pair{0.53f, "53%"}, {0.59f, "59%"}, {1.17f, "117%"}}) {
        // As a float 0.53 is about 0.52999997. Cutting a hundred times that to a whole number
        // would give 52, where the text must say 53.
        Run(Popup->ShowAdVideoOnBattleEnd(AdRewards::R1, {.Ratio = ratio}, {}));
        // The spaces around the number make sure that the whole figure matches, so 153% would not
        // pass for 53%.
        EXPECT_THAT(text(c.ConfirmText1), testing::HasSubstr(fmt::format(" {} ", expected)));
    }
    EXPECT_FALSE(shown(c.BtnBack)) << "an empty nav title hides the back arrow";
    // The first argument picks the wording: R3 puts the new level in front of the same offer.
    Run(Popup->ShowAdVideoOnBattleEnd(AdRewards::R3, {.Ratio = 0.5f}, {}));
    EXPECT_EQ(text(c.ConfirmText1), "New level! Watch a video and get 50% more reward!");

    for (const auto& [count, expected] : {std::pair{1, "A chest is waiting for you!"},
                                          {2, "Clan chests available: 2"},
                                          {0, "Clan chests available: 0"}}) {
        // Only a count of 1 gets the sentence without a number; 0 is written out like 2.
        Run(Popup->ShowChestsReward(count, 300, 5, [] {}, false));
        EXPECT_EQ(text(c.ChestRewardText), expected);
        EXPECT_FALSE(shown(c.BtnClose));
    }
    EXPECT_EQ(text(c.ChestRewardCoinText), "Coins: 300");

    Run(Popup->ShowChipInfo({WeaponType::Assault, ChipQuality::Rare, ChipTarget::Damage}));
    EXPECT_EQ(text(c.ConfirmText1),
              "<color=#35A7FF>Rare</color> Upgrade chip\n\nImproves: <color=#ffcc00>Damage</color>\n"
              "Compatible with: <color=#ffcc00>Assault rifles</color>");
    EXPECT_EQ(c.ConfirmText1->GetAlignment(), widgets::Alignment::Top);

    // The title of the last kind does not stay.
    Run(Popup->ShowRewardPopup({.VisualMoney1 = 0, .VisualMoney2 = 5}));
    // An amount of 0 hides its line, while the 5 crystals show theirs.
    EXPECT_FALSE(shown(c.ChestRewardCoin));
    EXPECT_TRUE(shown(c.ChestRewardCrystall));
    EXPECT_EQ(text(c.Title), "");
    EXPECT_FALSE(shown(c.ConfirmText1));
    World.RunFor(0.5);
    Tap(c.BtnRight.GetNode());
    EXPECT_TRUE(c.ConfirmText1.GetNode().IsActive()) << "claiming brings the main text back";
    EXPECT_FALSE(c.ChestReward.GetNode().IsActive());

    // Only the Id is set, and the popup shows the name Wren for it. A count of 1 adds nothing; a
    // count of 3 adds a line with x 3.
    auto item = std::make_shared<ItemWeapon>();
    item->Id = "PI_1";
    for (const auto& [count, expected] : {std::pair{1, "Wren"}, {3, "Wren\n\nx 3"}}) {
        Run(Popup->ShowRouletteRewardItem(item, count));
        EXPECT_EQ(text(c.ConfirmText1), expected);
    }

    // An empty list is allowed: the title appears and the holder has no rows.
    Run(Popup->ShowDailyQuest({}));
    EXPECT_EQ(text(c.Title), "Quest completed!");
    EXPECT_EQ(c.DailyHolder.GetNode().ChildCount(), 0);
}

/// Every kind, in English, at the three shapes of screen that the game meets, over a screen below.
class PopupKindsTest : public ScreensTest, public testing::WithParamInterface<glm::ivec2> {
protected:
    // The base fixture sets the screen size before it instantiates the UI, so the popup is created
    // at the size under test.
    PopupKindsTest() : ScreensTest(GetParam()) {
        World.Drive("language en");
        AddScreen("Lobby").Show();
    }
};

TEST_P(PopupKindsTest, EveryKindFitsItsPanelWithoutErrors) {
    // The names come from the drive commands' own list, so a kind added there is checked here as
    // well.
    for (const std::string& kind : drive::PopupKinds()) {
        SCOPED_TRACE(kind);
        Run(drive::ShowPopupKind(*Popup, kind));
        World.RunFor(0.5);
        EXPECT_TRUE(Popup->GetNode().IsActive());
        EXPECT_THAT(widgets::TextProblems(World), IsEmpty());
        EXPECT_THAT(World.TakeErrors(), IsEmpty());
        const widgets::Box panel = Popup->Controls.ConfirmText1->GetRect().FindCanvas()->GetRect().ScreenBox();
        const widgets::Box area = Popup->GetNode().Get("area").Require<widgets::Rect>().ScreenBox();
        // The intersection equals the area only when the area lies wholly inside the canvas; a
        // part that stuck out would be cut off and the boxes would differ.
        EXPECT_EQ(area.Intersection(panel), area) << "the panel leaves the screen";
        // Closes the popup before the next round and shows that the back key works for this kind
        // too.
        PressBack();
        EXPECT_FALSE(Popup->IsShown);
    }
}

// Names each run after its size, such as 1280x720. Test names may hold only letters, digits and
// underscores, which is why the parts are joined by an x.
INSTANTIATE_TEST_SUITE_P(Screens, PopupKindsTest,
                         testing::Values(glm::ivec2{1280, 720}, glm::ivec2{1024, 768}, glm::ivec2{2560, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

}  // namespace
}  // namespace tarnwick
