/*
 * Drives the leaders screen through the real menus with a signed-in player and English texts. One
 * test comes in from the lobby, walks the menu buttons page by page and goes back; the other shows
 * the screen directly and adds a menu entry and a row by hand. Both share the screen handle that
 * the fixture takes from the manager, and run frames after a change made by hand before they check
 * its effect.
 */
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "game/locale/Locale.h"
#include "game/menus/LeadersScreen.h"
#include "game/menus/MenusTest.h"

namespace tarnwick {
namespace {

class LeadersTest : public MenusTest {
protected:
    LeadersTest() {
        SignIn();
        UseEnglishTexts();
        Leaders = Manager->Screens.Leaders.As<LeadersScreen>();
    }

    // Parents count too: a line inside a hidden page is not shown, even if the line itself is
    // active.
    static bool Shows(const Node& node) { return node.IsActiveInHierarchy(); }

    Handle<LeadersScreen> Leaders;
};

TEST_F(LeadersTest, EachPageHasItsTitlesAndAnEmptyListSaysSo) {
    // Otherwise the privacy notice and the tutorial would open over the lobby and get in the way
    // of the tap on its button.
    Root().SaveData.PrivacyShown = true;
    Root().Settings.ShowTutorialOnStartUp = false;
    Lobby->Show();
    ASSERT_TRUE(RunUntil([&] { return !Lobby->IsBusy(); }));
    Tap(Lobby->Controls.LeadersButton.GetNode());
    ASSERT_EQ(Manager->Top(), Leaders);
    EXPECT_EQ(Leaders->Controls.Title->GetText(), Locale::leaders());

    struct Page {
        LeadersPage* Shown;
        std::string PageTitle, Title;
    };
    // In the order of the menu buttons, since one index serves both lists.
    const Page pages[] = {
        {Leaders->Friends.Get(), Locale::friends(), Locale::top_friends()},
        {Leaders->Players.Get(), Locale::players(), "Levels 1-4"},
        {Leaders->Clans.Get(), Locale::clans(), Locale::clans_that_gathered_most_medals_during_past_week()},
        {Leaders->Crafters.Get(), Locale::builders(), Locale::top_builders()},
    };
    // Kept apart from the page titles because the two can differ: the second button reads
    // top_players, its page's heading players.
    const std::string labels[] = {Locale::friends(), Locale::top_players(), Locale::top_clans(), Locale::builders()};
    for (size_t i = 0; i < std::size(pages); ++i) {
        const auto& button = Leaders->Controls.MenuButtons[i];
        EXPECT_EQ(button->Controls.Text->GetText(), labels[i]);
        // The first page shows from the start.
        if (i > 0) Tap(button->Controls.Toggle->GetNode());
        const Page& page = pages[i];
        EXPECT_EQ(Leaders->Controls.PageTitle->GetText(), page.PageTitle) << i;
        EXPECT_EQ(page.Shown->Controls.Title->GetText(), page.Title);
        EXPECT_TRUE(Shows(page.Shown->GetNode()));
        EXPECT_TRUE(button->Controls.BackImage->IsEnabled());
        // No board has a source: no rows, and the line that says so.
        EXPECT_TRUE(page.Shown->Controls.Content->GetNode().Children().empty());
        EXPECT_TRUE(Shows(page.Shown->Controls.EmptyText.GetNode()));
        EXPECT_EQ(page.Shown->Controls.EmptyText->GetText(), Locale::leaders_empty());
        // With i = 2, pages 0, 1 and 3 must be hidden and their buttons unlit, so a page left open
        // by the previous tap fails here.
        for (size_t other = 0; other < std::size(pages); ++other) {
            if (other == i) continue;
            EXPECT_FALSE(Shows(pages[other].Shown->GetNode()));
            EXPECT_FALSE(Leaders->Controls.MenuButtons[other]->Controls.BackImage->IsEnabled());
        }
    }
    // The loop ended on the builders' page, so these texts are read while the clans page is
    // hidden.
    const LeadersPage& clans = *Leaders->Clans;
    EXPECT_EQ(clans.Controls.TimeLabel->GetText(), Locale::season_ends_in());
    EXPECT_EQ(clans.Controls.TimeDaysLabel->GetText(), Locale::d());

    Tap(Leaders->Controls.CloseButton->GetNode());
    EXPECT_EQ(Manager->Top(), Lobby);
}

TEST_F(LeadersTest, AMenuEntryWithoutAPageCannotBeSwitchedOnAndARowKeepsItsLevelWidth) {
    Leaders->Show();
    World.RunFrames();
    LeaderMenuButton& entry = *Leaders->Controls.MenuButtons[3];
    // Only the copy loses its page; the entry it was made from keeps its own.
    Node& extra = World.Instantiate(entry.GetNode(), entry.GetNode().Parent(),
                                    [](Node& copy) { copy.Require<LeaderMenuButton>().Page = nullptr; });
    World.RunFrames();
    EXPECT_FALSE(extra.Require<widgets::Toggle>().IsInteractable());

    // Friends is the page that shows from the start, so the empty line checked at the end is gone
    // because of this row, not because its page is hidden.
    Node& row = World.Instantiate(Leaders->ItemPrefab, &Leaders->Friends->Controls.Content->GetNode());
    LeadersScreenItem& item = row.Require<LeadersScreenItem>();
    World.RunFrames();
    EXPECT_FLOAT_EQ(item.Controls.LevelText->GetRect().Size().x, 55.6f);
    item.LevelTextWideMode = true;
    World.RunFrames();
    EXPECT_FLOAT_EQ(item.Controls.LevelText->GetRect().Size().x, 120);
    // A board with a row has no empty line.
    EXPECT_FALSE(Shows(Leaders->Friends->Controls.EmptyText.GetNode()));
}

}  // namespace
}  // namespace tarnwick
