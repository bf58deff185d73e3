#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/widgets/Widgets.h"
#include "game/battle/BattleController.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/battle_ui/BattleView.h"
#include "game/core/SaveDataManager.h"
#include "game/menus/MenusTest.h"
#include "game/menus/SettingsControlSetPage.h"
#include "game/menus/SettingsScreen.h"
#include "game/ui/ControlsLayout.h"

namespace tarnwick {
namespace {

/// The touch controls laid out in the settings' editor, then the battle HUD of the same root object.
class LayoutTest : public MenusTest {
protected:
    LayoutTest() {
        World.Get<LaunchOptions>().IsTouch = true;
        Settings = Manager->Screens.Settings;
    }
    ~LayoutTest() override {
        BattleController::Instance = nullptr;
        BattleView::Current.reset();
    }

    void OpenEditor() {
        Settings->Show();
        World.RunFrames(2);
        Tap(At("menu/control"));
        Tap(At("page area/control/button edit"));
    }
    Node& At(std::string_view path) const {
        const Handle<Node> node = Settings->GetNode().Find(path);
        if (!node) throw Error("No node {}", path);
        return *node;
    }
    Node& Mock(std::string_view name) const { return At(fmt::format("control setting/controls/{}", name)); }
    Node& Hud(std::string_view name) const {
        const Handle<Node> node = Manager->Screens.Battle->GetNode().Find(fmt::format("in game/controls/{}", name));
        if (!node) throw Error("No control {}", name);
        return *node;
    }

    /// Shows the HUD over a made-up round and applies the layout as a battle's set-up does.
    void StartBattle() {
        auto view = std::make_shared<BattleView>();
        view->ModeInfo.Mode = BattleMode::Team;
        view->Room = RoomState::RoundActive;
        view->State = PlayerNetworkState::Entered;
        view->HasAvatar = true;
        BattleView::Current = view;
        Settings->Close();
        const Handle<BattleScreen> screen = Manager->Screens.Battle->GetNode().Require<BattleScreen>();
        screen->Show();
        screen->UpdateState(view->Room, view->State);
        World.RunFrames();

        Node& node = World.CreateNode("battle");
        node.SetActive(false);
        BattleController& battle = node.AddComponent<BattleController>();
        battle.ApplyControlsLayout();
        World.RunFrames(2);
    }

    Handle<SettingsScreen> Settings;
};

TEST_F(LayoutTest, ControlsMovedScaledAndFadedInTheEditorStandSoInTheBattle) {
    OpenEditor();
    SettingsControlSetPage& editor = *Settings->Controls.ControlSetting;
    Drag(Mock("btn jump"), {-300, 120});
    Drag(Mock("move zone"), {80, 60});
    editor.Controls.ScaleSlider->SetValue(1.3f);
    editor.Controls.AlphaSlider->SetValue(0.4f);
    World.RunFrames();
    const widgets::Box jumpOnScreen = Mock("btn jump").Require<widgets::Rect>().ScreenBox();
    const widgets::Box zoneOnScreen = Mock("move zone").Require<widgets::Rect>().ScreenBox();
    const widgets::Box shootOnScreen = Mock("btn shoot").Require<widgets::Rect>().ScreenBox();
    Tap(At("control setting/button save"));

    // The battle follows what the next start-up reads.
    Root().Settings = SaveDataManager::Load<tarnwick::Settings>("settings");
    ASSERT_EQ(Root().Settings.ControlsPositions.size(), 2u);
    StartBattle();
    EXPECT_THAT(World.TakeErrors(), testing::IsEmpty());

    const Vector3 stored = Root().Settings.ControlsPositions.at("btn jump");
    EXPECT_NEAR(ControlsLayout::Stored(Hud("btn jump")).x, stored.x, 0.01);
    EXPECT_NEAR(ControlsLayout::Stored(Hud("btn jump")).y, stored.y, 0.01);
    for (const auto& [name, box] :
         {std::pair{"btn jump", jumpOnScreen}, std::pair{"move zone", zoneOnScreen}, {"btn shoot", shootOnScreen}}) {
        SCOPED_TRACE(name);
        Node& control = Hud(name);
        EXPECT_EQ(control.LocalScale(), Vector3(1.3f, 1.3f, 1));
        EXPECT_FLOAT_EQ(control.Require<widgets::CanvasGroup>().Alpha(), 0.4f);
        // Where the player left it on the mock-up, at the mock-up's size.
        const widgets::Box hud = control.Require<widgets::Rect>().ScreenBox();
        EXPECT_NEAR(hud.Min.x, box.Min.x, 0.5f);
        EXPECT_NEAR(hud.Min.y, box.Min.y, 0.5f);
        EXPECT_NEAR(hud.Max.x, box.Max.x, 0.5f);
        EXPECT_NEAR(hud.Max.y, box.Max.y, 0.5f);
    }
    // The moved button still takes a press where it now stands.
    EXPECT_NO_THROW(widgets::ReachablePoint(Hud("btn jump")));
}

TEST_F(LayoutTest, EveryControlOfTheEditorHasItsBattleCounterpart) {
    const GameController& root = Root();
    const SettingsControlSetPage& editor = *Settings->Controls.ControlSetting;
    std::vector<std::string> battle, mock;
    for (const Handle<Node>& node : root.Draggable) battle.push_back(node ? node->Name : "(none)");
    for (const Handle<Node>& node : editor.Draggable) mock.push_back(node ? node->Name : "(none)");
    EXPECT_THAT(battle, testing::UnorderedElementsAreArray(mock));
    ASSERT_EQ(root.ControlsToScale.size(), root.Draggable.size());
    ASSERT_EQ(root.ControlsToAlpha.size(), root.Draggable.size());
    for (size_t i = 0; i < root.Draggable.size(); ++i) {
        EXPECT_EQ(root.ControlsToScale[i], root.Draggable[i]);
        ASSERT_TRUE(root.ControlsToAlpha[i]);
        EXPECT_EQ(&root.ControlsToAlpha[i]->GetNode(), root.Draggable[i].Get());
        Handle<Node> above = root.Draggable[i]->Parent();
        while (above && above.Get() != &Manager->Screens.Battle->GetNode()) above = above->Parent();
        EXPECT_TRUE(above) << root.Draggable[i]->Name << " is not on the battle screen";
    }
}

/// Window pixels to the screen's units, and the screen's size in pixels.
float PixelsPerUnit(World& world) {
    const Vector2 screen = world.Get<input::Device>().ScreenSize;
    return std::min(screen.x / widgets::kReferenceSize.x, screen.y / widgets::kReferenceSize.y);
}

/// How far a control stands from the right and bottom edges of the screen, in the screen's units.
Vector2 FromBottomRight(World& world, Node& control) {
    const widgets::Box box = widgets::Rect::Of(control).ScreenBox();
    const Vector2 screen = world.Get<input::Device>().ScreenSize;
    return Vector2(screen.x - box.Max.x, box.Min.y) / PixelsPerUnit(world);
}

void ExpectWhollyOnScreen(World& world, Node& control) {
    const widgets::Box box = widgets::Rect::Of(control).ScreenBox();
    const Vector2 screen = world.Get<input::Device>().ScreenSize;
    EXPECT_GE(box.Min.x, -0.5f) << control.Name;
    EXPECT_GE(box.Min.y, -0.5f) << control.Name;
    EXPECT_LE(box.Max.x, screen.x + 0.5f) << control.Name;
    EXPECT_LE(box.Max.y, screen.y + 0.5f) << control.Name;
}

TEST_F(LayoutTest, ALayoutMadeOnOneScreenShapeStandsTheSameWayOnAnother) {
    const glm::ivec2 kWide{2400, 1080}, kTablet{1024, 768}, kOldTablet{1280, 960};
    for (const auto& [made, played] : {std::pair{kWide, kTablet}, {kTablet, kWide}, {kOldTablet, kWide}}) {
        SCOPED_TRACE(fmt::format("made at {}x{}, played at {}x{}", made.x, made.y, played.x, played.y));
        World.Get<input::Device>().ScreenSize = made;
        World.RunFrames(2);
        OpenEditor();
        // The jump button a little up and in; the shoot button to the far left of this screen; the stick's zone
        // half off the bottom, as the editor lets it go.
        Drag(Mock("btn jump"), Vector2(-200, 100) * PixelsPerUnit(World));
        const Vector2 jumpFromCorner = FromBottomRight(World, Mock("btn jump"));
        const float screenWidth = static_cast<float>(made.x);
        Drag(Mock("btn shoot"), {-(widgets::Rect::Of(Mock("btn shoot")).ScreenBox().Min.x - 20), 0});
        Drag(Mock("move zone"), Vector2(0, -200) * PixelsPerUnit(World));
        Tap(At("control setting/button save"));
        ASSERT_LT(widgets::Rect::Of(Mock("btn shoot")).ScreenBox().Min.x, screenWidth / 2);

        Root().Settings = SaveDataManager::Load<tarnwick::Settings>("settings");
        World.Get<input::Device>().ScreenSize = played;
        World.RunFrames(2);
        StartBattle();
        EXPECT_THAT(World.TakeErrors(), testing::IsEmpty());
        // As far from its corner as the player put it, neither off the screen nor drawn towards its middle.
        const Vector2 jumpNow = FromBottomRight(World, Hud("btn jump"));
        EXPECT_NEAR(jumpNow.x, jumpFromCorner.x, 0.5f);
        EXPECT_NEAR(jumpNow.y, jumpFromCorner.y, 0.5f);
        for (const Handle<Node>& control : Root().Draggable) ExpectWhollyOnScreen(World, *control);
        // On the left wherever it was put there, and the zone at the bottom.
        EXPECT_LT(widgets::Rect::Of(Hud("btn shoot")).ScreenBox().Max.x, static_cast<float>(played.x) / 2);
        EXPECT_NEAR(widgets::Rect::Of(Hud("move zone")).ScreenBox().Min.y, 0, 0.5f);

        // Back to the defaults for the next shape.
        Settings->Show();
        World.RunFrames(2);
        Tap(At("menu/control"));
        Tap(At("page area/control/button reset"));
    }
}

TEST_F(LayoutTest, AResetIsSavedAndTheNextBattleHasTheAuthoredLayout) {
    const widgets::Box authored = widgets::Rect::Of(Hud("btn jump")).ScreenBox();
    OpenEditor();
    Drag(Mock("btn jump"), {-300, 120});
    Tap(At("control setting/button save"));
    StartBattle();
    ASSERT_NE(widgets::Rect::Of(Hud("btn jump")).ScreenBox(), authored);

    Settings->Show();
    World.RunFrames(2);
    Tap(At("menu/control"));
    Tap(At("page area/control/button reset"));
    // What the next start-up reads, and the next battle of this one.
    EXPECT_TRUE(SaveDataManager::Load<tarnwick::Settings>("settings").ControlsPositions.empty());
    StartBattle();
    const widgets::Box now = widgets::Rect::Of(Hud("btn jump")).ScreenBox();
    EXPECT_NEAR(now.Min.x, authored.Min.x, 0.5f);
    EXPECT_NEAR(now.Min.y, authored.Min.y, 0.5f);
}

}  // namespace
}  // namespace tarnwick
