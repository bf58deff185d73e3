#include "game/core/StartUpTest.h"

#include "engine/base/Paths.h"
#include "game/core/Profile.h"
#include "game/locale/LocaleManager.h"

namespace tarnwick {
namespace {

/// The keep-alive asks every 13 s; a lost reply shows within a few retries after that.
constexpr double kKeepAliveReach = 25;

bool AnyContains(const std::vector<std::string>& texts, std::string_view part) {
    return std::ranges::any_of(texts, [&](const std::string& text) { return text.find(part) != std::string::npos; });
}

TEST_F(StartUpTest, ANewPlayerReachesTheLobbyAndComesBackToTheSameAccount) {
    const std::string first = Launch().RunToLobby();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(GameRun::Root().SaveData.Uid, first);
    EXPECT_TRUE(GameRun::Root().SaveData.NotFirstRun);
    EXPECT_FALSE(GameController::IsMobile());
    EXPECT_FALSE(GameRun::IsUp(GameRun::Root().NoConnection));
    EXPECT_TRUE(std::filesystem::exists(Data.Path() / "profiles/default/com.mygame/save"));

    // The phone build is the same player on the same profile.
    EXPECT_EQ(Launch({.IsTouch = true}).RunToLobby(), first);
    EXPECT_TRUE(GameController::IsMobile());
    EXPECT_TRUE(GameController::IsMobileOrStandalone());

    const std::string second = Launch({.Profile = "second"}).RunToLobby();
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, first);
}

TEST_F(StartUpTest, WithTheHostDownTheOverlayWaitsUntilItAnswers) {
    const std::string player = Launch().RunToLobby();
    Run.reset();
    Host.Stop();

    GameRun& run = Launch();
    run.RunFor(6);
    EXPECT_FALSE(GameController::IsInit);
    EXPECT_TRUE(LoadingController::Instance->GetNode().IsActive());
    EXPECT_FALSE(GameRun::IsUp(GameRun::Root().NoConnection));
    // The catalogue is asked for again every second. The overlay's status line says in words why it waits, and no
    // copies of the failure pile up over it.
    EXPECT_EQ(LoadingController::Instance->HelpTextTop->GetText(),
              LocaleManager::GetStringOrDefault("loading_no_internet", "Check your internet connection"));
    const auto errors = run.World.TakeErrors();
    EXPECT_EQ(
        std::ranges::count_if(errors, [](const std::string& error) { return error.find("json") != std::string::npos; }),
        0);
    EXPECT_LE(GameRun::Root().MessageTextHolder->ChildCount(), 1u);

    Host.Start();
    EXPECT_EQ(run.RunToLobby(), player);
    (void)run.World.TakeErrors();
}

TEST_F(StartUpTest, ARefusedSignInShowsTheNoConnectionPanel) {
    // A device identifier longer than the host accepts: the host answers, and refuses.
    const std::string device(1000, 'd');
    WriteFileAtomically(Data.Path() / "profiles/default/device", device);

    GameRun& run = Launch();
    ASSERT_TRUE(run.RunUntil([] { return GameRun::IsUp(GameRun::Root().NoConnection); }));
    EXPECT_FALSE(GameController::IsInit);
    EXPECT_FALSE(LoadingController::Instance->GetNode().IsActive());
    std::vector<std::string> errors = run.World.TakeErrors();
    EXPECT_TRUE(AnyContains(errors, "device identifier")) << testing::PrintToString(errors);
    EXPECT_FALSE(AnyContains(errors, device));

    // Reconnect starts up again, and is refused again: a host that answers at once may refuse within the tap's own
    // frames, so the second refusal, not the overlay in between, shows the new start.
    run.Tap("connection/NoConnection/area/button");
    ASSERT_TRUE(run.RunUntil([] { return GameRun::Root().ReconnectButton->IsInteractable(); }));
    EXPECT_TRUE(GameRun::IsUp(GameRun::Root().NoConnection));
    EXPECT_FALSE(GameController::IsInit);
    EXPECT_TRUE(AnyContains(run.World.TakeErrors(), "device identifier"));
}

TEST_F(StartUpTest, AHostKilledInTheLobbyOffersTheWayBackToTheSameAccount) {
    GameRun& run = Launch();
    const std::string player = run.RunToLobby();
    Host.Stop();
    ASSERT_TRUE(run.RunUntil([] { return GameRun::IsUp(GameRun::Root().ConnectionLost); }, kKeepAliveReach));
    EXPECT_FALSE(GameController::IsInit);

    // Back with its database but none of its sessions.
    Host.Start();
    run.Tap("connection/ConnectionLost/area/button");
    EXPECT_EQ(run.RunToLobby(), player);
    EXPECT_FALSE(GameRun::IsUp(GameRun::Root().ConnectionLost));
    (void)run.World.TakeErrors();
}

TEST_F(StartUpTest, AForgottenSessionIsSignedInAgainFromTheNotice) {
    GameRun& run = Launch();
    const std::string player = run.RunToLobby();
    const std::string oldToken = *GameRun::Root().Client->Token;
    Host.Stop();
    Host.Start();

    // The keep-alive goes on unanswered. The next reload, as the lobby's refresh makes, hears "Token not found",
    // which clears the token; the session-loss panel then offers a new sign-in.
    run.RunFor(kKeepAliveReach);
    EXPECT_TRUE(GameRun::Root().Client->Token);
    GameRun::Root().StartRoutine(GameRun::Root().UpdatePlayerState(true));
    const auto notice = GameRun::Root().GetNode().Find("UI/session loss/core");
    ASSERT_TRUE(run.RunUntil([&] { return GameRun::IsUp(notice); }));
    EXPECT_FALSE(GameRun::Root().Client->Token);
    EXPECT_FALSE(GameRun::IsUp(GameRun::Root().ConnectionLost));

    run.Tap("UI/session loss/core/area/buttons/btn right");
    ASSERT_TRUE(run.RunUntil([&] { return !GameRun::IsUp(notice); }));
    EXPECT_NE(GameRun::Root().Client->Token.value_or(oldToken), oldToken);
    EXPECT_EQ(GameRun::PlayerId(), player);
    EXPECT_TRUE(GameController::IsInit);
    (void)run.World.TakeErrors();
}

TEST_F(StartUpTest, ADamagedDataFileShowsTheNoInternetLineUntilItIsMended) {
    const auto texts = Host.Folder().Content() / "localization.amf";
    WriteFileAtomically(texts, "\x0A\x0B\x01 not a table at all");

    GameRun& run = Launch();
    const auto status = [] { return LoadingController::Instance->HelpTextTop->GetText(); };
    const std::string line = LocaleManager::GetStringOrDefault("loading_no_internet", "Check your internet connection");
    ASSERT_TRUE(run.RunUntil([&] { return status() == line; }));
    EXPECT_FALSE(GameController::IsInit);
    EXPECT_TRUE(LoadingController::Instance->GetNode().IsActive());

    // The next pass, 5 s later, finds it mended.
    WriteTexts(texts);
    EXPECT_FALSE(run.RunToLobby().empty());
    (void)run.World.TakeErrors();
}

}  // namespace
}  // namespace tarnwick
