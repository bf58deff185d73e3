#include "engine/input/Device.h"
#include "engine/physics/Arena.h"
#include "engine/physics/RigidBody.h"
#include "engine/room/NetworkView.h"
#include "game/avatar/CameraSettings.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/GrenadeController.h"
#include "game/battle/ProjectileController.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "rooms/RoomTest.h"

namespace tarnwick {
namespace {

using net::Target;
using net::Value;

/// This client is actor 2 in a real room and steers its avatar (view 2001); actor 1 is a bare peer whose puppet
/// (view 1001) stands 6 m ahead, and who speaks the calls of rockets, grenades and blasts by hand.
class ExplosivesRoomTest : public net::RoomTest {
protected:
    void SetUp() override {
        GameController::IsInit = true;
        auto launcher = std::make_shared<ItemWeapon>();
        launcher->Id = "launcher";
        launcher->Type = WeaponType::Heavy;
        launcher->Asset = "none";
        launcher->Features = std::make_shared<ItemWeapon::FeatureTable>(
            ItemWeapon::FeatureTable{{"DAM", 80}, {"FR", 1}, {"CAP", 1}, {"RT", 2}, {"ER", 3.5f}, {"FS", 30}});
        launcher->Settings->Camera = ItemCamera::Gun;
        Root.Weapons = {launcher};
        CameraSettings::Dictionary[ItemCamera::Gun] = {.FOV = 55, .FOVWorld = 70};
        Map.Build(World);

        Node& holder = World.CreateNode("battle");
        holder.SetActive(false);
        BattleController::Instance = holder.AddComponent<BattleController>();
        BattleController::Instance->EffectTemplates = {World.Content()->Get<Template>("launcher_rocket")};
        for (const auto& [record, actor] : {std::pair{Own, 2}, std::pair{Thrower, 1}}) {
            record->ActorId = record->TeamId = actor;
            record->MaxHealth = 100;
            record->Inventory.Items = {launcher};
            record->PrepareForRound(true);
            BattleController::Instance->PlayerModels[actor] = record;
        }
        BattleController::Instance->PlayerModel = Own;
        Node& feed = World.CreateNode("battle view");
        BattleController::Instance->_networkView = feed.AddComponent<net::NetworkView>();
        BattleController::Instance->_networkView->SetViewId(BattleController::kViewId);

        Peer = &Join();
        Enter(Network, "room", {.MaxPlayers = 20, .Ticket = "world"});
        ASSERT_EQ(Network.LocalMember()->ActorNumber, 2);

        Node& local = World.Instantiate(World.Content()->Get<Template>("Male player"));
        local.Require<net::NetworkView>().SetViewId(2001);
        BattleController::Seams.InitLocalAvatar(local, Own);
        Node& puppet = World.Instantiate(World.Content()->Get<Template>("Male"), Vector3(0, 0, 6), Euler(0, 180, 0));
        puppet.Require<net::NetworkView>().SetViewId(1001);
        static_cast<void>(BattleController::Seams.InitPuppet(puppet, 1));
        World.Get<input::Device>().IsCursorCaptured = true;
        World.RunFor(0.3);
        static_cast<void>(World.TakeErrors());
    }
    void Pump() override {
        RoomTest::Pump();
        World.RunFrames();
    }
    void FromPeer(int view, const char* name, const std::vector<Value>& arguments) {
        Peer->Call(view, name, Target::Others, arguments);
    }
    ProjectileController* Rocket() {
        return World.Root().GetComponentInChildren<ProjectileController>(Include::Inactive).Get();
    }

    TestWorld World{OpenTestContent()};
    net::RoomNetwork& Network = World.Get<net::RoomNetwork>();
    GameController& Root = GameController::Instance();
    physics::Arena Map;
    BattlePlayerModelPtr Own = std::make_shared<BattlePlayerModel>();
    BattlePlayerModelPtr Thrower = std::make_shared<BattlePlayerModel>();
    net::Player* Peer = nullptr;
};

TEST_F(ExplosivesRoomTest, APeersRocketFollowsItsViewAndBurstsWhenItSaysSo) {
    FromPeer(1001, "CreateProjectileRPC", {std::string("launcher_rocket"), 1005});
    ASSERT_TRUE(PumpUntil([&] { return Rocket() != nullptr; }));
    ProjectileController& rocket = *Rocket();
    EXPECT_EQ(rocket.GetNode().Require<net::NetworkView>().ViewId(), 1005);
    EXPECT_TRUE(rocket.GetNode().Require<physics::RigidBody>().IsKinematic);
    EXPECT_FALSE(rocket.IsExploded());
    FromPeer(1005, "ExplodeRPC", {Value(), false});
    ASSERT_TRUE(PumpUntil([&] { return rocket.IsExploded(); }));
    // The shooter's copy deals the damage; this one only shows the burst.
    EXPECT_EQ(Own->Health, 100);
}

TEST_F(ExplosivesRoomTest, ForgedOrMalformedCallsOfAPeerMakeNothingAndHurtNobody) {
    FromPeer(1001, "CreateProjectileRPC", {std::string("Bullet"), 1005});           // No peer's to make.
    FromPeer(1001, "CreateProjectileRPC", {std::string("launcher_rocket"), 2005});  // Another's view.
    FromPeer(1001, "CreateProjectileRPC", {std::string("no such thing"), 1006});
    FromPeer(2001, "CreateProjectileRPC", {std::string("launcher_rocket"), 1007});  // Not the view's owner.
    FromPeer(1001, "ThrowGrenadeRPC", {1008, 1.0f, 1.0f, std::string("../../grenade")});
    FromPeer(1001, "ThrowGrenadeRPC", {2008, 1.0f, 1.0f, std::string("gr_pinecone")});
    FromPeer(2001, "OnCaughtInExplosionRPC", {3, 2, 50, true});   // Not the peer's blast.
    FromPeer(2001, "OnCaughtInExplosionRPC", {1, 2, -50, true});  // Healing by a blast.
    FromPeer(1001, "OnCaughtInExplosionRPC", {1, 2, 50, true});   // Through an avatar that it did not catch.
    FromPeer(2001, "OnUsedMedkitRpc", {10});                      // Not the peer's avatar.
    // The last one is well formed: calls arrive in order, so all the others have been dealt with by then.
    FromPeer(2001, "OnCaughtInExplosionRPC", {1, 2, 10, true});
    ASSERT_TRUE(PumpUntil([&] { return Own->Health != 100; }));
    EXPECT_EQ(Own->Health, 90);
    EXPECT_EQ(Thrower->Health, 100);
    EXPECT_FALSE(Rocket());
    EXPECT_TRUE(World.Root().GetComponentsInChildren<GrenadeController>(Include::Inactive).empty());
    const std::vector<std::string> errors = World.TakeErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ExplosivesRoomTest, ABlastThatKillsSendsTheKillFeedAndNoDeathCallAndTheNextTickChangesNothing) {
    FromPeer(2001, "OnCaughtInExplosionRPC", {1, 2, 60, true});
    FromPeer(2001, "OnCaughtInExplosionRPC", {1, 2, 60, true});
    ASSERT_TRUE(PumpUntil([&] { return Peer->HasHeard("RegisterKillEventRPC 2"); }));
    EXPECT_TRUE(Own->IsDead());
    EXPECT_EQ(Own->Deaths, 1);
    FromPeer(2001, "OnCaughtInExplosionRPC", {1, 2, 60, true});
    for (int frame = 0; frame < 30; ++frame) Pump();
    EXPECT_EQ(Own->Deaths, 1);
    EXPECT_EQ(std::ranges::count(Peer->Heard, "RegisterKillEventRPC 2"), 1);
    EXPECT_FALSE(Peer->HasHeard("OnDeathRPC 2"));
    static_cast<void>(World.TakeErrors());
}

}  // namespace
}  // namespace tarnwick
