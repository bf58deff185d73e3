#include <thread>

#include "engine/widgets/UiSystem.h"
#include "game/backend/Map.h"
#include "game/core/GameController.h"
#include "game/core/LaunchOptions.h"
#include "game/locale/Locale.h"
#include "game/ui/widgets/TokenPopupScreen.h"
#include "game/ui/widgets/UiTest.h"
#include "support/PaintedWorld.h"
#include "support/TestHost.h"

namespace tarnwick {
namespace {

/// The two texts of the panel, in English and in German, whose words are long.
void UseTexts(LocaleCode language) {
    const auto row = [](const char* key, const char* en, const char* de) {
        return DataValue(Map{{"key", key}, {"en", en}, {"de", de}});
    };
    LocaleManager::SetData(std::make_shared<const Map>(Map{
        {"0", row("disconnected", "The connection to the server was lost. Sign in again to go on playing.",
                  "Die Verbindung zum Server wurde unterbrochen. Melde dich erneut an, um weiterzuspielen.")},
        {"1", row("reconnect", "Reconnect", "Neu verbinden")},
    }));
    LocaleManager::ChangeLocale(language);
}

/// The panel over a root object that holds only data and a web client of the real host.
struct TokenPopupScreenTest : UiTest {
    TestHost host;
    TemporaryFolder data;
    GameController* root = nullptr;
    TokenPopupScreen* panel = nullptr;

    void SetUp() override {
        UseTexts(LocaleCode::en);
        world.Get<LaunchOptions>().DataFolder = data.Path();
        root = &GameController::Instance();
        root->Client = std::make_shared<Client>(host.ApiUrl());
        root->Character = std::make_shared<Character>();
        panel =
            &MakeUi(R"(<include file="screens/session_loss.xml"/>)").Get("session loss").Require<TokenPopupScreen>();
    }
    void TearDown() override {
        GameController::IsInit = false;
        LocaleManager::Reset();
    }

    bool IsShown() const { return panel->Controls.Core->GetNode().IsActive(); }
    Node& Button() const { return panel->Controls.BtnRight->GetNode(); }
    /// Runs frames until the condition holds, for at most ten seconds of real time: the host answers on its own
    /// clock.
    bool Await(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world.RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool SignIn() {
        root->Auth();
        return Await([this] { return root->Client->Token.has_value(); });
    }
};

TEST_F(TokenPopupScreenTest, ALostSessionIsSignedInAgainByTheButtonOnly) {
    // Before start-up has finished, a missing token is no loss.
    world.RunFrames(3);
    EXPECT_FALSE(IsShown());

    ASSERT_TRUE(SignIn());
    GameController::IsInit = true;
    world.RunFrames(3);
    EXPECT_FALSE(IsShown());

    // What the core does when a reply says "Token not found".
    const std::string lost = *root->Client->Token;
    root->Client->Token.reset();
    world.RunFrames();
    ASSERT_TRUE(IsShown());
    EXPECT_EQ(panel->Controls.Text->GetText(), Locale::disconnected());
    EXPECT_EQ(panel->Controls.BtnRightLabel->GetText(), "Reconnect");

    world.Drive("key Escape down");
    world.Drive("key Escape up");
    EXPECT_TRUE(IsShown());

    Tap(Button());
    EXPECT_TRUE(panel->isBusy);
    world.RunFrames();
    EXPECT_FALSE(panel->Controls.BtnRight->IsInteractable());
    // A token that comes back by another way leaves the panel up: only the reconnect takes it away.
    ASSERT_TRUE(Await([this] { return root->Client->Token.has_value(); }));
    EXPECT_TRUE(IsShown());

    ASSERT_TRUE(Await([this] { return !panel->isBusy; }));
    EXPECT_FALSE(IsShown());
    EXPECT_NE(*root->Client->Token, lost);
    EXPECT_FALSE(root->Character->Id.empty());
    world.RunFrames();
    EXPECT_TRUE(panel->Controls.BtnRight->IsInteractable());
}

TEST_F(TokenPopupScreenTest, AFailedSignInLeavesThePanelUpAndTheButtonUsable) {
    GameController::IsInit = true;
    world.RunFrames();
    ASSERT_TRUE(IsShown());
    host.Stop();

    Tap(Button());
    EXPECT_TRUE(panel->isBusy);
    // A second press while it runs starts nothing.
    Tap(Button());
    ASSERT_TRUE(Await([this] { return !panel->isBusy; }));
    EXPECT_THAT(world.TakeErrors(), testing::SizeIs(1));
    world.RunFrames();
    EXPECT_TRUE(IsShown());
    EXPECT_TRUE(panel->Controls.BtnRight->IsInteractable());

    // And the player may try again as often as needed.
    host.Start();
    Tap(Button());
    ASSERT_TRUE(Await([this] { return !panel->isBusy; }));
    EXPECT_FALSE(IsShown());
    EXPECT_TRUE(root->Client->Token);
}

/// The widgets' gallery with the panel over it, drawn at the shapes of common screens. With TARNWICK_SHOTS=folder
/// each picture is written there.
TEST(WidgetPictures, NoTextIsCutAtAnyScreenShape) {
    for (const LocaleCode language : {LocaleCode::en, LocaleCode::de}) {
        for (const glm::ivec2& size : {glm::ivec2{1280, 720}, glm::ivec2{1024, 768}, glm::ivec2{2520, 1080}}) {
            UseTexts(language);
            PaintedWorld world(size, OpenTestContent());
            GameController& root = GameController::Instance();
            root.Client = std::make_shared<Client>("http://127.0.0.1:9/");
            GameController::IsInit = true;
            Node& ui = world.Make(R"(<node name="UI"><Canvas/>
                <include file="screens/widgets/gallery.xml"/><include file="screens/session_loss.xml"/></node>)");
            world.RunFrames(3);
            ASSERT_TRUE(ui.Get("session loss/core").IsActive());
            for (widgets::Text* text : ui.GetComponentsInChildren<widgets::Text>())
                EXPECT_FALSE(text->Overflows()) << text->GetNode().Path() << " " << size.x << "x" << size.y;

            if (const char* folder = std::getenv("TARNWICK_SHOTS")) {
                const std::string name = fmt::format("widgets_{}_{}x{}", EnumName(language), size.x, size.y);
                world.Screenshot().WritePng(std::filesystem::path(folder) / (name + "_lost.png"));
                // Without a session to lose, and with the first button held down.
                GameController::IsInit = false;
                ui.Get("session loss/core").SetActive(false);
                const Vector2 play = UiTest::CenterOf(ui.Get("gallery/panel/buttons/play"));
                world.Drive(fmt::format("touch 1 down {} {}", play.x, play.y));
                world.RunFrames(2);
                world.Screenshot().WritePng(std::filesystem::path(folder) / (name + ".png"));
                world.Drive("touch 1 up 0 0");
            }
            GameController::IsInit = false;
            LocaleManager::Reset();
        }
    }
}

}  // namespace
}  // namespace tarnwick
