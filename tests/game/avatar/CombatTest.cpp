/*
 * Plays out fights in a world made from the compiled content and reads the outcome from the player
 * records, the avatars' nodes and the heads-up display. The fixture prepares the shared game
 * state, arena and battle first, then the two records, and last the avatars that are bound to
 * them. A test usually turns the local avatar towards a point, feeds mouse or key events and runs
 * the world for a while, as the effects show only after frames have run. Times and amounts in the
 * checks follow from the weapon values in the fixture.
 */
#include "engine/base/Paths.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/Arena.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/TestBattle.h"
#include "game/avatar/CameraSettings.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerController.h"
#include "game/avatar/PlayerState.h"
#include "game/avatar/WeaponState.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle_ui/BattleIngameScreenTab.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/core/AssetManager.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/locale/Locale.h"
#include "game/ui/ScreensTest.h"

namespace tarnwick {
namespace {

/// The local avatar and one puppet of the other team 6 m ahead of it on a floor, outside a room, so that every call
/// stays here; beside them the root object's UI with the battle screen, whose heads-up display the avatar writes.
struct CombatTest : ScreensTest {
    physics::Arena Map;
    GameController& Root = GameController::Instance();
    // The checks below count with these values: a body hit takes 20 of 100 health, and the first
    // shot leaves 29 of 30 rounds.
    std::shared_ptr<ItemWeapon> Assault = TestWeapon(
        "assault", WeaponType::Assault, {{"DAM", 20}, {"FR", 10}, {"CAP", 30}, {"RCH", 80}, {"ACC", 1}, {"RT", 2}});
    std::shared_ptr<ItemWeapon> Rifle = TestWeapon(
        "rifle", WeaponType::Rifle, {{"DAM", 90}, {"FR", 1}, {"CAP", 5}, {"RCH", 200}, {"AR", 4}, {"RT", 3}});
    /// Spins up for a second before it fires.
    std::shared_ptr<ItemWeapon> Machine = TestWeapon(
        "machine", WeaponType::Machine, {{"DAM", 5}, {"FR", 10}, {"CAP", 100}, {"RCH", 80}, {"ACC", 1}, {"PT", 1}});
    BattleController* Battle = nullptr;
    PlayerController* Local = nullptr;
    NetworkPlayerController* Puppet = nullptr;
    // Shared with the battle, so a test sees changes to health, hits and rounds directly in these
    // records.
    BattlePlayerModelPtr Own = std::make_shared<BattlePlayerModel>();
    BattlePlayerModelPtr Other = std::make_shared<BattlePlayerModel>();

    void SetUp() override {
        GameController::IsInit = true;
        // The compiled bundles stand in for the host's.
        for (const std::string bundle : {"weapon", "skins"}) {
            AssetManager::Instance().GetEntry(bundle)->Bundle =
                assets::Bundle::Open(Paths::CompiledContent() / "Data" / bundle, World.Content());
        }
        Root.Weapons = {Assault, Rifle, Machine};
        for (const ItemCamera camera : {ItemCamera::Melee, ItemCamera::Pistol, ItemCamera::Gun}) {
            // Looking up a camera kind that has no entry throws, so the three kinds are filled in
            // before an avatar exists.
            CameraSettings::Dictionary[camera] = {.FOV = 55, .FOVWorld = 70};
        }
        Map.Build(World);
        Battle = &MakeTestBattle(World);
        // Both players carry the same weapons and start with the assault weapon. Their skins
        // differ, so that a mix-up of the two records would show.
        for (const auto& [record, actor, skin] : {std::tuple{Own, 1, "Marla"}, std::tuple{Other, 2, "Chef"}}) {
            AddTestPlayer(*Battle, record, actor, {Assault, Rifle, Machine});
            record->Inventory.SkinAsset = skin;
            record->SelectWeapon(*Assault);
        }
        Battle->PlayerModel = Own;

        Node& local = World.Instantiate(World.Content()->Get<Template>("Male player"));
        Local = &local.Require<PlayerController>();
        BattleController::Seams.InitLocalAvatar(local, Own);
        // Six metres along z and turned by 180 degrees, so the puppet faces the local avatar.
        Node& puppet = World.Instantiate(World.Content()->Get<Template>("Male"), Vector3(0, 0, 6), Euler(0, 180, 0));
        Puppet = &puppet.Require<NetworkPlayerController>();
        static_cast<void>(BattleController::Seams.InitPuppet(puppet, 2));
        // No stream arrives here to set this, and a puppet whose state is not active hides its
        // model.
        puppet.Require<PlayerState>().Active = true;
        World.Get<input::Device>().IsCursorCaptured = true;
        World.RunFor(0.3);
        static_cast<void>(World.TakeErrors());
    }

    /// Holds the trigger down, or lets it go.
    void Trigger(bool isDown) {
        // The frames after the event let the game see this state of the button before the next
        // event. Click depends on that: its press and release fall into different frames.
        World.Get<input::Input>().Feed(input::ButtonEvent{input::MouseButton::Left, isDown});
        World.RunFrames();
    }
    void Click() {
        Trigger(true);
        Trigger(false);
    }
    /// Shows the battle screen with its heads-up display, which nothing else drives here.
    BattleIngameScreenTab& ShowHud() {
        auto& screen = Manager->Screens.Battle->GetNode().Require<BattleScreen>();
        screen.Show();
        screen.Controls.InGameTab.SetActive(true);
        World.RunFrames();
        return *screen.Controls.InGameTab;
    }
    /// With a model of the weapon bundle, which the fixture's weapons otherwise lack.
    void LoadWeapon(ItemWeapon& weapon, std::string asset) {
        // Changes the weapon object that both records share, then loads it by its id.
        weapon.Asset = std::move(asset);
        Local->LoadWeapon(weapon.Id);
        World.RunFor(0.1);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(Own->Weapon->Id, weapon.Id);
    }
    void Aim(Vector3 point) { Local->Face(point); }
};

TEST_F(CombatTest, AShotAtTheBodyTakesTheWeaponsDamageAndARoundAndOneAtTheHeadHalfAsMuchAgain) {
    // The puppet stands at z = 6. A height of 1.0 meets its body, and 1.5 further down meets its
    // head.
    Aim({0, 1.0f, 6});
    Click();
    EXPECT_EQ(Other->Health, 80);
    EXPECT_EQ(Own->WeaponState->Count, 29);
    EXPECT_EQ(Own->Hits, 1);

    World.RunFor(0.3);
    Aim({0, 1.5f, 6});
    Click();
    // The head takes half as much again: 20 x 1.5 = 30, and 80 - 30 = 50.
    EXPECT_EQ(Other->Health, 50);
    EXPECT_EQ(Own->Headshots, 1);
}

TEST_F(CombatTest, AWallBetweenStopsTheRayAndTheOwnBodyDoesNot) {
    // Starts over with an arena that has one wall, 4 m wide, 3 m high and from z = 3 to 3.5, right
    // between the two avatars.
    Map = {};
    Map.Box({-2, 0, 3}, {2, 3, 3.5f});
    Map.Build(World);
    World.RunFrames();
    Aim({0, 1.0f, 6});
    Click();
    EXPECT_EQ(Other->Health, 100);
    // The shot was fired and cost a round, although the wall kept it from the puppet.
    EXPECT_EQ(Own->WeaponState->Count, 29);
}

TEST_F(CombatTest, AnEmptyMagazineFiresNothingAndReloadsFromTheReserve) {
    Own->WeaponState->Count = 0;
    Aim({0, 1.0f, 6});
    // Pulling the trigger on an empty magazine starts the reload by itself; no reload key is
    // pressed.
    Click();
    EXPECT_EQ(Other->Health, 100);
    EXPECT_TRUE(Local->IsReloading);
    // The extra 0.2 s makes sure that the reload has ended and not just come close to its end.
    World.RunFor(Assault->ReloadTime() + 0.2);
    EXPECT_FALSE(Local->IsReloading);
    EXPECT_EQ(Own->WeaponState->Count, 30);
    EXPECT_EQ(Own->WeaponState->Rest, 60);
}

TEST_F(CombatTest, APeersHitThatItDidNotMakeIsDropped) {
    const auto liar = std::make_shared<net::Member>();
    liar->ActorNumber = 3;
    // The call concerns actors 2 and 1 but comes from actor 3, so the health of actor 1 stays as
    // it is.
    Local->OnHitRpc(2, 1, false, 50, false, liar);
    EXPECT_EQ(Own->Health, 100);
    // Neither a missing sender nor a negative amount may change the health.
    Local->OnHitRpc(2, 1, false, -50, false, nullptr);
    EXPECT_EQ(Own->Health, 100);
    static_cast<void>(World.TakeErrors());
}

TEST_F(CombatTest, APuppetFacesAndTiltsAsItsStreamSaysAndHidesWhileOutOfPlay) {
    auto& state = Puppet->GetNode().Require<PlayerState>();
    // Written straight into the state, as a stream would. The avatar's node takes over the yaw of
    // 90 and leaves out the tilt of 10.
    state.EulerAngles = {10, 90, 5};
    state.CameraXAngle = 350;
    World.RunFor(0.5);
    EXPECT_NEAR(Puppet->GetNode().LocalEulerAngles().y, 90, 0.5f);
    EXPECT_NEAR(Puppet->GetNode().LocalEulerAngles().x, 0, 1e-3f);
    const Handle<Node> neck = Puppet->GetNode().Find("model/root_bone_jnt/spine1/spine2/neck_NO_ANIM");
    const Handle<Node> left = Puppet->GetNode().Find("model/root_bone_jnt/spine1/spine2/L_shoulder_NO_ANIM");
    // Angles may be read back as 0 to 360; this folds 350 to -10 so that they compare with signed
    // values.
    const auto pitch = [](const Handle<Node>& node) {
        const float x = node->LocalEulerAngles().x;
        return x > 180 ? x - 360 : x;
    };
    // The neck follows 0.65 of the camera's pitch and the shoulder all of it: 350 means -10, which
    // gives -6.5 and -10. For 30 below it is 19.5 and 30.
    EXPECT_NEAR(pitch(neck), -6.5f, 0.1f);
    EXPECT_NEAR(pitch(left), -10, 0.1f);

    state.CameraXAngle = 30;
    World.RunFor(0.5);
    EXPECT_NEAR(pitch(neck), 19.5f, 0.1f);
    EXPECT_NEAR(pitch(left), 30, 0.1f);

    // The model is switched off, not the avatar's own work: it still follows the state and shows
    // the model again once Active returns.
    state.Active = false;
    World.RunFor(0.1);
    EXPECT_FALSE(Puppet->CharModel->IsActive());
    state.Active = true;
    World.RunFor(0.1);
    EXPECT_TRUE(Puppet->CharModel->IsActive());
}

TEST_F(CombatTest, BothAvatarsWearTheSkinOfTheirRecord) {
    Received<AssetManager::TextureRef> marla, chef;
    AssetManager::GetSkin("Marla", marla);
    AssetManager::GetSkin("Chef", chef);
    World.RunFrames(2);
    // The skins are delivered later, through the receivers. This checks that both have arrived and
    // are not null before they are dereferenced.
    ASSERT_TRUE(marla && *marla && chef && *chef);
    const auto skinOf = [](const BasePlayerController& avatar) {
        // A set folds equal textures together, so exactly one element means that the skinned
        // meshes all wear the same skin. Inactive ones count too; meshes without a skeleton are
        // passed over.
        std::set<AssetManager::TextureRef> worn;
        for (const auto* mesh : avatar.GetNode().GetComponentsInChildren<render::MeshRenderer>(Include::Inactive)) {
            if (mesh->IsSkinned()) worn.insert(mesh->MainTexture);
        }
        return worn;
    };
    EXPECT_THAT(skinOf(*Local), testing::ElementsAre(*marla));
    EXPECT_THAT(skinOf(*Puppet), testing::ElementsAre(*chef));
}

TEST_F(CombatTest, TheLocalAvatarStreamsItsFacingPitchAndLife) {
    // The point lies 6 m along x and 6 x tan 20° = 2.18 m above an eye height of 1.6 m. The avatar
    // thus looks 20 degrees up, which the state holds as 340, at a yaw of 90.
    Aim({6, 1.6f + 6 * std::tan(glm::radians(20.0f)), 0});
    World.RunFrames();
    const auto& state = Local->GetNode().Require<PlayerState>();
    EXPECT_NEAR(state.EulerAngles.y, 90, 0.5f);
    EXPECT_NEAR(state.CameraXAngle, 340, 0.5f);
    EXPECT_TRUE(state.Active);
    EXPECT_TRUE(state.Grounded);
}

TEST_F(CombatTest, TheReticleTurnsRedOverAnEnemyAndSpreadsUnderSustainedFire) {
    BattleIngameScreenTab& hud = ShowHud();
    ASSERT_EQ(hud.Controls.Aim.size(), 5);
    const auto allAre = [&hud](const Color& colour) {
        return std::ranges::all_of(hud.Controls.Aim, [&](const auto& tick) { return tick->GetColor() == colour; });
    };
    Aim({0, 1.0f, 6});
    World.RunFrames();
    EXPECT_TRUE(allAre(Colors::Red));
    // A team mate is no enemy.
    Other->TeamId = Own->TeamId;
    World.RunFrames();
    EXPECT_TRUE(allAre(Colors::White));
    Other->TeamId = 2;

    // Away from the puppet: the spread grows for 0.8 s of fire and falls for twice as long after it.
    Aim({0, 1.0f, -6});
    World.RunFrames();
    EXPECT_TRUE(allAre(Colors::White));
    Trigger(true);
    // 0.4 of 0.8 s gives half the spread. The next 0.6 s go past the full time, and the ratio
    // stops at 1.
    World.RunFor(0.4);
    EXPECT_NEAR(hud.AimDispersionRatio, 0.5f, 0.1f);
    World.RunFor(0.6);
    EXPECT_FLOAT_EQ(hud.AimDispersionRatio, 1);
    Trigger(false);
    // Falling takes 1.6 s, so 0.8 s brings it back to a half; after 1.8 s it rests at 0 and does
    // not go below.
    World.RunFor(0.8);
    EXPECT_NEAR(hud.AimDispersionRatio, 0.5f, 0.1f);
    World.RunFor(1);
    EXPECT_FLOAT_EQ(hud.AimDispersionRatio, 0);
}

TEST_F(CombatTest, AMachineGunFillsItsSpinUpBarBeforeItFiresAndTheBarFallsBackAfterAPause) {
    BattleIngameScreenTab& hud = ShowHud();
    // With a model the shots fly as tracers.
    Battle->EffectTemplates = {World.Content()->Get<Template>("Bullet")};
    widgets::Slider& bar = *hud.Controls.Prewarm;
    EXPECT_FALSE(bar.GetNode().IsActive());
    LoadWeapon(*Machine, "he_chatterbox");
    EXPECT_TRUE(bar.GetNode().IsActive());

    Aim({0, 1.0f, -6});
    Trigger(true);
    // Half of the one second spin-up: the bar is half full and no round has left the magazine.
    World.RunFor(0.5);
    EXPECT_NEAR(bar.Value(), 0.5f, 0.05f);
    EXPECT_EQ(Own->WeaponState->Count, 100);
    // 1.2 s in all: the bar stays at 1, and the remaining 0.2 s were spent firing.
    World.RunFor(0.7);
    EXPECT_FLOAT_EQ(bar.Value(), 1);
    EXPECT_LT(Own->WeaponState->Count, 100);
    Trigger(false);
    // No pull for 0.5 s, then 0.3 s to empty.
    World.RunFor(0.9);
    EXPECT_FLOAT_EQ(bar.Value(), 0);

    // This weapon has no spin-up value, so the bar disappears with the change.
    LoadWeapon(*Assault, "av_deckhand");
    EXPECT_FALSE(bar.GetNode().IsActive());
}

TEST_F(CombatTest, TheSensitivityKeysTellTheNewSensitivityOnTheHud) {
    const BattleIngameScreenTab& hud = ShowHud();
    // Already at the upper limit, so the key leaves the value alone, but the message must still
    // appear: 1.5 reads as 150%.
    Root.Settings.Sensitivity = 1.5f;
    auto& input = World.Get<input::Input>();
    input.Feed(input::KeyEvent{static_cast<input::Key>(48), true});
    World.RunFrames();
    input.Feed(input::KeyEvent{static_cast<input::Key>(48), false});
    World.RunFrames();
    EXPECT_FLOAT_EQ(Root.Settings.Sensitivity, 1.5f);
    EXPECT_EQ(hud.Controls.MessageText->GetText(), Locale::mouse_sensitivity_() + "150%");
}

}  // namespace
}  // namespace tarnwick
