#pragma once

#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/widgets/Inspection.h"
#include "engine/widgets/Widgets.h"
#include "game/core/GameController.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/ToastController.h"
#include "support/TestWorld.h"

namespace tarnwick {

/// A plain full screen that counts how often it was switched on.
class CountingScreen : public BaseScreen {
public:
    struct ControlsClass : ControlsRecord {
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    bool CanBeClosedWithBackButton() const override { return IsClosable; }

    bool IsClosable = true;
    int Enables = 0;

protected:
    void OnEnable() override { ++Enables; }
};

/// The root object's UI, as the game has it, with a player and screens of the test's own beside the popup.
class ScreensTest : public testing::Test {
protected:
    explicit ScreensTest(glm::ivec2 screenSize = {1280, 720}) {
        World.Get<input::Device>().ScreenSize = screenSize;
        World.Instantiate(World.Content()->Get<Template>("screens_preview"));
        GameController& root = GameController::Instance();
        root.Character = std::make_shared<Character>();
        Manager = root.ScreenManager;
        Popup = Manager->Screens.Popup;
        World.RunFrames();
    }

    /// A screen of its own, as the last one before the popup.
    CountingScreen& AddScreen(const std::string& name) {
        Node& node = Manager->GetNode().CreateChild(name);
        node.SetSiblingIndex(Popup->GetNode().SiblingIndex());
        node.SetActive(false);
        CountingScreen& screen = node.AddComponent<CountingScreen>();
        screen.ScreenManager = Manager;
        return screen;
    }

    void PressBack() {
        World.Get<input::Input>().Feed(input::KeyEvent{input::Key::Escape, true});
        World.RunFrames();
        World.Get<input::Input>().Feed(input::KeyEvent{input::Key::Escape, false});
        World.RunFrames();
    }

    /// A press and release with the mouse where the player sees the node; fails when something lies in front.
    void Tap(Node& node) { World.ClickAt(widgets::ReachablePoint(node)); }

    std::vector<std::string> OpenNames() const {
        std::vector<std::string> names;
        for (const Handle<BaseScreen>& screen : Manager->OpenedScreens) names.push_back(screen->GetNode().Name);
        return names;
    }

    bool IsQuitting() { return World.Get<input::Device>().IsQuitting; }

    /// On the root object, as the game's callers run a popup's routine.
    static RoutineHandle Run(Routine routine) { return GameController::Instance().StartRoutine(std::move(routine)); }

    TestWorld World{OpenTestContent()};
    Handle<ScreenManager> Manager;
    Handle<PopupScreen> Popup;
};

}  // namespace tarnwick
