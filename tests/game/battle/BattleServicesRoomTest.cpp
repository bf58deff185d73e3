#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/room/NetworkView.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/RealtimeClient.h"
#include "game/core/AssetManager.h"
#include "game/core/Character.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "rooms/RoomTest.h"
#include "support/TestHost.h"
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
        BattleController::ModeInfo.Mode = BattleMode::Deathmatch;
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
        GameController::Instance().Character = nullptr;
        BattleController::Seams.ShowKillEvent = nullptr;
        BattleController::Instance = nullptr;
        BattleController::ModeInfo = {};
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

// A copy of "state" may still say RoundActive for the round that this player has just ended when its reward
// arrives; only a round with another start is one to join.
TEST_F(BattleServicesRoomTest, ARewardJoinsARoundThatRunsButNotTheOneJustEnded) {
    const auto publish = [this](double start) {
        ASSERT_TRUE(Peer->SetRoomProperties({{"state", static_cast<int>(RoomState::RoundActive)}, {"start", start}}));
        ASSERT_TRUE(PumpUntil([&] {
            Battle->ReadRoomState();
            return Battle->GetRoomState() == RoomState::RoundActive && Battle->RoomStart() == start;
        }));
    };
    Battle->RoundLenght = 5;
    ASSERT_NO_FATAL_FAILURE(publish(Network.Time() - 10));
    Battle->SetState(PlayerNetworkState::Entered);
    ASSERT_TRUE(Battle->CheckRoundEnd());
    ASSERT_EQ(Battle->State(), PlayerNetworkState::RoundEndWaiting);

    Battle->SetState(PlayerNetworkState::GotReward);
    Battle->ReadRoomState();
    EXPECT_EQ(Battle->State(), PlayerNetworkState::GotReward);

    // The next round runs before this copy has seen the state between.
    ASSERT_NO_FATAL_FAILURE(publish(Network.Time()));
    EXPECT_EQ(Battle->State(), PlayerNetworkState::Joined);
    static_cast<void>(World.TakeErrors());
}

TEST_F(BattleServicesRoomTest, TheLocalAvatarIsPlacedOnASpawnPointInTheSkinThatItsPlayerWears) {
    // The skins come from the host's bundles.
    TestHost host;
    Config::Set("bundles_url", host.ResourcesUrl() + "Data/");
    auto skin = std::make_shared<ItemSkin>();
    skin->Id = "skin_2";
    skin->Asset = "Marla";
    auto character = std::make_shared<Character>();
    character->Inventory.AddItem(skin, 0, 1);
    character->Inventory.Equip(*character->Inventory.ItemById("skin_2"), ItemSlot::Skin);
    GameController::Instance().Character = character;
    // The battle's record of the player is made from the account, as when the battle starts.
    Battle->PlayerModel->Init(*character, "user", Battle->PlayerModel->ActorId, false);
    Battle->_realtimeClient = World.CreateNode("room client").AddComponent<RealtimeClient>();
    Battle->_realtimeClient->Joined = true;
    Battle->_viewId = 2001;
    Node& spawn = World.CreateNode("spawn");
    spawn.SetPosition({3, 0, 4});
    Battle->_spawnPoints = {Handle<Node>(spawn)};
    Received<AssetManager::TextureRef> marla;
    AssetManager::GetSkin("Marla", marla);

    Battle->SpawnLocalPlayer(&Avatar().GetNode());
    EXPECT_EQ(Avatar().GetNode().Position(), Vector3(3, 0, 4));
    const auto arms = [this] {
        for (render::MeshRenderer* mesh : Avatar().GetNode().GetComponentsInChildren<render::MeshRenderer>()) {
            if (mesh->IsSkinned()) return mesh->MainTexture;
        }
        return AssetManager::TextureRef();
    };
    // Downloads take the wall clock's time, which the test's frames do not.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(marla && *marla && arms() == *marla) && std::chrono::steady_clock::now() < deadline) {
        World.RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(marla && *marla);
    EXPECT_EQ(arms(), *marla);
    static_cast<void>(World.TakeErrors());
}

}  // namespace
}  // namespace tarnwick
