#include "game/RoomBattleTest.h"

#include "engine/physics/RigidBody.h"
#include "game/battle/GrenadeController.h"
#include "game/battle/ProjectileController.h"

namespace tarnwick {
namespace {

using net::Value;

/// The peer speaks the calls of rockets, grenades and blasts.
class ExplosivesRoomTest : public RoomBattleTest {
protected:
    std::shared_ptr<ItemWeapon> Weapon() override {
        return TestWeapon("launcher", WeaponType::Heavy,
                          {{"DAM", 80}, {"FR", 1}, {"CAP", 1}, {"RT", 2}, {"ER", 3.5f}, {"FS", 30}});
    }
    void SetUpBattle(BattleController& battle) override {
        battle.EffectTemplates = {World.Content()->Get<Template>("launcher_rocket")};
    }
    ProjectileController* Rocket() {
        return World.Root().GetComponentInChildren<ProjectileController>(Include::Inactive).Get();
    }
    /// Frames at the pace of the real clock, by which the room's states are stamped and shown.
    void RunInRealTime(double seconds, const std::function<bool()>& until = [] { return false; }) {
        for (const double end = net::SteadySeconds() + seconds; net::SteadySeconds() < end && !until();) {
            Pump();
            std::this_thread::sleep_for(std::chrono::duration<double>(World.FrameSeconds));
        }
    }

    BattlePlayerModelPtr& Thrower = Other;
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

TEST_F(ExplosivesRoomTest, APeersRocketThatWaitsForALateStateBurstsWhereItBurstAndNotShortOfIt) {
    constexpr double kInterval = net::RoomNetwork::kSendInterval;
    constexpr float kBurst = 5.5f;
    FromPeer(1001, "CreateProjectileRPC", {std::string("launcher_rocket"), 1005});
    ASSERT_TRUE(PumpUntil([&] { return Rocket() != nullptr; }));
    const Handle<ProjectileController> rocket(Rocket());
    const auto fly = [&](float z) {
        Peer->SendState(1005, net::Encode(Vector3(0, 1, z)) + net::Encode(kNoRotation));
        RunInRealTime(kInterval);
    };
    for (const float z : {1.0f, 2.5f, 4.0f}) fly(z);
    // The states after the call are late, so the copy stands still where the last one left it for a while.
    FromPeer(1005, "ExplodeRPC", {Value(), false});
    RunInRealTime(0.25);
    ASSERT_TRUE(rocket);
    EXPECT_FALSE(rocket->IsExploded());
    fly(kBurst);
    fly(kBurst);
    std::optional<float> burstAt;
    RunInRealTime(1.5, [&] {
        if (rocket && rocket->IsExploded()) burstAt = rocket->GetNode().Position().z;
        return burstAt.has_value();
    });
    ASSERT_TRUE(burstAt);
    EXPECT_NEAR(*burstAt, kBurst, 1e-3);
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
