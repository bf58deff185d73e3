#include "engine/input/Device.h"
#include "engine/physics/Arena.h"
#include "engine/room/NetworkView.h"
#include "game/avatar/CameraSettings.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerController.h"
#include "game/avatar/PlayerState.h"
#include "game/avatar/WeaponState.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "rooms/RoomTest.h"

namespace tarnwick {
namespace {

using net::Target;
using net::Value;

/// This client is actor 2 in a real room and steers its avatar (view 2001); actor 1 is a bare peer whose puppet
/// (view 1001) stands 6 m ahead. The peer speaks the avatar's calls by hand, well formed or not.
class RoomCombatTest : public net::RoomTest {
protected:
    void SetUp() override {
        GameController::IsInit = true;
        auto assault = std::make_shared<ItemWeapon>();
        assault->Id = "assault";
        assault->Type = WeaponType::Assault;
        assault->Asset = "none";
        assault->Features = std::make_shared<ItemWeapon::FeatureTable>(
            ItemWeapon::FeatureTable{{"DAM", 20}, {"FR", 10}, {"CAP", 30}, {"RCH", 80}, {"ACC", 1}, {"RT", 2}});
        assault->Settings->Camera = ItemCamera::Gun;
        Root.Weapons = {assault};
        CameraSettings::Dictionary[ItemCamera::Gun] = {.FOV = 55, .FOVWorld = 70};
        Map.Build(World);

        Node& holder = World.CreateNode("battle");
        holder.SetActive(false);
        BattleController::Instance = holder.AddComponent<BattleController>();
        for (const auto& [record, actor] : {std::pair{Own, 2}, std::pair{Shooter, 1}}) {
            record->ActorId = record->TeamId = actor;
            record->MaxHealth = 100;
            record->Inventory.Items = {assault};
            record->PrepareForRound(true);
            BattleController::Instance->PlayerModels[actor] = record;
        }
        BattleController::Instance->PlayerModel = Own;
        // The battle's own view, which carries the kill feed.
        Node& feed = World.CreateNode("battle view");
        BattleController::Instance->_networkView = feed.AddComponent<net::NetworkView>();
        BattleController::Instance->_networkView->SetViewId(BattleController::kViewId);

        Peer = &Join();
        Enter(Network, "room", {.MaxPlayers = 20, .Ticket = "world"});
        ASSERT_EQ(Network.LocalMember()->ActorNumber, 2);

        Node& local = World.Instantiate(World.Content()->Get<Template>("Male player"));
        local.Require<net::NetworkView>().SetViewId(2001);
        Local = &local.Require<PlayerController>();
        BattleController::Seams.InitLocalAvatar(local, Own);
        Node& puppet = World.Instantiate(World.Content()->Get<Template>("Male"), Vector3(0, 0, 6), Euler(0, 180, 0));
        puppet.Require<net::NetworkView>().SetViewId(1001);
        Puppet = &puppet.Require<NetworkPlayerController>();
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

    TestWorld World{OpenTestContent()};
    net::RoomNetwork& Network = World.Get<net::RoomNetwork>();
    GameController& Root = GameController::Instance();
    physics::Arena Map;
    BattlePlayerModelPtr Own = std::make_shared<BattlePlayerModel>();
    BattlePlayerModelPtr Shooter = std::make_shared<BattlePlayerModel>();
    net::Player* Peer = nullptr;
    PlayerController* Local = nullptr;
    NetworkPlayerController* Puppet = nullptr;
};

TEST_F(RoomCombatTest, TheVictimsClientDecidesItsDeathAndTellsTheShooterOfTheKill) {
    FromPeer(2001, "OnHitRpc", {1, 2, true, 60, false});
    ASSERT_TRUE(PumpUntil([&] { return Own->Health == 40; }));
    EXPECT_FALSE(Own->IsDead());
    FromPeer(2001, "OnHitRpc", {1, 2, true, 60, false});
    ASSERT_TRUE(PumpUntil([&] { return Peer->HasHeard("RegisterKillRPC 2"); }));
    EXPECT_TRUE(Peer->HasHeard("OnDeathRPC 2"));
    EXPECT_TRUE(Peer->HasHeard("RegisterKillEventRPC 2"));
    EXPECT_TRUE(Own->IsDead());
    EXPECT_FALSE(Local->IsActive);
    EXPECT_EQ(Local->LastKiller.Get(), Puppet);
    EXPECT_EQ(Local->RespawnIn(), 15);
    // A hit on the dead changes nothing.
    FromPeer(2001, "OnHitRpc", {1, 2, false, 60, false});
    ASSERT_TRUE(PumpUntil([&] { return Peer->Heard.size() >= 2; }));
    EXPECT_EQ(std::ranges::count(Peer->Heard, "OnDeathRPC 2"), 1);
    static_cast<void>(World.TakeErrors());
}

TEST_F(RoomCombatTest, MalformedOrForgedCallsOfAPeerAreDroppedAndTheClientGoesOn) {
    FromPeer(2001, "OnHitRpc", {3, 2, false, 60, false});          // Not the peer's hit.
    FromPeer(2001, "OnHitRpc", {1, 2, false, -60, false});         // Healing by a shot.
    FromPeer(2001, "OnHitRpc", {1, 2, false, 60});                 // Too few.
    FromPeer(2001, "OnShootRPC", {Vector3(0), Vector3(0), true});  // Not the view's owner.
    FromPeer(1001, "OnShootRPC", {Vector3(0), true});              // Too few.
    FromPeer(1001, "OnDeathRPC", {1, 99});                         // No such weapon type.
    FromPeer(1001, "OnPickupRPC", {7});                            // No such pickup.
    FromPeer(2001, "RegisterKillRPC", {3, false});                 // Only the victim reports a kill,
    FromPeer(2001, "RegisterKillRPC", {1, false});                 // after its death.
    FromPeer(1001, "OnReloadRpc", {});
    // The last one is well formed: calls arrive in order, so all the others have been dealt with by then.
    FromPeer(2001, "OnHitRpc", {1, 2, false, 10, false});
    ASSERT_TRUE(PumpUntil([&] { return Own->Health != 100; }));
    EXPECT_EQ(Own->Health, 90);
    EXPECT_FALSE(Own->IsDead());
    EXPECT_FALSE(Shooter->IsDead());
    EXPECT_EQ(Own->Kills, 0);

    // Once the peer has died here, its report of the kill counts.
    FromPeer(1001, "OnDeathRPC", {2, 5});
    FromPeer(2001, "RegisterKillRPC", {1, true});
    ASSERT_TRUE(PumpUntil([&] { return Own->Kills == 1; }));
    EXPECT_TRUE(Shooter->IsDead());
    static_cast<void>(World.TakeErrors());
}

TEST_F(RoomCombatTest, TheOwnersStateReachesThePeerAtEachTick) {
    const size_t before = Peer->States.size();
    ASSERT_TRUE(PumpUntil([&] { return Peer->States.size() >= before + 5; }));
}

}  // namespace
}  // namespace tarnwick
