#include "engine/widgets/Widgets.h"
#include "game/core/Character.h"
#include "game/core/Profile.h"
#include "game/core/StartUpTest.h"
#include "game/menus/LobbyScreen.h"
#include "game/menus/RouletteItemController.h"
#include "game/menus/RouletteScreen.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"
#include "support/ApiPlayer.h"

namespace tarnwick {
namespace {

using testing::HasSubstr;

/// The whole game in the lobby, with the roulette open and its strip loaded.
class RouletteTest : public StartUpTest {
protected:
    void SetUp() override {
        run = &Launch();
        ASSERT_FALSE(run->RunToLobby().empty());
        screens = GameRun::Root().ScreenManager;
        lobby = screens->Screens.Lobby.As<LobbyScreen>();
        roulette = screens->Screens.Roulette.As<RouletteScreen>();
        ASSERT_TRUE(roulette);
        ASSERT_TRUE(run->RunUntil([&] { return lobby->Controls.Privacy->GetNode().IsActive(); }));
        run->Tap(lobby->Controls.PrivacyButtonClose.GetNode());
        me.emplace(Host.ApiUrl(), "device of the test");
    }

    void Open() {
        roulette->Show();
        ASSERT_TRUE(run->RunUntil([&] { return roulette->Controls.BtnBottom->IsInteractable(); }));
        EXPECT_EQ(roulette->itemList.size(), 40u);
    }

    Character& Player() const { return *GameRun::Root().Character; }
    bool IsReady() const {
        return roulette->state == RouletteScreen::Ready && !roulette->Controls.Blocker->GetNode().IsActive() &&
               roulette->Controls.BtnBottom->IsInteractable() && roulette->CanBeClosedWithBackButton();
    }
    bool PopupIsOpen() const {
        const PopupScreen& popup = *screens->Screens.Popup;
        return popup.IsShown && popup.GetNode().IsActive();
    }
    /// The backend's own record of the player, read with the game's session.
    User OnHost() const {
        me->Token = GameRun::Root().Client->Token.value();
        return me->Load();
    }
    void ExpectEqualToHost() const {
        const User user = OnHost();
        EXPECT_EQ(Player().ChestKeys, user.ChestKeys);
        EXPECT_EQ(Player().Money, user.Money1);
        EXPECT_EQ(Player().Crystalls, user.Money2);
        EXPECT_EQ(Player().Chips.size(), user.Chips.size());
        for (const UserItem& item : user.Inventory) {
            const InventoryItemPtr mine = Player().Inventory.ItemById(item.Id);
            ASSERT_TRUE(mine) << item.Id;
            EXPECT_EQ(mine->Quantity, item.Quantity) << item.Id;
        }
    }
    /// Spends the backend's keys behind the game's back, so that its own count is too high.
    void SpendKeysOnHost() const {
        // A spin may win a key back: spin until none is left.
        for (int spins = 0; spins < 50 && OnHost().ChestKeys > 0; ++spins) me->Get("items/roulette_spin");
        ASSERT_EQ(OnHost().ChestKeys, 0);
    }
    void PressBack() {
        run->World.Drive("key Escape down");
        run->World.Drive("key Escape up");
        run->World.RunFrames(2);
    }

    GameRun* run = nullptr;
    Handle<ScreenManager> screens;
    Handle<LobbyScreen> lobby;
    Handle<RouletteScreen> roulette;
    mutable std::optional<ApiPlayer> me;
};

TEST_F(RouletteTest, ASpinLandsOnTheWonPrizeCreditsItAtOnceAndTheClaimShowsIt) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const int keys = Player().ChestKeys;
    ASSERT_GT(keys, 0);
    EXPECT_EQ(roulette->Controls.KeyLabel->GetText(), std::to_string(keys));

    const double started = GameRun::Root().GetClock().Time();
    run->Tap(roulette->Controls.BtnBottom.GetNode());
    EXPECT_EQ(roulette->state, RouletteScreen::Spinning);
    // A quick host may have answered within the tap's frames, and its prize may be a key.
    const auto& early = roulette->rouletteItem;
    const int wonKeys = early && early->Type == RouletteItemType::ChestKey ? early->IntValue : 0;
    EXPECT_EQ(Player().ChestKeys, keys - 1 + wonKeys);
    EXPECT_TRUE(roulette->Controls.Blocker->GetNode().IsActive());
    // The back key cannot close a spinning roulette, nor does the blocker let the close button be pressed.
    PressBack();
    EXPECT_EQ(screens->Top(), roulette);
    EXPECT_THROW(run->Tap(roulette->Controls.CloseButton.GetNode()), Error);

    // The prize is credited while the strip still runs, which goes on for 8 s at least.
    ASSERT_TRUE(run->RunUntil([&] { return roulette->rouletteItem.has_value(); }));
    EXPECT_EQ(roulette->state, RouletteScreen::Spinning);
    ExpectEqualToHost();
    ASSERT_TRUE(run->RunUntil([&] { return roulette->state == RouletteScreen::Won; }, 30));

    // With the defaults the strip never stops before 8 s.
    EXPECT_GE(GameRun::Root().GetClock().Time() - started, 8);

    // The card under the window's centre shows the won prize.
    const RouletteItem prize = *roulette->rouletteItem;
    const float x = roulette->Controls.Content->AnchoredPosition().x;
    const int landed = static_cast<int>(std::lround((540 - x) / RouletteScreen::kCardPitch));
    EXPECT_FLOAT_EQ(x, RouletteScreen::LandingX(landed));
    EXPECT_EQ(roulette->itemList.at(landed)->RouletteItem.Type, prize.Type);
    EXPECT_EQ(roulette->itemList.at(landed)->RouletteItem.IntValue, prize.IntValue);
    EXPECT_EQ(roulette->itemList.at(landed)->RouletteItem.ItemId, prize.ItemId);

    run->Tap(roulette->Controls.BtnBottom.GetNode());
    EXPECT_TRUE(PopupIsOpen());
    run->Tap(screens->Screens.Popup->Controls.BtnRight.GetNode());
    run->World.RunFrames(3);
    // A chest key leaves the roulette open; every other prize closes it.
    EXPECT_EQ(roulette->IsShown, prize.Type == RouletteItemType::ChestKey);
    ExpectEqualToHost();
}

TEST_F(RouletteTest, WithoutKeysStartShowsTheNoKeysPopupAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Player().ChestKeys = 0;
    run->Tap(roulette->Controls.BtnBottom.GetNode());
    EXPECT_TRUE(PopupIsOpen());
    EXPECT_EQ(roulette->state, RouletteScreen::Ready);
    EXPECT_EQ(Player().ChestKeys, 0);
    EXPECT_FALSE(roulette->rouletteItem);
}

TEST_F(RouletteTest, ARefusedSpinEndsShowsTheErrorAndTakesTheHostsKeys) {
    ASSERT_NO_FATAL_FAILURE(Open());
    SpendKeysOnHost();
    ASSERT_GT(Player().ChestKeys, 0);

    run->Tap(roulette->Controls.BtnBottom.GetNode());
    ASSERT_TRUE(run->RunUntil([&] { return IsReady(); }));
    EXPECT_FALSE(roulette->rouletteItem);
    EXPECT_EQ(Player().ChestKeys, 0);
    EXPECT_EQ(roulette->Controls.KeyLabel->GetText(), "0");
    ExpectEqualToHost();
    // The backend's text is on the screen.
    run->World.RunFrames(2);
    std::string shown;
    for (Node* line : GameRun::Root().MessageTextHolder->Children()) {
        shown += line->GetComponentInChildren<widgets::Text>()->GetText();
    }
    EXPECT_THAT(shown, HasSubstr("You have no chest key"));

    // Usable: now the start shows the no-keys popup, and the close button closes.
    run->Tap(roulette->Controls.BtnBottom.GetNode());
    EXPECT_TRUE(PopupIsOpen());
    run->Tap(screens->Screens.Popup->Controls.BtnRight.GetNode());
    run->Tap(roulette->Controls.CloseButton.GetNode());
    EXPECT_FALSE(roulette->IsShown);
}

TEST_F(RouletteTest, AHostThatDiesInMidSpinLeavesTheScreenUsableAndTheKeysAsTheHostHasThem) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const int keys = Player().ChestKeys;
    Host.Stop();
    run->Tap(roulette->Controls.BtnBottom.GetNode());
    EXPECT_EQ(roulette->state, RouletteScreen::Spinning);
    ASSERT_TRUE(run->RunUntil([&] { return roulette->state == RouletteScreen::Ready; }, 30));
    EXPECT_FALSE(roulette->rouletteItem);
    EXPECT_FALSE(roulette->Controls.Blocker->GetNode().IsActive());
    EXPECT_TRUE(roulette->CanBeClosedWithBackButton());
    // The host never took the key.
    EXPECT_EQ(Player().ChestKeys, keys);
    run->World.TakeErrors();

    Host.Start();
    ApiPlayer device(Host.ApiUrl(), run->World.Get<Profile>().DeviceUniqueIdentifier());
    device.SignIn(Player().Id);
    ASSERT_EQ(device.Id, Player().Id);
    EXPECT_EQ(device.Load().ChestKeys, keys);
}

TEST(RouletteLanding, TheCardSevenPastTheWindowsLeftEdgeAndItsGlide) {
    struct Case {
        float x;
        int cards, index;
        float glide;
    };
    for (const Case& c :
         {Case{-4000, 40, 29, -4680}, Case{-3600, 40, 27, -4320}, Case{-6900, 40, 5, -360}, Case{0, 40, 7, -720}}) {
        EXPECT_EQ(RouletteScreen::LandingIndex(c.x, c.cards), c.index) << c.x;
        EXPECT_FLOAT_EQ(RouletteScreen::LandingX(c.index), c.glide) << c.x;
    }
}

}  // namespace
}  // namespace tarnwick
