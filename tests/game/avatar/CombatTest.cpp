#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/Arena.h"
#include "engine/render/Camera.h"
#include "game/avatar/CameraSettings.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerController.h"
#include "game/avatar/PlayerState.h"
#include "game/avatar/WeaponState.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"

namespace tarnwick {
namespace {

std::shared_ptr<ItemWeapon> Weapon(std::string id, WeaponType type, std::map<std::string, float> features) {
    auto weapon = std::make_shared<ItemWeapon>();
    weapon->Id = std::move(id);
    weapon->Type = type;
    weapon->Asset = "none";
    weapon->Features = std::make_shared<ItemWeapon::FeatureTable>(features.begin(), features.end());
    weapon->Settings->Camera = type == WeaponType::Melee ? ItemCamera::Melee : ItemCamera::Gun;
    return weapon;
}

/// The local avatar and one puppet 6 m ahead of it on a floor, outside a room, so that every call stays here.
struct CombatTest : testing::Test {
    TestWorld World{OpenTestContent()};
    physics::Arena Map;
    GameController& Root = GameController::Instance();
    std::shared_ptr<ItemWeapon> Assault = Weapon(
        "assault", WeaponType::Assault, {{"DAM", 20}, {"FR", 10}, {"CAP", 30}, {"RCH", 80}, {"ACC", 1}, {"RT", 2}});
    std::shared_ptr<ItemWeapon> Rifle =
        Weapon("rifle", WeaponType::Rifle, {{"DAM", 90}, {"FR", 1}, {"CAP", 5}, {"RCH", 200}, {"AR", 4}, {"RT", 3}});
    BattleController* Battle = nullptr;
    PlayerController* Local = nullptr;
    NetworkPlayerController* Puppet = nullptr;
    BattlePlayerModelPtr Own = std::make_shared<BattlePlayerModel>();
    BattlePlayerModelPtr Other = std::make_shared<BattlePlayerModel>();

    void SetUp() override {
        GameController::IsInit = true;
        Root.Weapons = {Assault, Rifle};
        for (const ItemCamera camera : {ItemCamera::Melee, ItemCamera::Pistol, ItemCamera::Gun}) {
            CameraSettings::Dictionary[camera] = {.FOV = 55, .FOVWorld = 70};
        }
        Map.Build(World);
        Node& holder = World.CreateNode("battle");
        holder.SetActive(false);
        Battle = &holder.AddComponent<BattleController>();
        BattleController::Instance = *Battle;

        for (const auto& [record, actor] : {std::pair{Own, 1}, std::pair{Other, 2}}) {
            record->ActorId = actor;
            record->TeamId = actor;
            record->MaxHealth = 100;
            record->Inventory.Items = {Assault, Rifle};
            record->PrepareForRound(true);
            record->SelectWeapon(*Assault);
            Battle->PlayerModels[actor] = record;
        }
        Battle->PlayerModel = Own;

        Node& local = World.Instantiate(World.Content()->Get<Template>("Male player"));
        Local = &local.Require<PlayerController>();
        BattleController::Seams.InitLocalAvatar(local, Own);
        Node& puppet = World.Instantiate(World.Content()->Get<Template>("Male"), Vector3(0, 0, 6), Euler(0, 180, 0));
        Puppet = &puppet.Require<NetworkPlayerController>();
        static_cast<void>(BattleController::Seams.InitPuppet(puppet, 2));
        puppet.Require<PlayerState>().Active = true;
        World.Get<input::Device>().IsCursorCaptured = true;
        World.RunFor(0.3);
        static_cast<void>(World.TakeErrors());
    }

    void Click() {
        auto& input = World.Get<input::Input>();
        input.Feed(input::ButtonEvent{input::MouseButton::Left, true});
        World.RunFrames();
        input.Feed(input::ButtonEvent{input::MouseButton::Left, false});
        World.RunFrames();
    }
    void Aim(Vector3 point) { Local->Face(point); }
};

TEST_F(CombatTest, AShotAtTheBodyTakesTheWeaponsDamageAndARoundAndOneAtTheHeadHalfAsMuchAgain) {
    Aim({0, 1.0f, 6});
    Click();
    EXPECT_EQ(Other->Health, 80);
    EXPECT_EQ(Own->WeaponState->Count, 29);
    EXPECT_EQ(Own->Hits, 1);

    World.RunFor(0.3);
    Aim({0, 1.5f, 6});
    Click();
    EXPECT_EQ(Other->Health, 50);
    EXPECT_EQ(Own->Headshots, 1);
}

TEST_F(CombatTest, AWallBetweenStopsTheRayAndTheOwnBodyDoesNot) {
    Map = {};
    Map.Box({-2, 0, 3}, {2, 3, 3.5f});
    Map.Build(World);
    World.RunFrames();
    Aim({0, 1.0f, 6});
    Click();
    EXPECT_EQ(Other->Health, 100);
    EXPECT_EQ(Own->WeaponState->Count, 29);
}

TEST_F(CombatTest, AnEmptyMagazineFiresNothingAndReloadsFromTheReserve) {
    Own->WeaponState->Count = 0;
    Aim({0, 1.0f, 6});
    Click();
    EXPECT_EQ(Other->Health, 100);
    EXPECT_TRUE(Local->IsReloading);
    World.RunFor(Assault->ReloadTime() + 0.2);
    EXPECT_FALSE(Local->IsReloading);
    EXPECT_EQ(Own->WeaponState->Count, 30);
    EXPECT_EQ(Own->WeaponState->Rest, 60);
}

TEST_F(CombatTest, APeersHitThatItDidNotMakeIsDropped) {
    const auto liar = std::make_shared<net::Member>();
    liar->ActorNumber = 3;
    Local->OnHitRpc(2, 1, false, 50, false, liar);
    EXPECT_EQ(Own->Health, 100);
    Local->OnHitRpc(2, 1, false, -50, false, nullptr);
    EXPECT_EQ(Own->Health, 100);
    static_cast<void>(World.TakeErrors());
}

TEST_F(CombatTest, APuppetFacesAndTiltsAsItsStreamSaysAndHidesWhileOutOfPlay) {
    auto& state = Puppet->GetNode().Require<PlayerState>();
    state.EulerAngles = {10, 90, 5};
    state.CameraXAngle = 350;
    World.RunFor(0.5);
    EXPECT_NEAR(Puppet->GetNode().LocalEulerAngles().y, 90, 0.5f);
    EXPECT_NEAR(Puppet->GetNode().LocalEulerAngles().x, 0, 1e-3f);
    const Handle<Node> neck = Puppet->GetNode().Find("model/root_bone_jnt/spine1/spine2/neck_NO_ANIM");
    const Handle<Node> left = Puppet->GetNode().Find("model/root_bone_jnt/spine1/spine2/L_shoulder_NO_ANIM");
    const auto pitch = [](const Handle<Node>& node) {
        const float x = node->LocalEulerAngles().x;
        return x > 180 ? x - 360 : x;
    };
    EXPECT_NEAR(pitch(neck), -6.5f, 0.1f);
    EXPECT_NEAR(pitch(left), -10, 0.1f);

    state.CameraXAngle = 30;
    World.RunFor(0.5);
    EXPECT_NEAR(pitch(neck), 19.5f, 0.1f);
    EXPECT_NEAR(pitch(left), 30, 0.1f);

    state.Active = false;
    World.RunFor(0.1);
    EXPECT_FALSE(Puppet->CharModel->IsActive());
    state.Active = true;
    World.RunFor(0.1);
    EXPECT_TRUE(Puppet->CharModel->IsActive());
}

TEST_F(CombatTest, TheLocalAvatarStreamsItsFacingPitchAndLife) {
    Aim({6, 1.6f + 6 * std::tan(glm::radians(20.0f)), 0});
    World.RunFrames();
    const auto& state = Local->GetNode().Require<PlayerState>();
    EXPECT_NEAR(state.EulerAngles.y, 90, 0.5f);
    EXPECT_NEAR(state.CameraXAngle, 340, 0.5f);
    EXPECT_TRUE(state.Active);
    EXPECT_TRUE(state.Grounded);
}

}  // namespace
}  // namespace tarnwick
