#include "game/menus/MapChooserItem.h"
#include "game/menus/MenusTest.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MapChooserTest : public MenusTest {
protected:
    MapChooserTest() {
        SignIn();
        Chooser->StartBattle = [this](const MapInfo& map, const BattleModeInfo& mode) {
            Started.push_back(fmt::format("{} on {}", EnumName(mode.Mode), map.ID));
        };
    }

    MapChooserItem& Card(BattleMode mode) {
        for (const Handle<MapChooserItem>& item : Chooser->Controls.Items) {
            if (item->Mode == mode) return *item;
        }
        throw Error("There is no card for {}", EnumName(mode));
    }

    /// The modes whose cards are highlighted.
    std::vector<std::string> Highlighted() {
        std::vector<std::string> modes;
        for (const Handle<MapChooserItem>& item : Chooser->Controls.Items) {
            if (item->Controls.Selected->GetNode().IsActiveInHierarchy()) modes.emplace_back(EnumName(item->Mode));
        }
        return modes;
    }

    std::vector<std::string> Started;
};

TEST_F(MapChooserTest, FiveOpenCardsInTheirOrderNamedAsTheirModes) {
    Chooser->Show();
    std::vector<std::string> cards;
    for (const Handle<MapChooserItem>& item : Chooser->Controls.Items) {
        cards.push_back(item->GetNode().Name);
        EXPECT_EQ(item->GetNode().Name, EnumName(item->Mode));
        EXPECT_FALSE(item->IsDisabled());
    }
    EXPECT_THAT(cards, ElementsAre("Team", "Deathmatch", "CaptureFlag", "CapturePoint", "Duel"));
    EXPECT_EQ(Card(BattleMode::CaptureFlag).Controls.HeaderText->GetText(), "Capture the flag");
    EXPECT_EQ(Card(BattleMode::Duel).Controls.RoomsLabel->GetText(), "Matches:");
}

TEST_F(MapChooserTest, PassingOverHighlightsAndOnePressStartsOneBattle) {
    Chooser->Show();
    World.RunFrames();

    // A mouse that crosses the cards highlights each in turn and starts nothing.
    for (const BattleMode mode : {BattleMode::Team, BattleMode::Deathmatch, BattleMode::Duel}) {
        Hover(Card(mode).GetNode());
        EXPECT_THAT(Highlighted(), ElementsAre(EnumName(mode)));
    }
    // Off the cards, to the bottom edge between the two buttons.
    World.Get<input::Input>().Feed(input::MouseMoveEvent{{640, 8}, Vector2(1)});
    World.RunFrames(2);
    EXPECT_THAT(Highlighted(), IsEmpty());
    EXPECT_THAT(Started, IsEmpty());

    // A press starts one battle in the card's mode on a random map; more presses, on it or another, start no more.
    Tap(Card(BattleMode::Duel).GetNode());
    EXPECT_THAT(Started, ElementsAre("Duel on map_random"));
    EXPECT_TRUE(Chooser->HasChosen());
    Tap(Card(BattleMode::Duel).GetNode());
    Tap(Card(BattleMode::Team).GetNode());
    EXPECT_THAT(Started, ElementsAre("Duel on map_random"));

    // Opened again, say from the battle's end, it takes one press again.
    Chooser->Close();
    Chooser->Show();
    World.RunFrames();
    Tap(Card(BattleMode::CapturePoint).GetNode());
    EXPECT_THAT(Started, ElementsAre("Duel on map_random", "CapturePoint on map_random"));
}

TEST_F(MapChooserTest, AFingerStartsTheBattleAsItLiftsNotAsItComesDown) {
    World.Get<LaunchOptions>().IsTouch = true;
    Chooser->Show();
    World.RunFrames();
    auto& input = World.Get<input::Input>();
    const Vector2 point = widgets::ReachablePoint(Card(BattleMode::Team).GetNode());
    input.Feed(input::TouchEvent{3, input::TouchPhase::Began, point});
    World.RunFrames(2);
    EXPECT_THAT(Started, IsEmpty());
    input.Feed(input::TouchEvent{3, input::TouchPhase::Ended, point});
    World.RunFrames(2);
    EXPECT_THAT(Started, ElementsAre("Team on map_random"));
}

TEST_F(MapChooserTest, TheCardsShowTheRoomCountersAndTheLockWhileTheChooserIsInFront) {
    MapChooserItem& duel = Card(BattleMode::Duel);
    duel.UnlockLevel = 10;
    ApiPlayer other(Host.ApiUrl(), "device of another player");
    other.Get("battle/room_get", {{"mode", "Duel"}});

    Chooser->Show();
    ASSERT_TRUE(RunUntil([&] { return duel.Controls.PlayersCount->GetText() == "1"; }));
    EXPECT_EQ(duel.Controls.RoomsCount->GetText(), "1");
    EXPECT_EQ(duel.Controls.MainImage->GetSprite(), duel.MainSpritesDisabled[4]);
    EXPECT_EQ(duel.Controls.OnlineImage->GetSprite(), duel.OnlineSprites[2]);
    EXPECT_EQ(duel.Controls.OnlineText->GetText(), "Opens at level 10");
    EXPECT_EQ(duel.Controls.Selected->GetColor(), duel.ColorDisabled);
    MapChooserItem& deathmatch = Card(BattleMode::Deathmatch);
    EXPECT_EQ(deathmatch.Controls.MainImage->GetSprite(), deathmatch.MainSprites[1]);
    EXPECT_EQ(deathmatch.Controls.Selected->GetColor(), deathmatch.Colors[1]);

    // A locked card neither lights up nor starts a battle.
    Hover(duel.GetNode());
    Tap(duel.GetNode());
    EXPECT_THAT(Highlighted(), IsEmpty());
    EXPECT_THAT(Started, IsEmpty());

    // At level 10 it opens with the next reply, and shows whether its mode is available.
    Root().Character->Level = 10;
    World.RunFor(MapChooserScreen::kPollSeconds);
    ASSERT_TRUE(RunUntil([&] { return duel.Controls.MainImage->GetSprite() == duel.MainSprites[4]; }));
    EXPECT_THAT(duel.Controls.OnlineText->GetText(), testing::AnyOf("Online", "Offline"));
    Tap(duel.GetNode());
    EXPECT_THAT(Started, ElementsAre("Duel on map_random"));

    // Covered by another screen it stops asking; the seat that it counted is gone by then and stays counted.
    StandInScreen& arsenal = StandIn(Manager->Screens.Arsenal, "Arsenal");
    arsenal.Show();
    other.Get("battle/room_leave");
    World.RunFor(3 * MapChooserScreen::kPollSeconds);
    EXPECT_EQ(duel.Controls.PlayersCount->GetText(), "1");
    // Back in front, it asks at once.
    arsenal.Close();
    ASSERT_TRUE(RunUntil([&] { return duel.Controls.PlayersCount->GetText() == "0"; }, 1));
}

}  // namespace
}  // namespace tarnwick
