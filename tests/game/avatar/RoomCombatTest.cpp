#include "game/RoomBattleTest.h"

#include "game/avatar/PlayerState.h"
#include "game/avatar/WeaponState.h"

namespace tarnwick {
namespace {

class RoomCombatTest : public RoomBattleTest {
protected:
    std::shared_ptr<ItemWeapon> Weapon() override {
        return TestWeapon("assault", WeaponType::Assault,
                          {{"DAM", 20}, {"FR", 10}, {"CAP", 30}, {"RCH", 80}, {"ACC", 1}, {"RT", 2}});
    }

    BattlePlayerModelPtr& Shooter = Other;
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
