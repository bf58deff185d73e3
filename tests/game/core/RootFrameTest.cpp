#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/battle/BattleController.h"
#include "game/ui/ScreensTest.h"

namespace tarnwick {
namespace {

/// The root object's per-frame work beside a battle object that has not started: no room, no avatar.
class RootFrameTest : public ScreensTest {
protected:
    ~RootFrameTest() override { BattleController::Instance = {}; }

    GameController& Root() { return GameController::Instance(); }
    BattleController& AddBattle() {
        Node& node = World.CreateNode("battle");
        node.SetActive(false);
        BattleController& battle = node.AddComponent<BattleController>();
        BattleController::Instance = battle;
        World.RunFrames();
        return battle;
    }
};

TEST_F(RootFrameTest, TheUiCameraClearsOnlyInABattleAndTheRootHearsUntilThePlayerHasEntered) {
    const render::Camera& camera = *Root().UICamera;
    const audio::AudioListener& ears = *Root().AudioListener;
    EXPECT_FALSE(camera.GetNode().IsActiveInHierarchy());
    EXPECT_TRUE(ears.IsEnabled());

    BattleController& battle = AddBattle();
    EXPECT_TRUE(camera.GetNode().IsActiveInHierarchy());
    EXPECT_EQ(camera.Clear, render::ClearMode::Depth);
    EXPECT_TRUE(ears.IsEnabled()) << "before the first spawn the battle is heard through the root";

    // The mode chooser over a battle hides the map behind a solid colour.
    Manager->Screens.MapChooser->Show();
    World.RunFrames();
    EXPECT_EQ(camera.Clear, render::ClearMode::Color);
    Manager->CloseAll();
    World.RunFrames();
    EXPECT_EQ(camera.Clear, render::ClearMode::Depth);

    {
        // The battle screen is not up, so it is not told.
        const auto tell = std::exchange(BattleController::Seams.UpdateState, nullptr);
        battle.SetState(PlayerNetworkState::Entered);
        BattleController::Seams.UpdateState = tell;
    }
    World.RunFrames();
    EXPECT_FALSE(ears.IsEnabled()) << "an entered player hears through the avatar";

    battle.GetNode().Destroy();
    World.RunFrames(2);
    EXPECT_FALSE(camera.GetNode().IsActiveInHierarchy());
    EXPECT_TRUE(ears.IsEnabled());
}

}  // namespace
}  // namespace tarnwick
