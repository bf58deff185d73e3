/*
 * Checks the stack of open screens: what showing, closing and the back key do to the order of its
 * entries, to the nodes' active state and to the shown flag. The fixture's screens count their
 * activations, which tells a screen that was switched off and on from one that stayed active. The
 * tests of the back key depend on time and run the world for spans built from the manager's and
 * the toast's constants. The last two tests look behind the top screen, at how it hides the one
 * below and when the main camera blurs the scene.
 */
#include "engine/render/Camera.h"
#include "engine/widgets/Widgets.h"
#include "game/backend/Map.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/ScreensTest.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Past the start of the game, when a first back press would quit at once.
constexpr double kSettled = ScreenManager::kSecondBackPress + 0.5;

// Gives 1 for a screen without a CanvasGroup, so a caller need not know whether one has been
// added.
float AlphaOf(const BaseScreen& screen) {
    const auto* group = screen.GetNode().FindComponent<widgets::CanvasGroup>();
    return group ? group->Alpha() : 1;
}

TEST_F(ScreensTest, ShowingAndClosingWalkTheStack) {
    CountingScreen& lobby = AddScreen("Lobby");
    CountingScreen& arsenal = AddScreen("Arsenal");
    lobby.Show();
    arsenal.Show();
    EXPECT_THAT(OpenNames(), ElementsAre("Lobby", "Arsenal"));
    EXPECT_FALSE(lobby.GetNode().IsActive());
    // A covered screen is inactive but still counts as shown: the flag tells that it is open, not
    // that it can be seen.
    EXPECT_TRUE(lobby.IsShown);

    // Showing the top again pushes nothing, but switches it off and on.
    arsenal.Show();
    EXPECT_THAT(OpenNames(), ElementsAre("Lobby", "Arsenal"));
    EXPECT_EQ(arsenal.Enables, 2);

    arsenal.Close();
    EXPECT_THAT(OpenNames(), ElementsAre("Lobby"));
    EXPECT_TRUE(lobby.GetNode().IsActive());
    EXPECT_FALSE(arsenal.GetNode().IsActive());
    EXPECT_FALSE(arsenal.IsShown);
    // Once for its own Show and once when closing the arsenal uncovered it.
    EXPECT_EQ(lobby.Enables, 2);

    // Switch shows a closed screen and closes a shown one.
    arsenal.Switch();
    EXPECT_TRUE(arsenal.IsShown);
    arsenal.Switch();
    EXPECT_FALSE(arsenal.IsShown);

    // A screen may stand on the stack twice; CloseAll shows none of them again.
    arsenal.Show();
    lobby.Show();
    EXPECT_THAT(OpenNames(), ElementsAre("Lobby", "Arsenal", "Lobby"));
    Manager->CloseAll();
    EXPECT_THAT(OpenNames(), IsEmpty());
    EXPECT_FALSE(lobby.GetNode().IsActive());
    EXPECT_FALSE(arsenal.GetNode().IsActive());
    // With nothing on the stack there is nothing to close, and the result says so.
    EXPECT_FALSE(Manager->CloseCurrent(true));
}

TEST_F(ScreensTest, CloseScreenPopsTheTopEntryWhateverItIs) {
    CountingScreen& a = AddScreen("A");
    CountingScreen& b = AddScreen("B");
    CountingScreen& c = AddScreen("C");
    a.Show();
    b.Show();
    c.Show();
    // C is popped because it is on top, although b was named, while b's node is the one switched
    // off. Stack and nodes therefore agree only when the named screen is the top one.
    Manager->CloseScreen(b, true);
    EXPECT_THAT(OpenNames(), ElementsAre("A", "B"));
    EXPECT_FALSE(b.GetNode().IsActive());
    EXPECT_TRUE(c.GetNode().IsActive());
}

TEST_F(ScreensTest, BackClosesTheTopScreenOnlyIfItAllows) {
    CountingScreen& lobby = AddScreen("Lobby");
    CountingScreen& roulette = AddScreen("Roulette");
    World.RunFor(kSettled);
    lobby.Show();
    roulette.Show();

    roulette.IsClosable = false;
    // Two presses in a row would quit with one screen open. Here the top screen refuses, and the
    // press is used up: no toast, no quitting and no closing of the screen below.
    PressBack();
    PressBack();
    EXPECT_THAT(OpenNames(), ElementsAre("Lobby", "Roulette"));
    EXPECT_FALSE(GameController::Instance().ToastController->GetNode().IsActive());
    EXPECT_FALSE(IsQuitting());

    // The back key closes without the screen's own Close.
    roulette.IsClosable = true;
    PressBack();
    EXPECT_THAT(OpenNames(), ElementsAre("Lobby"));
    EXPECT_TRUE(lobby.GetNode().IsActive());
    EXPECT_FALSE(roulette.IsShown);
}

TEST_F(ScreensTest, BackWithOneScreenAsksForASecondPressWithinTwoAndAHalfSeconds) {
    // One row of text data with its key and its English column. It must be loaded before the
    // press, or the toast falls back to its built-in words.
    LocaleManager::SetData(
        DataValue::FromJson(R"({"a": {"key": "tap_back_again_to_exit_the_game", "en": "Tap back again to exit"}})")
            .As<TablePtr>());
    LocaleManager::LoadLang("en");
    AddScreen("Lobby").Show();
    World.RunFor(kSettled);
    const ToastController& toast = *GameController::Instance().ToastController;

    PressBack();
    EXPECT_TRUE(toast.GetNode().IsActive());
    EXPECT_EQ(toast.Text->GetText(), "Tap back again to exit");
    EXPECT_THAT(OpenNames(), ElementsAre("Lobby"));

    // It shows for 2 s, then fades out.
    World.RunFor(ScreenManager::kBackToastSeconds - 0.2);
    EXPECT_TRUE(toast.GetNode().IsActive());
    // The 0.2 s complete the toast's two seconds; then come the fade and a small margin.
    World.RunFor(0.2 + ToastController::kFadeSeconds + 0.1);
    EXPECT_FALSE(toast.GetNode().IsActive());

    // Later than 2.5 s after the first press, a press asks again.
    PressBack();
    EXPECT_TRUE(toast.GetNode().IsActive());
    EXPECT_FALSE(IsQuitting());
    // The window is 2.5 s, so this waits 2 s and the next press still counts as the second one.
    World.RunFor(ScreenManager::kSecondBackPress - 0.5);
    PressBack();
    EXPECT_TRUE(IsQuitting());
}

TEST_F(ScreensTest, AFirstBackPressAsksAlsoInTheFirstSeconds) {
    // No screen is open and only the fixture's first frames have run, so this is the earliest
    // press a player could make.
    PressBack();
    EXPECT_FALSE(IsQuitting());
    const ToastController& toast = *GameController::Instance().ToastController;
    EXPECT_TRUE(toast.GetNode().IsActive());
    // The texts have not come yet: the toast has words of its own.
    EXPECT_EQ(toast.Text->GetText(), "Press back again to exit the game");
    PressBack();
    EXPECT_TRUE(IsQuitting());
}

TEST_F(ScreensTest, TheEscapeThatFreesTheCursorIsNoBackPress) {
    auto& device = World.Get<input::Device>();
    // Two rounds, because a wrongly counted Escape would show only a toast the first time but quit
    // the game the second time.
    for (int round = 0; round < 2; ++round) {
        // The capture is set a frame ahead, so the cursor is already held when the key arrives.
        device.IsCursorCaptured = true;
        World.RunFrames();
        PressBack();
        // What the look camera does on that Escape.
        device.IsCursorCaptured = false;
        World.RunFrames();
        EXPECT_FALSE(GameController::Instance().ToastController->GetNode().IsActive());
    }
    EXPECT_FALSE(IsQuitting());
    // With the cursor free, Escape is the back key again.
    PressBack();
    EXPECT_TRUE(GameController::Instance().ToastController->GetNode().IsActive());
    PressBack();
    EXPECT_TRUE(IsQuitting());
}

TEST_F(ScreensTest, ThePopupLeavesTheScreenBelowActiveButInvisible) {
    CountingScreen& lobby = AddScreen("Lobby");
    lobby.Show();
    World.RunFrames();
    Run(Popup->ShowLeaveClan({}));
    EXPECT_THAT(OpenNames(), ElementsAre("Lobby", "Popup"));
    EXPECT_TRUE(lobby.GetNode().IsActive());
    EXPECT_EQ(AlphaOf(lobby), 0);
    Popup->Close();
    EXPECT_EQ(AlphaOf(lobby), 1);
    // Still 1: the popup changed only the alpha, so the lobby was never deactivated and its
    // activation code did not run again.
    EXPECT_EQ(lobby.Enables, 1);

    // The crystal reward deactivates it instead, and its activation runs again when the popup closes.
    Run(Popup->ShowRewardCrystal(5));
    EXPECT_FALSE(lobby.GetNode().IsActive());
    Popup->Close();
    EXPECT_TRUE(lobby.GetNode().IsActive());
    EXPECT_EQ(lobby.Enables, 2);
    EXPECT_THAT(OpenNames(), ElementsAre("Lobby"));
}

TEST_F(ScreensTest, TheSceneIsBlurredBehindTheScreensThatAskForIt) {
    // The check below goes through the main camera without testing for null, so one must exist
    // first.
    World.CreateNode("camera").AddComponent<render::Camera>().IsMain = true;
    CountingScreen& lobby = AddScreen("Lobby");
    // The lobby opts out, so any blur seen later comes from the screens above it.
    lobby.BlursBackground = false;
    const auto blurred = [&] {
        // The effect may be absent or merely disabled; both count as not blurred.
        const auto* blur = render::Camera::Main()->GetNode().FindComponent<render::BlurEffect>();
        return blur && blur->IsEnabled();
    };
    lobby.Show();
    World.RunFrames();
    EXPECT_FALSE(blurred());
    AddScreen("Arsenal").Show();
    World.RunFrames();
    EXPECT_TRUE(blurred());
    Run(Popup->ShowClanFull());
    World.RunFrames();
    EXPECT_TRUE(blurred());
    // The two calls take off the popup and then the arsenal, which leaves the lobby on top and the
    // blur must end.
    Manager->CloseCurrent(false);
    Manager->CloseCurrent(false);
    World.RunFrames();
    EXPECT_FALSE(blurred());
}

}  // namespace
}  // namespace tarnwick
