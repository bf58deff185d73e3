/*
 * Runs the weapon viewer's scene against a test host and checks what its controller does with the
 * bundle, the equipped weapon, the shoot button and the camera orbits. The fixture points the
 * launch options at the host and a temporary folder, loads the scene and keeps a handle to the
 * controller. Tests that equip weapons first run frames until the controller has a bundle. Input
 * is fed as events, and frames run before its effect is read. The pose rule is tested on its own,
 * without a world.
 */
#include <thread>

#include "engine/base/Paths.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/widgets/Inspection.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/CharacterEquipper.h"
#include "game/avatar/ShootEffectController.h"
#include "game/backend/Utils.h"
#include "game/core/LaunchOptions.h"
#include "game/devtools/WeaponViewer.h"
#include "support/TemporaryFolder.h"
#include "support/TestHost.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

/// The model viewer's scene, with its bundle from a real host.
struct WeaponViewerTest : testing::Test {
    // Folder, server and screen size are set before the scene loads, so its components find them
    // in place when they start.
    WeaponViewerTest() {
        auto& options = World.Get<LaunchOptions>();
        options.DataFolder = Profiles.Path();
        options.Server = Host.Address();
        World.Get<input::Device>().ScreenSize = {1285, 724};
        World.LoadSceneNow(World.Content()->Get<Scene>("weapon_viewer"));
        Viewer = World.FindComponent<WeaponTestController>();
    }

    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
        return World.RunUntilAnswered(condition, seconds);
    }
    // Item names in row order. Rows already marked for destruction can still be children of the
    // holder, so they are skipped; otherwise a list just cleared or refilled would count its old
    // rows.
    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (Node* row : Viewer->Holder->Children()) {
            if (!row->IsBeingDestroyed()) names.push_back(row->Require<WeaponTestItemButton>().Item);
        }
        return names;
    }
    // Index of the first active weapon camera, or -1 when none is. The cameras are ordered by
    // pose, so the result compares directly with a pose number.
    int ActiveCamera() {
        for (size_t i = 0; i < Viewer->WeaponCameras.size(); ++i) {
            if (Viewer->WeaponCameras[i]->IsActive()) return static_cast<int>(i);
        }
        return -1;
    }
    void Press(bool isDown) {
        World.Get<input::Input>().Feed(input::ButtonEvent{input::MouseButton::Left, isDown});
        World.RunFrames();
    }
    // The event's second vector is (1, 1) however far the pointer goes; only the position follows
    // the argument.
    void MoveMouse(Vector2 to) {
        World.Get<input::Input>().Feed(input::MouseMoveEvent{to, Vector2(1)});
        World.RunFrames(2);
    }

    // Members are destroyed in reverse order, so the world goes before the host it talks to and
    // the folder it uses.
    TemporaryFolder Profiles;
    TestHost Host;
    TestWorld World{OpenTestContent()};
    Handle<WeaponTestController> Viewer;
};

TEST_F(WeaponViewerTest, ListsEveryWeaponOfTheHostsBundleAndEquipsItInItsPose) {
    ASSERT_TRUE(Viewer);
    ASSERT_TRUE(RunUntil([this] { return Viewer->bundle != nullptr; }));
    World.RunFrames();
    const std::vector<std::string> names = Listed();
    ASSERT_EQ(names.size(), Viewer->bundle->Names(Template::Kind).size());
    EXPECT_EQ(names.front(), "me_hook");
    EXPECT_TRUE(Viewer->UnLoadButton->GetNode().IsActive());
    EXPECT_FALSE(Viewer->LoadButton->GetNode().IsActive());

    struct Case {
        const char* Name;
        int Pose;
    };
    for (const Case& c : {Case{"me_sabre", 0}, Case{"pi_admiral", 1}, Case{"sn_heron", 2}, Case{"he_stovepipe", 2}}) {
        Viewer->EquipWeapon(c.Name);
        World.RunFrames();
        // Stops the test here if nothing was equipped, as the next line reads through the handle.
        ASSERT_TRUE(Viewer->Equipper->Weapon) << c.Name;
        EXPECT_EQ(Viewer->Equipper->Weapon->Name, c.Name);
        EXPECT_EQ(Viewer->Animator->GetInteger("weapon type"), c.Pose) << c.Name;
        EXPECT_EQ(ActiveCamera(), c.Pose) << c.Name;
        EXPECT_EQ(Viewer->CamDropdown->Value(), c.Pose);
        EXPECT_EQ(Viewer->PoseDropdown->Value(), c.Pose);
    }
    // Every model is there by its listed name.
    for (const std::string& name : names) {
        // No frame runs before the check, so the new weapon has to be in place as soon as
        // EquipWeapon returns.
        Viewer->EquipWeapon(name);
        EXPECT_EQ(Viewer->Equipper->Weapon->Name, name);
    }
    // The muzzle sliders follow the new weapon's muzzle, and the camera sliders the pose's camera.
    Viewer->EquipWeapon("av_deckhand");
    World.RunFrames();
    for (SliderControl* slider : Viewer->ShootCtrlGroup->GetComponentsInChildren<SliderControl>()) {
        EXPECT_EQ(slider->Target->Name, "muzzle");
    }
    EXPECT_EQ(World.Root().Get("ui/controls/camera/x").Require<SliderControl>().Target.Get(),
              Viewer->WeaponCameras[2].Get());
    EXPECT_EQ(World.Root().Get("ui/controls/camera/eye fov").Require<SliderControl>().Target->Name, "eye");

    World.Drive("tap buttons/unload");
    World.RunFrames();
    EXPECT_FALSE(Viewer->bundle);
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(Viewer->Equipper->Weapon);
    EXPECT_TRUE(Viewer->LoadButton->GetNode().IsActive());
}

TEST_F(WeaponViewerTest, ABundleHandedInByAPageIsListedInsteadOfTheDownloadedOne) {
    // The host's bundle has to be there first, so that the one handed in below takes the place of
    // a loaded bundle.
    ASSERT_TRUE(RunUntil([this] { return Viewer->bundle != nullptr; }));
    const std::string bytes = ReadFile(Paths::CompiledContent() / "Data/weapon");
    Viewer->OnFileLoaded(ToBase64({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
    World.RunFrames();
    EXPECT_EQ(Listed().size(), Viewer->bundle->Names(Template::Kind).size());
    Viewer->EquipWeapon("pi_wren");
    EXPECT_EQ(Viewer->Equipper->Weapon->Name, "pi_wren");
    // A name that the bundle lacks equips nothing.
    Viewer->EquipWeapon("no_such_gun");
    EXPECT_EQ(Viewer->Equipper->Weapon->Name, "pi_wren");
}

TEST_F(WeaponViewerTest, HoldingShootFiresTheEffectAtMostOnceAPerShootDelay) {
    ASSERT_TRUE(RunUntil([this] { return Viewer->bundle != nullptr; }));
    Viewer->EquipWeapon("av_deckhand");
    Viewer->ShootEffectScale = 2;
    World.RunFrames();
    MoveMouse(widgets::ReachablePoint(Viewer->ShootButton->GetNode()));
    Press(true);
    // Holds the distinct times of the last shot. The same time read on many frames counts once, so
    // the size is the number of shots.
    std::set<double> shots;
    int effects = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // The button stays held when the pointer slides off it.
        if (frame == 10) {
            // Fed directly, because MoveMouse would run two more frames and lengthen the hold that
            // the shot count relies on.
            const Vector2 off = widgets::ReachablePoint(Viewer->ShootButton->GetNode()) + Vector2(0, 200);
            World.Get<input::Input>().Feed(input::MouseMoveEvent{off, Vector2(0, 200)});
        }
        // Read before the pass runs its frame, so the 60 samples cover the frame of the press and
        // the 59 after it. With shots half a second apart, the first falls at the start and the
        // second near sample 31; a third would come just past the last sample.
        shots.insert(Viewer->lastShot);
        for (ShootEffectController* effect :
             Viewer->Equipper->Weapon->GetComponentsInChildren<ShootEffectController>()) {
            EXPECT_EQ(effect->GetNode().LocalScale(), Vector3(2));
            ++effects;
        }
        World.RunFrames();
    }
    Press(false);
    // -1 stands for no shot yet and is not a time to count.
    shots.erase(-1);
    // One at once, one half a second later: two in the second held.
    EXPECT_EQ(shots.size(), 2u);
    // An effect is counted again on each frame it lives, so only zero has a meaning: the scale
    // check above would never have run.
    EXPECT_GT(effects, 0);
}

TEST_F(WeaponViewerTest, TheOrbitKeepsToItsDistanceAndPitchAndTheKeysSwapTheOrbits) {
    Node& camera = World.Root().Get("orbit camera");
    auto& mouse = camera.Require<MouseOrbitImproved>();
    auto& keys = camera.Require<KeyOrbit>();
    World.RunFrames();
    // The comma keeps both calls in the loop body, so each notch gets a frame of its own. The
    // exact comparison below holds because the distance stops at its limit.
    for (int notch = 0; notch < 20; ++notch) World.Get<input::Input>().Feed(input::WheelEvent{10}), World.RunFrames();
    EXPECT_EQ(mouse.distance, 0.5f);
    for (int notch = 0; notch < 20; ++notch) World.Get<input::Input>().Feed(input::WheelEvent{-10}), World.RunFrames();
    EXPECT_EQ(mouse.distance, 15);

    // A long drag down and one up stop at the pitch limits; the camera keeps its distance from the target.
    // The cursor hides while it drags.
    const auto& device = World.Get<input::Device>();
    MoveMouse({640, 360});
    Press(true);
    MoveMouse({640, 0});
    EXPECT_EQ(mouse.y, 80);
    EXPECT_FALSE(device.IsCursorVisible);
    MoveMouse({640, 724});
    // Beyond the window's height of 724, so the drag is long enough to reach the lower limit from
    // the upper one.
    MoveMouse({640, 1400});
    EXPECT_EQ(mouse.y, -20);
    Press(false);
    EXPECT_TRUE(device.IsCursorVisible);
    const Vector3 target = World.Root().Get("hero").Position() + Vector3(0, mouse._posY, 0);
    // 15 is the distance left by the wheel notches above, so this check depends on them.
    EXPECT_NEAR(glm::distance(camera.Position(), target), 15, 1e-3);

    // Handing over in the middle of a drag gives the cursor back: the keyboard orbit never shows it.
    Press(true);
    // Without a hidden cursor here, finding it visible after the handover would prove nothing.
    ASSERT_FALSE(device.IsCursorVisible);
    World.Drive("key O down");
    World.Drive("key O up");
    EXPECT_FALSE(mouse.IsEnabled());
    EXPECT_TRUE(keys.IsEnabled());
    EXPECT_TRUE(device.IsCursorVisible);
    Press(false);
    const float yaw = keys.x;
    World.Drive("key Right down");
    // The key stays down over this time, so the yaw has frames in which to grow.
    World.RunFor(0.1);
    World.Drive("key Right up");
    EXPECT_GT(keys.x, yaw);
    World.Drive("key P down");
    World.Drive("key P up");
    EXPECT_TRUE(mouse.IsEnabled());
    EXPECT_FALSE(keys.IsEnabled());
}

TEST(WeaponViewerPoseTest, APathPicksMeleeThenLightThenAnyOther) {
    EXPECT_EQ(WeaponTestController::PoseOf("weapons/melee/me_hook.template"), 0);
    EXPECT_EQ(WeaponTestController::PoseOf("weapons/light/pi_wren.template"), 1);
    // The path holds both words, and melee is tried first: the result is 0, not 1.
    EXPECT_EQ(WeaponTestController::PoseOf("weapons/melee/light.template"), 0);
    EXPECT_EQ(WeaponTestController::PoseOf("weapons/rifle/sn_heron.template"), 2);
}

}  // namespace
}  // namespace tarnwick
