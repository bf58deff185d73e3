/*
 * Runs the lobby scene in a test world and checks that arriving, pressing the chest and changing
 * the root object's state all show in the scene. The fixture launches with the scene "lobby",
 * fills two slots of the root's ScreenManager with counting screens and lets one second of game
 * time pass. Each test then drives the world by clicks or by writing to the GameController and
 * reads the outcome back from the same objects.
 */
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/core/GameController.h"
#include "game/core/LaunchOptions.h"
#include "game/core/LoadingController.h"
#include "game/ui/ScreenManager.h"
#include "support/TemporaryFolder.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

/// A plain full screen that counts how often it was shown.
class ShownScreen : public BaseScreen {
public:
    struct ControlsClass : ControlsRecord {
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }
    int Shows = 0;

protected:
    void OnEnable() override { ++Shows; }
};

/// The lobby scene of a game that has started up already, with stand-ins for the lobby and roulette screens.
class LobbyControllerTest : public testing::Test {
protected:
    LobbyControllerTest() {
        // These flags are static and outlive a test, so they are set afresh before Launch rather
        // than taken as the last test left them.
        GameController::IsInit = true;
        LoadSceneOnStart::IsLoading = LoadSceneOnStart::IsLoaded = false;
        LaunchOptions options;
        options.DataFolder = Data.Path();
        options.Scene = "lobby";
        options.Launch(World);

        GameController& root = GameController::Instance();
        root.Character = std::make_shared<Character>();
        ScreenManager& screens = *root.ScreenManager;
        screens.Screens.Lobby = &AddScreen(screens, "Lobby");
        screens.Screens.Roulette = &AddScreen(screens, "Roulette");
        World.RunFor(1);
    }
    ~LobbyControllerTest() override {
        // Each accepts an empty list too, so the two kinds of error below are tolerated but not
        // required; any other error fails the test.
        GameController::IsInit = false;
        // Nothing answers the boot's question for the bundles' version, nor the hero's for its skin.
        EXPECT_THAT(World.TakeErrors(),
                    testing::Each(testing::AnyOf(testing::Eq("Unable to get bundle_version"),
                                                 testing::HasSubstr("Couldn't connect to server"))));
    }

    static ShownScreen& AddScreen(ScreenManager& screens, const std::string& name) {
        Node& node = screens.GetNode().CreateChild(name);
        // Switched off before the component is added, so that OnEnable does not run yet and Shows
        // starts at 0.
        node.SetActive(false);
        ShownScreen& screen = node.AddComponent<ShownScreen>();
        screen.ScreenManager = &screens;
        return screen;
    }
    // The cast to a reference throws std::bad_cast if the slot holds some other kind of screen.
    static ShownScreen& Screen(const Handle<BaseScreen>& screen) { return dynamic_cast<ShownScreen&>(*screen); }
    static ScreenManager::ScreensClass& Screens() { return GameController::Instance().ScreenManager->Screens; }

    void Click(Vector3 worldPoint) { World.ClickAt(Vector2(render::Camera::Main()->WorldToScreenPoint(worldPoint))); }

    static constexpr Vector3 kChest{2.3f, 0.45f, 1.2f};

    // Declared before World and therefore destroyed after it, so the folder is still there while
    // the world shuts down.
    TemporaryFolder Data;
    TestWorld World{OpenTestContent()};
};

TEST_F(LobbyControllerTest, ArrivingTakesTheOverlayDownAndShowsTheLobby) {
    EXPECT_FALSE(LoadingController::Instance->GetNode().IsActive());
    EXPECT_EQ(GameController::Instance().ScreenManager->Top(), Screens().Lobby);
    EXPECT_TRUE(World.Root().Find("hero"));
}

TEST_F(LobbyControllerTest, TheChestOpensTheRouletteOnlyFromTheLobby) {
    Click({-3, 2.5f, 6});  // The sky beside the chest.
    EXPECT_EQ(Screen(Screens().Roulette).Shows, 0);

    Click(kChest);
    EXPECT_EQ(GameController::Instance().ScreenManager->Top(), Screens().Roulette);
    EXPECT_EQ(Screen(Screens().Roulette).Shows, 1);

    // With the roulette in front, a press at the chest's place is not the chest's.
    Click(kChest);
    EXPECT_EQ(Screen(Screens().Roulette).Shows, 1);
}

TEST_F(LobbyControllerTest, ChestKeysAndMusicFollowThePlayer) {
    const Handle<Node> key = World.Root().Find("chest/prize_chest/key");
    GameController& root = GameController::Instance();
    // A change to the root's state reaches the scene only when frames run, so frames come between
    // each write and its check. A new Character shows no key; a single one brings up both the key
    // and the arrows.
    World.RunFrames();
    EXPECT_FALSE(key->IsActive());
    root.Character->ChestKeys = 1;
    World.RunFrames();
    EXPECT_TRUE(key->IsActive());
    EXPECT_TRUE(World.Root().Find("chest/prize_chest/arrows")->IsActive());

    auto& music = World.Root().Find("lobby")->Require<audio::AudioSource>();
    root.Settings.Volume = 0.3f;
    // Volume and mute are carried over separately: the source still takes 0.3 while the music is
    // off.
    root.Settings.MusicEnabled = false;
    World.RunFrames();
    EXPECT_FLOAT_EQ(music.Volume, 0.3f);
    EXPECT_TRUE(music.Mute);
}

}  // namespace
}  // namespace tarnwick
