#pragma once

#include "engine/input/Device.h"
#include "engine/physics/Arena.h"
#include "engine/room/NetworkView.h"
#include "game/TestBattle.h"
#include "game/avatar/CameraSettings.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerController.h"
#include "game/core/GameController.h"
#include "rooms/RoomTest.h"

namespace tarnwick {

/// This client is actor 2 in a real room and steers its avatar (view 2001); actor 1 is a bare peer whose puppet
/// (view 1001) stands 6 m ahead. The peer speaks its calls by hand, well formed or not. Both carry the one weapon
/// that the test gives.
class RoomBattleTest : public net::RoomTest {
protected:
    /// What both sides carry, looked through the gun's camera.
    virtual std::shared_ptr<ItemWeapon> Weapon() = 0;
    /// Called once the battle exists, before anyone is in it.
    virtual void SetUpBattle(BattleController& battle) { static_cast<void>(battle); }

    void SetUp() override {
        GameController::IsInit = true;
        const std::shared_ptr<ItemWeapon> weapon = Weapon();
        Root.Weapons = {weapon};
        CameraSettings::Dictionary[ItemCamera::Gun] = {.FOV = 55, .FOVWorld = 70};
        Map.Build(World);

        BattleController& battle = MakeTestBattle(World);
        SetUpBattle(battle);
        AddTestPlayer(battle, Own, 2, {weapon});
        AddTestPlayer(battle, Other, 1, {weapon});
        battle.PlayerModel = Own;
        // The battle's own view, which carries the kill feed.
        Node& feed = World.CreateNode("battle view");
        battle._networkView = feed.AddComponent<net::NetworkView>();
        battle._networkView->SetViewId(BattleController::kViewId);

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
    void FromPeer(int view, const char* name, const std::vector<net::Value>& arguments) {
        Peer->Call(view, name, net::Target::Others, arguments);
    }

    TestWorld World{OpenTestContent()};
    net::RoomNetwork& Network = World.Get<net::RoomNetwork>();
    GameController& Root = GameController::Instance();
    physics::Arena Map;
    BattlePlayerModelPtr Own = std::make_shared<BattlePlayerModel>();
    /// The peer's record.
    BattlePlayerModelPtr Other = std::make_shared<BattlePlayerModel>();
    net::Player* Peer = nullptr;
    PlayerController* Local = nullptr;
    NetworkPlayerController* Puppet = nullptr;
};

}  // namespace tarnwick
