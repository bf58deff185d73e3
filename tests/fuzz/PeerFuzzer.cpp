#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/physics/StaticCollider.h"
#include "engine/room/NetworkView.h"
#include "fuzz/Fuzzer.h"
#include "game/avatar/CameraSettings.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/BattleTeamsModel.h"
#include "game/battle/Flag.h"
#include "game/battle/FlagPedestal.h"
#include "game/battle/PickupController.h"
#include "game/battle/RealtimeClient.h"
#include "game/core/AssetManager.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "support/TestContent.h"

namespace tarnwick {
namespace {

using namespace net;

std::shared_ptr<ItemWeapon> Launcher() {
    auto launcher = std::make_shared<ItemWeapon>();
    launcher->Id = "launcher";
    launcher->Type = WeaponType::Heavy;
    launcher->Features = std::make_shared<ItemWeapon::FeatureTable>(
        ItemWeapon::FeatureTable{{"DAM", 80}, {"FR", 1}, {"CAP", 1}, {"RT", 2}, {"ER", 3.5f}, {"FS", 30}});
    launcher->Settings->Camera = ItemCamera::Gun;
    return launcher;
}

BattlePlayerModelPtr Record(int actor, int team) {
    auto record = std::make_shared<BattlePlayerModel>();
    record->ActorId = actor;
    record->TeamId = team;
    record->MaxHealth = 100;
    record->Inventory.Items = {Launcher()};
    record->PrepareForRound(true);
    return record;
}

/// This client is one of the actors 1, 2 and 3 of a capture-the-flag room, whose master is actor 1. Each has an avatar
/// (view 1001, 2001 or 3001; the others' are puppets), actor 2 on team 2 and the others on team 1, and the battle
/// (view 1), both flags (200, 201) and a pickup (300) stand in the world.
class Battle : public Tracked {
public:
    explicit Battle(int localActor) : _world(Content()) {
        // A handler refuses what a peer sent wrongly by throwing Error, which the log notes. Any other exception
        // means that the handler trusted the peer.
        Log::Listen(*this, [](const LogEntry& entry) {
            if (entry.Type != LogType::Exception || !std::current_exception()) return;
            try {
                std::rethrow_exception(std::current_exception());
            } catch (const Error&) {
            } catch (...) {
                Check(false, "a handler refuses a peer's message with an Error, never another exception");
            }
        });
        GameController::IsInit = true;
        GameController::Instance().Weapons = {Launcher()};
        CameraSettings::Dictionary[ItemCamera::Gun] = {.FOV = 55, .FOVWorld = 70};
        // No host serves models here: weapons and grenades come from an empty bundle, so none is found.
        AssetManager::Instance().GetEntry("weapon")->Bundle =
            std::make_shared<assets::Bundle>("weapon", assets::BundleEntries{}, nullptr);
        BattleController::ModeInfo.Mode = BattleMode::CaptureFlag;
        BattleController::ModeInfo.DurationSeconds = 60;
        BattleModeInfo::Modes.clear();
        for (const BattleMode mode : {BattleMode::Team, BattleMode::Deathmatch, BattleMode::CaptureFlag})
            BattleModeInfo::Modes.push_back({.Mode = mode, .DurationSeconds = 60});

        Node& floor = _world.CreateNode("map");
        floor.SetLayer(Layer("map"));
        floor.AddComponent<physics::StaticCollider>([](physics::StaticCollider& collider) {
            auto floorGeometry = std::make_shared<physics::CollisionGeometry>();
            floorGeometry->Boxes.push_back({.Center = {0, -0.5f, 0}, .Size = {200, 1, 200}});
            collider.Geometry = std::move(floorGeometry);
        });

        auto& network = _world.Get<RoomNetwork>();
        network.Connect({});
        network.HandlePacket(Encode<Message>(messages::Welcome{}));
        network.JoinOrCreateRoom("r", {});
        messages::Joined joined{.Actor = localActor};
        for (const int actor : {1, 2, 3}) joined.Members[actor] = {};
        network.HandlePacket(Encode<Message>(joined));

        Node& holder = _world.CreateNode("battle");
        holder.SetActive(false);
        _battle = holder.AddComponent<BattleController>();
        BattleController::Instance = _battle;
        _battle->EffectTemplates = {_world.Content()->Get<Template>("launcher_rocket")};
        _battle->_networkView = holder.AddComponent<NetworkView>();
        _battle->_networkView->SetViewId(BattleController::kViewId);
        for (const int actor : {1, 2, 3}) _battle->PlayerModels[actor] = Record(actor, actor == 2 ? 2 : 1);
        _battle->PlayerModel = _battle->PlayerModels[localActor];

        for (int team = 1; team <= 2; ++team) {
            Node& pedestal = _world.Instantiate(_world.Content()->Get<Template>("flag_pedestal"),
                                                Vector3{team == 1 ? -30.f : 30.f, 0, 0}, Quaternion{});
            FlagPedestalController& base = pedestal.Require<FlagPedestalController>();
            base.Init(199 + team, team);
            _battle->FlagPedestals.emplace_back(base);
            _battle->Flags.push_back(base.Flag);
        }
        Node& pickup =
            _world.Instantiate(_world.Content()->Get<Template>("pickup_med"), Vector3{0, 0.9f, 10}, Quaternion{});
        pickup.Require<PickupController>().SetViewId(300);

        Node& local = _world.Instantiate(_world.Content()->Get<Template>("Male player"));
        local.Require<NetworkView>().SetViewId(localActor * kViewsPerActor + 1);
        BattleController::Seams.InitLocalAvatar(local, _battle->PlayerModel);
        for (const int actor : {1, 2, 3}) {
            if (actor == localActor) continue;
            Node& puppet = _world.Instantiate(_world.Content()->Get<Template>("Male"), Vector3(actor * 2.f, 0, 6),
                                              Euler(0, 180, 0));
            puppet.Require<NetworkView>().SetViewId(actor * kViewsPerActor + 1);
            static_cast<void>(BattleController::Seams.InitPuppet(puppet, actor));
        }
        RunFrames(10);
    }

    ~Battle() {
        BattleController::Instance = nullptr;
        BattleController::ModeInfo = {};
        BattleExtensions::ClearSavedValues();
    }

    /// The packet goes in as the service would relay it; then the records that peers published are taken as the
    /// battle takes them, and time passes.
    void Receive(std::string_view packet) {
        auto& network = _world.Get<RoomNetwork>();
        network.HandlePacket(packet);
        if (const Room* room = network.CurrentRoom()) {
            for (const MemberPtr& member : room->OtherMembers()) {
                if (auto record = BattleExtensions::BattlePlayerModelGet(member.get())) {
                    Check(record->ActorId == member->ActorNumber, "a record speaks only for its sender");
                    auto& stored = _battle->PlayerModels[member->ActorNumber];
                    if (!stored || BattlePlayerModel::IsNewer(record->UpdateIterator, stored->UpdateIterator))
                        stored = std::move(record);
                }
            }
        }
        // The master's teams, as a client that joins takes them and chooses its own.
        if (auto published = _battle->TeamProp()) {
            _battle->Teams = std::move(*published);
            try {
                const int team = _battle->Teams.TeamIdGet(*_battle->PlayerModel);
                Check(!_battle->Teams.Mode.IsTeamMode() || team == 1 || team == 2,
                      "a joiner chooses a team that exists");
                _battle->PlayerModel->TeamId = team;
                const int kept = _battle->Teams.TeamIdRecheck(*_battle->PlayerModel);
                Check(kept == team || kept == 3 - team, "a recheck moves a player to the other team at most");
            } catch (const Error&) {
            }
        }
        RunFrames(20);
        Check(!_battle->PlayerModel->IsDead() || _battle->PlayerModel->Health <= 0, "the dead have no health");
        Check(_battle->PlayerModel->Health >= 0 && _battle->PlayerModel->Health <= _battle->PlayerModel->MaxHealth,
              "the local health stays within its bounds");
        for (const Node* node : _world.Root().Children())
            Check(IsFinite(node->Position()) && IsFinite(node->Rotation()), "a body has a finite place");
    }

private:
    static assets::Ref<assets::Bundle> Content() {
        static const assets::Ref<assets::Bundle> content = OpenTestContent();
        return content;
    }
    void RunFrames(int count) {
        while (count-- > 0) _world.RunFrame(1.0 / 30);
    }

    World _world;
    Handle<BattleController> _battle;
};

}  // namespace

/// The input is one packet from the service: the calls, states and records of the other players.
void Fuzz(std::string_view input) {
    // As the master, which alone obeys some calls, and as another player.
    for (const int localActor : {1, 2}) {
        Battle battle(localActor);
        battle.Receive(input);
    }
}

}  // namespace tarnwick
