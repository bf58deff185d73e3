#include <gmock/gmock.h>

#include "engine/physics/Collider.h"
#include "engine/room/NetworkView.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/core/GameController.h"
#include "rooms/RoomTest.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using testing::ElementsAre;

/// A row of the kill feed as the battle screen is told it.
struct FeedRow {
    std::string Killer;
    bool IsKillerFriend;
    std::string Victim;
    bool IsVictimFriend;
    WeaponType Weapon;
    bool IsSelfKill;
    bool operator==(const FeedRow&) const = default;
};

/// This client is actor 2 in a real room, with its avatar in play at the middle of a play area 40 m wide; actor 1 is
/// a bare peer whose puppet stands beside it, and actor 3 a player whose record is known but who has no avatar here.
class BattleServicesRoomTest : public net::RoomTest {
protected:
    void SetUp() override {
        GameController::IsInit = true;
        Node& holder = World.CreateNode("battle");
        holder.SetActive(false);
        Battle = holder.AddComponent<BattleController>();
        BattleController::Instance = Battle;
        for (const auto& [actor, name] : {std::pair{1, "peer"}, std::pair{2, "me"}, std::pair{3, "away"}}) {
            auto record = std::make_shared<BattlePlayerModel>();
            record->ActorId = record->TeamId = actor;
            record->UserName = name;
            record->MaxHealth = 100;
            record->PrepareForRound(true);
            Battle->PlayerModels[actor] = record;
        }
        Battle->PlayerModel = Battle->PlayerModels[2];
        Battle->_networkView = holder.AddComponent<net::NetworkView>();
        Battle->_networkView->SetViewId(BattleController::kViewId);
        Node& area = World.CreateNode("play box");
        Battle->PlayBox = area.AddComponent<physics::BoxCollider>();
        Battle->PlayBox->Size = Vector3{40};

        Peer = &Join();
        Enter(Network, "room", {.MaxPlayers = 20, .Ticket = "world"});
        ASSERT_EQ(Network.LocalMember()->ActorNumber, 2);

        Node& local = World.Instantiate(World.Content()->Get<Template>("Male player"));
        local.Require<net::NetworkView>().SetViewId(2001);
        BattleController::Seams.InitLocalAvatar(local, Battle->PlayerModel);
        Node& puppet = World.Instantiate(World.Content()->Get<Template>("Male"), Vector3(0, 0, 6), Quaternion{});
        puppet.Require<net::NetworkView>().SetViewId(1001);
        static_cast<void>(BattleController::Seams.InitPuppet(puppet, 1));
        World.RunFor(0.3);
        static_cast<void>(World.TakeErrors());

        BattleController::Seams.ShowKillEvent = [this](const std::string& killer, bool isKillerFriend,
                                                       const std::string& victim, bool isVictimFriend,
                                                       WeaponType weapon, bool isSelfKill) {
            Feed.push_back({killer, isKillerFriend, victim, isVictimFriend, weapon, isSelfKill});
        };
    }
    void TearDown() override {
        BattleController::Seams.ShowKillEvent = nullptr;
        BattleController::Instance = nullptr;
    }
    void Pump() override {
        RoomTest::Pump();
        World.RunFrames();
    }
    PlayerController& Avatar() { return *Battle->PlayerController; }

    TestWorld World{OpenTestContent()};
    net::RoomNetwork& Network = World.Get<net::RoomNetwork>();
    Handle<BattleController> Battle;
    net::Player* Peer = nullptr;
    std::vector<FeedRow> Feed;
};

TEST_F(BattleServicesRoomTest, AnAvatarThatLeavesThePlayAreaDiesOnceByItsOwnHand) {
    ASSERT_TRUE(Battle->PlayerController);
    Battle->CheckPlayArea();
    EXPECT_FALSE(Battle->PlayerModel->IsDead());

    // Respawning, it may stand anywhere until it reaches its spawn point.
    Avatar().GetNode().SetPosition({30, 0, 0});
    Avatar().IsRespawning = true;
    Battle->CheckPlayArea();
    EXPECT_FALSE(Battle->PlayerModel->IsDead());
    EXPECT_TRUE(Feed.empty());

    Avatar().IsRespawning = false;
    Battle->CheckPlayArea();
    EXPECT_TRUE(Battle->PlayerModel->IsDead());
    ASSERT_TRUE(PumpUntil([&] { return !Feed.empty(); }));
    Battle->CheckPlayArea();
    World.RunFor(0.2);
    EXPECT_THAT(Feed, ElementsAre(FeedRow{"me", true, "me", true, WeaponType::Melee, true}));
    static_cast<void>(World.TakeErrors());
}

TEST_F(BattleServicesRoomTest, TheKillFeedTellsOnlyOfPlayersWhoseAvatarsAreHere) {
    const auto kill = [this](int source, int target) {
        Peer->Call(BattleController::kViewId, "RegisterKillEventRPC", net::Target::Others,
                   {source, target, static_cast<int>(WeaponType::Pistol)});
    };
    kill(1, 3);  // the victim has no avatar here
    kill(3, 1);  // nor has the killer
    kill(1, 2);
    ASSERT_TRUE(PumpUntil([&] { return !Feed.empty(); }));
    EXPECT_THAT(Feed, ElementsAre(FeedRow{"peer", false, "me", true, WeaponType::Pistol, false}));
    static_cast<void>(World.TakeErrors());
}

}  // namespace
}  // namespace tarnwick
