/*
 * Drives the daily quests screen through taps and frames and compares what it shows with the
 * quests the host stores. The fixture signs in, takes the screen from the manager and reads its
 * state through the handles that Rows and Cards collect anew at each call. The tests show the
 * screen and run frames before they read rows; tapping a row's button opens the change view, where
 * card 0 keeps the quest and card 1 swaps it. Some tests change quests on the host or in the local
 * player first, so that the two sides differ. The countdown test at the end needs no fixture.
 */
#include "game/core/Character.h"
#include "game/menus/DailyQuestItem.h"
#include "game/menus/DailyQuestsScreen.h"
#include "game/menus/MenusTest.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

class DailyQuestsTest : public MenusTest {
protected:
    DailyQuestsTest() {
        SignIn();
        Quests = Manager->Screens.DailyQuests.As<DailyQuestsScreen>();
        // The tests compare with literal English such as "Swaps left: 2".
        UseEnglishTexts();
    }

    Character& Player() const { return *Root().Character; }
    /// The rows of the list view that are shown.
    std::vector<Handle<DailyQuestItem>> Rows() const {
        std::vector<Handle<DailyQuestItem>> rows;
        for (Node* row : Quests->Controls.ItemHolder->GetNode().Children()) {
            if (row->IsActive()) rows.emplace_back(&row->Require<DailyQuestItem>());
        }
        return rows;
    }
    // Filters by pending destruction, not by activity: cards of an earlier change view may still
    // hang under the holder, and counting them would shift the indexes 0 and 1 that the tests rely
    // on.
    std::vector<Handle<DailyQuestItem>> Cards() const {
        std::vector<Handle<DailyQuestItem>> cards;
        for (Node* card : Quests->Controls.ItemChangeHolder->GetNode().Children()) {
            if (!card->IsBeingDestroyed()) cards.emplace_back(&card->Require<DailyQuestItem>());
        }
        return cards;
    }
    static bool ButtonShown(const DailyQuestItem& item) { return item.Controls.Button->GetNode().IsActive(); }
    // Reads through Me.Load and not from Player(), so it can differ from what the client believes;
    // the refused swap depends on that.
    std::vector<int> ActiveOnHost() const {
        std::vector<int> ids;
        for (const UserDailyQuest& quest : Me.Load().DailyQuests.Items) {
            if (quest.State == DailyQuestState::Active) ids.push_back(quest.Id);
        }
        return ids;
    }

    Handle<DailyQuestsScreen> Quests;
};

TEST_F(DailyQuestsTest, ThreeQuestsInTheirOrderWithProgressRewardAndSwap) {
    ASSERT_TRUE(Quests);
    Quests->Show();
    World.RunFrames();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1]->Data.Position, rows[i]->Data.Position);
    for (const Handle<DailyQuestItem>& row : rows) {
        EXPECT_EQ(row->Data.State, DailyQuestState::Active);
        EXPECT_TRUE(ButtonShown(*row));
        EXPECT_EQ(row->Controls.RewardCoinsText->GetText(), std::to_string(row->Data.RewardMoney1));
        EXPECT_EQ(row->Controls.ProgressText->GetText(),
                  fmt::format("<color=#ffcc00>0</color> / <color=#ffcc00>{}</color>", row->Data.TargetCount));
        EXPECT_THAT(row->Controls.Title->GetText(),
                    testing::HasSubstr(fmt::format("<color=#ffcc00>{}</color>", row->Data.TargetCount)));
        EXPECT_THAT(row->Controls.Title->GetText(), testing::Not(testing::HasSubstr("???")));
        EXPECT_FALSE(row->Controls.Completed->GetNode().IsActive());
    }
    // The number follows the spare quests in state None: two after sign-in, one after a swap, zero
    // once the finished-quests test has turned them into Rejected.
    EXPECT_EQ(Quests->Controls.RightText4->GetText(), "Swaps left: 2");
    EXPECT_TRUE(Quests->Controls.CloseButton->GetNode().IsActive());
    EXPECT_FALSE(Quests->Controls.BackButton->GetNode().IsActive());
}

TEST_F(DailyQuestsTest, ASwapGoesToTheHostAndTheListShowsItsNewQuests) {
    Quests->Show();
    World.RunFrames();
    // A copy, because the list shows other quests after the swap while the old id is still needed
    // for the check on the host.
    const UserDailyQuest replaced = Rows().at(1)->Data;
    Tap(Rows().at(1)->Controls.Button.GetNode());
    ASSERT_TRUE(Quests->IsChangeMode());
    auto cards = Cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->Data.Id, replaced.Id);
    EXPECT_EQ(cards[0]->Mode(), DailyQuestItem::ItemMode::ChangeLeft);
    EXPECT_EQ(cards[1]->Data.State, DailyQuestState::None);
    EXPECT_EQ(cards[1]->Mode(), DailyQuestItem::ItemMode::ChangeRight);
    // Kept across both ways of leaving below: the spare quest offered now must be the one that the
    // host activates at the end.
    const int proposed = cards[1]->Data.Id;

    // Leaving keeps the quest; the back button does the same.
    Tap(cards[0]->Controls.Button.GetNode());
    EXPECT_FALSE(Quests->IsChangeMode());
    Tap(Rows().at(1)->Controls.Button.GetNode());
    Tap(Quests->Controls.BackButton.GetNode());
    EXPECT_FALSE(Quests->IsChangeMode());

    Tap(Rows().at(1)->Controls.Button.GetNode());
    // The change view has been closed and opened again since the first call, so the cards are
    // collected anew.
    cards = Cards();
    Tap(cards[1]->Controls.Button.GetNode());
    // The flag is up as soon as the tap returns; the card's button is checked after a further
    // frame.
    EXPECT_TRUE(Quests->IsBusy);
    World.RunFrames();
    EXPECT_FALSE(cards[1]->Controls.Button->IsInteractable());
    ASSERT_TRUE(RunUntil([&] { return !Quests->IsBusy; }));
    EXPECT_FALSE(Quests->IsChangeMode());

    const std::vector<int> active = ActiveOnHost();
    EXPECT_THAT(active, testing::Not(testing::Contains(replaced.Id)));
    EXPECT_THAT(active, testing::Contains(proposed));
    std::vector<int> shown;
    for (const Handle<DailyQuestItem>& row : Rows()) shown.push_back(row->Data.Id);
    EXPECT_THAT(shown, testing::UnorderedElementsAreArray(active));
    EXPECT_EQ(Quests->Controls.RightText4->GetText(), "Swaps left: 1");
}

TEST_F(DailyQuestsTest, ARefusedSwapShowsWhyAndLeavesTheChangeViewUsable) {
    Quests->Show();
    World.RunFrames();
    // Both spare quests are used up on another device, behind this client's back.
    for (size_t row : {1u, 2u})
        Me.Get("player/daily_change", {{"rejectedId", std::to_string(Rows().at(row)->Data.Id)}});
    // Taken after the two swaps above, so that the comparison at the end covers the refused one
    // alone.
    const std::vector<int> onHost = ActiveOnHost();
    Tap(Rows().at(0)->Controls.Button.GetNode());
    Tap(Cards().at(1)->Controls.Button.GetNode());
    ASSERT_TRUE(RunUntil([&] { return !Quests->IsBusy; }));
    EXPECT_THAT(World.TakeErrors(), testing::Contains(testing::HasSubstr("No more tasks")));
    EXPECT_TRUE(Quests->IsChangeMode());
    World.RunFrames();
    for (const Handle<DailyQuestItem>& card : Cards()) EXPECT_TRUE(card->Controls.Button->IsInteractable());
    EXPECT_EQ(ActiveOnHost(), onHost);
}

TEST_F(DailyQuestsTest, ASwapWithoutReplyLeavesTheChangeViewUsable) {
    Quests->Show();
    World.RunFrames();
    Tap(Rows().at(0)->Controls.Button.GetNode());
    // Stopped once the change view is open, so the request left without a reply is the swap
    // itself.
    Host.Stop();
    Tap(Cards().at(1)->Controls.Button.GetNode());
    ASSERT_TRUE(RunUntil([&] { return !Quests->IsBusy; }, 30));
    EXPECT_TRUE(Quests->IsChangeMode());
    World.RunFrames();
    for (const Handle<DailyQuestItem>& card : Cards()) EXPECT_TRUE(card->Controls.Button->IsInteractable());
    World.TakeErrors();
}

TEST_F(DailyQuestsTest, FinishedQuestsShowATickAndRowsWithoutAQuestAreHidden) {
    auto& items = Player().DailyQuests.Items;
    // Pointers into Items hold because the test changes states and counts but adds or removes no
    // quest.
    std::vector<UserDailyQuest*> active;
    for (UserDailyQuest& quest : items) {
        if (quest.State == DailyQuestState::Active) active.push_back(&quest);
    }
    ASSERT_EQ(active.size(), 3u);
    active[0]->State = DailyQuestState::Finished;
    active[0]->Count = active[0]->TargetCount;
    // Of three active quests one is now finished, one rejected and one untouched, which leaves two
    // visible rows.
    active[2]->State = DailyQuestState::Rejected;
    Quests->Show();
    World.RunFrames();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    const auto finished = std::ranges::find(rows, DailyQuestState::Finished,
                                            [](const Handle<DailyQuestItem>& row) { return row->Data.State; });
    ASSERT_NE(finished, rows.end());
    EXPECT_FALSE(ButtonShown(**finished));
    EXPECT_TRUE((*finished)->Controls.Completed->GetNode().IsActive());
    EXPECT_EQ((*finished)->Controls.CompletedText->GetText(), "Done!");
    EXPECT_FALSE((*finished)->Controls.Reward->GetNode().IsActive());
    EXPECT_FALSE((*finished)->Controls.ProgressText->GetNode().IsActive());

    // Without a spare quest no row can be swapped.
    for (UserDailyQuest& quest : items) {
        if (quest.State == DailyQuestState::None) quest.State = DailyQuestState::Rejected;
    }
    // Showing the screen anew makes it take up the states changed above.
    Quests->Close();
    Quests->Show();
    World.RunFrames();
    for (const Handle<DailyQuestItem>& row : Rows()) EXPECT_FALSE(ButtonShown(*row));
    EXPECT_EQ(Quests->Controls.RightText4->GetText(), "Swaps left: 0");
}

TEST(DailyQuestsCountdown, HoursMinutesAndSecondsWithoutTheDays) {
    struct Case {
        std::chrono::milliseconds left;
        const char* shown;
    };
    // Whole days drop out, so 24h gives "00:00:00", and milliseconds are cut, not rounded: 52.9 s
    // shows as 52. A negative time carries its sign in each part.
    for (const Case& c : {Case{1h, "01:00:00"}, Case{24h, "00:00:00"}, Case{15h + 40min + 52s + 900ms, "15:40:52"},
                          Case{-(1h + 5min + 3s), "-01:-05:-03"}, Case{0ms, "00:00:00"}}) {
        EXPECT_EQ(DailyQuestsScreen::Countdown(c.left), c.shown);
    }
}

}  // namespace
}  // namespace tarnwick
