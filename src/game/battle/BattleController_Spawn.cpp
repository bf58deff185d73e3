#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/room/NetworkView.h"
#include "engine/room/RoomNetwork.h"
#include "engine/widgets/UiSystem.h"
#include "game/avatar/BasePlayerController.h"
#include "game/avatar/CharacterOutliner.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/battle/BattleController.h"
#include "game/battle/RealtimeClient.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"
#include "game/core/MyExtensions.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {
namespace {

constexpr std::string_view kLocalAvatar = "Male player";
constexpr std::string_view kPuppet = "Male";

}  // namespace

TARNWICK_REMOTE_CALL(BattleController, PlayerJoinedRPC, Anyone);
TARNWICK_REMOTE_CALL(BattleController, PlayerEnteredRPC, Anyone);
TARNWICK_REMOTE_CALL(BattleController, SpawnPlayerRPC, Master);
TARNWICK_REMOTE_CALL(BattleController, ReSpawnPlayerIfEnteredRPC, Master);

void BattleController::PlayerJoinedRPC(int, const std::string&, const std::string&, int teamId,
                                       const net::MemberPtr& sender) {
    auto record = BattleExtensions::BattlePlayerModelGet(sender.get());
    if (!record) throw Error("PlayerJoinedRPC: model is null");
    const bool isLocal = sender->IsLocal;
    if (!isLocal) {
        // A team id comes from the sender, so it must be one that the mode has.
        const bool fits = ModeInfo.IsTeamMode() ? teamId == 1 || teamId == 2 : teamId == sender->ActorNumber;
        if (!fits) throw Error("PlayerJoinedRPC: team {} of player {} does not exist", teamId, sender->ActorNumber);
        record->TeamId = teamId;
        PlayerModels[sender->ActorNumber] = record;
        RecheckTeam();
    } else {
        // The live record stays; a decoded copy of oneself would be replaced by the next merge anyway.
        if (_state != PlayerNetworkState::Joined) SetState(PlayerNetworkState::Joined);
        PlayerModels[sender->ActorNumber] = PlayerModel;
    }
    if (IsMaster() && _roomState == RoomState::PreWarm) SetRoomState(RoomState::PreWarmJoined);
    if (isLocal) StartRoutine(enterBattleAsync());
}

void BattleController::EnterBattle() {
    // An offer that the end tab showed goes with it. Only an open popup is closed: closing takes the top screen off.
    const Handle<GameController>& game = GameController::Existing();
    if (game && game->ScreenManager) {
        if (const Handle<PopupScreen>& popup = game->ScreenManager->Screens.Popup; popup && popup->IsShown) {
            popup->Close();
        }
    }
    StartRoutine(enterBattleAsync());
}

Routine BattleController::enterBattleAsync() {
    GetWorld().Get<widgets::UiSystem>().Select(nullptr);
    SetState(PlayerNetworkState::Entering);
    if (_roomState == RoomState::PreWarm || _roomState == RoomState::PreWarmJoined) {
        co_await Seconds{kWarmUpEnterWait};
    }
    const RoomState awaited = _roomState == RoomState::PostRound || _roomState == RoomState::NoRoundsYet
                                  ? RoomState::PreWarm
                                  : RoomState::RoundActive;
    // A master that leaves before it has answered takes the request with it, and its successor, which may be this
    // client, never hears of it: whoever is master next is asked again.
    int askedMaster = MasterActor();
    const auto masterChanged = [this, &askedMaster] {
        const int master = MasterActor();
        return master != 0 && std::exchange(askedMaster, master) != master;
    };
    _networkView->Call("StartBattleAndEnterRpc", net::Target::Master);
    if (_state == PlayerNetworkState::Entered) co_return;
    // The room may pass through the new warm-up between two of our reads of it, straight into the next round.
    co_await Until{[this, awaited, &masterChanged] {
        if (_roomState == awaited || (awaited == RoomState::PreWarm && (_roomState == RoomState::PreWarmJoined ||
                                                                        _roomState == RoomState::RoundActive))) {
            return true;
        }
        if (masterChanged()) _networkView->Call("StartBattleAndEnterRpc", net::Target::Master);
        return false;
    }};
    _viewId = GetWorld().Get<net::RoomNetwork>().AllocateViewId();
    const auto& character = GameController::Instance().Character;
    const std::string skin = character->Inventory.EquippedSkinAsset();
    _networkView->Call("PlayerEnteredRPC", net::Target::All, _viewId, skin, character->Name);
    if (Config::IsDebug()) Log::Info("Entered");
    if (ModeInfo.Mode == BattleMode::Duel && Seams.DuelSetItems) Seams.DuelSetItems();
    // The same for the spawn that answers the entry: a new master spawns those that announce themselves again.
    askedMaster = MasterActor();
    co_await Until{[this, &masterChanged, &skin, &character] {
        if (_state != PlayerNetworkState::Entering) return true;
        if (masterChanged()) _networkView->Call("PlayerEnteredRPC", net::Target::All, _viewId, skin, character->Name);
        return false;
    }};
}

void BattleController::CountInRound(int actorId) {
    if (std::exchange(_isRoundOver, false)) _roundPlayers.clear();
    _roundPlayers.insert(actorId);
}

int BattleController::MasterActor() const {
    const net::Room* room = GetWorld().Get<net::RoomNetwork>().CurrentRoom();
    return room ? room->MasterActor() : 0;
}

void BattleController::PlayerEnteredRPC(int viewID, std::string skinAssetName, std::string userName,
                                        const net::MemberPtr& sender) {
    // An avatar's view belongs to its owner; one that names another member's view is not taken.
    if (!sender || !net::NetworkView::IsViewOf(viewID, *sender)) {
        throw Error("PlayerEnteredRPC: view {} is not one of player {}", viewID, sender ? sender->ActorNumber : 0);
    }
    std::erase_if(_playerNetworkInfoList,
                  [&](const PlayerNetworkInfo& info) { return info.Player->ActorNumber == sender->ActorNumber; });
    _playerNetworkInfoList.push_back({sender, std::move(skinAssetName), std::move(userName), viewID});
    CountInRound(sender->ActorNumber);
    if (!IsMaster()) return;
    for (const PlayerNetworkInfo& info : _playerNetworkInfoList) {
        _networkView->Call("SpawnPlayerRPC", net::Target::All, info.ViewId, info.SkinAssetName, info.Name,
                           info.Player->ActorNumber);
    }
}

void BattleController::SpawnPlayerRPC(int viewID, std::string skinAssetName, const std::string&, int playerId,
                                      const net::MemberPtr& sender) {
    if (!IsFromMaster(sender, "SpawnPlayerRPC")) return;
    const net::Room* room = GetWorld().Get<net::RoomNetwork>().CurrentRoom();
    const net::MemberPtr owner = room ? room->FindMember(playerId) : nullptr;
    // The master spawns only those that have entered: one who entered before this client joined is in play too.
    if (owner && net::NetworkView::IsViewOf(viewID, *owner)) CountInRound(playerId);
    if (_avatarNodes.contains(playerId) || PlayerControllers.contains(playerId)) return;
    if (viewID != _viewId) {
        if (!owner || !net::NetworkView::IsViewOf(viewID, *owner)) {
            Log::Warning("SpawnPlayerRPC: no player {} with the view {}", playerId, viewID);
            return;
        }
        StartRoutine(spawnNetworkPlayer(viewID, std::move(skinAssetName), playerId));
    } else {
        if (!PlayerModel || playerId != PlayerModel->ActorId) return;
        PlayerModel->PrepareForRound(true);
        SpawnLocalPlayer(nullptr);
        if (_state != PlayerNetworkState::Entered) SetState(PlayerNetworkState::Entered);
    }
}

void BattleController::ReSpawnPlayerIfEnteredRPC(int viewID, const std::string&, const std::string&, int playerId,
                                                 const net::MemberPtr& sender) {
    if (!IsFromMaster(sender, "ReSpawnPlayerIfEnteredRPC")) return;
    if (_state == PlayerNetworkState::Entered && viewID == _viewId && PlayerModel && playerId == PlayerModel->ActorId) {
        PlayerModel->PrepareForRound(true);
        const Handle<Node> avatar = AvatarNodeGet(playerId);
        SpawnLocalPlayer(avatar.Get());
    }
    if (ModeInfo.Mode == BattleMode::Duel && Seams.DuelSetItems) Seams.DuelSetItems();
}

Handle<Node> BattleController::AvatarNodeGet(int actorId) const {
    if (const auto found = PlayerControllers.find(actorId); found != PlayerControllers.end() && found->second) {
        return Handle<Node>(found->second->GetNode());
    }
    const auto found = _avatarNodes.find(actorId);
    return found != _avatarNodes.end() ? found->second : Handle<Node>();
}

namespace {

/// The avatar's node: an instance of the template of that name, or a bare node with a view while the battle has
/// no avatar templates.
Node& MakeAvatarNode(World& world, const std::vector<TemplateRef>& templates, std::string_view name) {
    for (const TemplateRef& original : templates) {
        if (original && original->Name == name) return world.Instantiate(original);
    }
    Node& node = world.CreateNode(std::string(name));
    node.AddComponent<net::NetworkView>();
    return node;
}

}  // namespace

void BattleController::SpawnLocalPlayer(Node* player) {
    SpawnedTime = GetWorld().GetClock().Time();
    Node& node = player ? *player : MakeAvatarNode(GetWorld(), CharTemplates, kLocalAvatar);
    const Handle<Node> spawn = _SpawnpointGet();
    if (player) {
        if (const Handle<render::Camera> camera = render::Camera::Main()) camera->GetNode().SetLocalRotation({});
    }
    if (spawn) {
        node.SetPosition(spawn->Position());
        node.SetLocalRotation(spawn->LocalRotation());
    }
    _avatarNodes[PlayerModel->ActorId] = Handle<Node>(node);
    if (!_realtimeClient || !_realtimeClient->Joined) throw Error("The local avatar spawns outside the room");
    if (Seams.InitLocalAvatar) Seams.InitLocalAvatar(node, PlayerModel);
    if (Seams.UpdateWeaponButtons) Seams.UpdateWeaponButtons();
    CreateObjectiveMarkers();
    if (const Handle<net::NetworkView> view = node.GetComponent<net::NetworkView>();
        view && view->ViewId() != _viewId) {
        view->SetViewId(_viewId);
    }
}

Routine BattleController::spawnNetworkPlayer(int viewID, std::string skinAssetName, int playerId) {
    Node& node = MakeAvatarNode(GetWorld(), CharTemplates, kPuppet);
    _avatarNodes[playerId] = Handle<Node>(node);
    if (const Handle<net::NetworkView> view = node.GetComponent<net::NetworkView>()) view->SetViewId(viewID);
    if (Seams.InitPuppet) {
        const RoutineHandle ready = Seams.InitPuppet(node, playerId);
        co_await Until{[ready] { return ready.IsDone(); }};
    }
    if (ModeInfo.IsTeamMode()) {
        const Handle<CharacterOutliner> outliner = node.GetComponentInChildren<CharacterOutliner>(Include::Inactive);
        const Handle<NetworkPlayerController> puppet =
            node.GetComponentInChildren<NetworkPlayerController>(Include::Inactive);
        const std::shared_ptr<BattlePlayerModel> record = puppet ? puppet->Model() : nullptr;
        if (outliner && record && PlayerModel && record->TeamId == PlayerModel->TeamId) {
            const RoutineHandle outlined = outliner->StartRoutine(outliner->OutlineFriend());
            co_await Until{[outlined] { return outlined.IsDone(); }};
        } else if (outliner) {
            outliner->OutlineEnemy();
        }
    }
    (void)skinAssetName;
}

Handle<Node> BattleController::_SpawnpointGet() const {
    const bool isOther = ModeInfo.IsTeamMode() && PlayerModel && PlayerModel->TeamId == 2;
    const auto& points = isOther ? _spawnPointsOther : _spawnPoints;
    return points.empty() ? Handle<Node>() : MyExtensions::Random(points);
}

void BattleController::MovePlayerOnRespawn(Node& player) {
    if (const Handle<Node> spawn = _SpawnpointGet()) {
        player.SetPosition(spawn->Position());
        player.SetLocalRotation(spawn->LocalRotation());
    }
}

void BattleController::OnMemberLeft(const net::MemberPtr& member) {
    const int actor = member->ActorNumber;
    if (const Handle<Node> avatar = AvatarNodeGet(actor)) avatar->Destroy();
    _avatarNodes.erase(actor);
    PlayerControllers.erase(actor);
    std::erase_if(_playerNetworkInfoList,
                  [&](const PlayerNetworkInfo& info) { return info.Player->ActorNumber == actor; });
    MyExtensions::Delay(*this, static_cast<float>(kLeaveDelay), [this, actor] {
        try {
            const BattlePlayerModelPtr record = PlayerModelGet(actor);
            PlayerModels.erase(actor);
            // The team keeps what a player had in this round; one who sat it out brings nothing of the last.
            if (record && IsInRound(actor)) {
                Teams.RemovePlayer(*record);
                if (IsMaster()) SetTeamProp(Teams);
            }
            _roundPlayers.erase(actor);
        } catch (const std::exception& error) {
            throw Error("OnPlayerLeftRoom: {} (player {} left, the local player is {})", error.what(), actor,
                        PlayerModel ? PlayerModel->ActorId : 0);
        }
    });
    // The longest-standing member, the lowest number, is master. Only one that has just become master carries on a
    // round that its predecessor was starting or ending: a master that was one already does so itself.
    if (!IsMaster() || actor > MasterActor()) return;
    if (_roomState == RoomState::StartingRound) {
        StartRoutine(carryOnRoundStart());
    } else if (_state >= PlayerNetworkState::RoundEndWaiting && _state <= PlayerNetworkState::WaitingForReward &&
               (_roomState == RoomState::RoundActive || _roomState == RoomState::PostRound) && !_isClosingRound &&
               _closedRoundStart != _endedRoundStart) {
        // The round was ending and its close has not been heard of; whether its report left is unknown here, and the
        // backend takes one per round.
        StartRoutine(sendEndRoundAsync());
    } else {
        // Whatever the last master published stays, and "state" is the master's to write now.
        NetworkPropSet("state", static_cast<int>(_roomState));
    }
}

void BattleController::OnMemberPropertiesChanged(const net::MemberPtr& member) {
    MergeRecord(member);
}

void BattleController::MergeRecord(const net::MemberPtr& member) {
    if (member && !member->IsLocal) {
        if (auto received = BattleExtensions::BattlePlayerModelGet(member.get())) {
            auto& stored = PlayerModels[member->ActorNumber];
            if (!stored || BattlePlayerModel::IsNewer(received->UpdateIterator, stored->UpdateIterator)) {
                // Keep the team that the join announced until the owner's own record carries one.
                if (stored && received->TeamId == 0) received->TeamId = stored->TeamId;
                stored = std::move(received);
                if (PlayerModel) PlayerModels[PlayerModel->ActorId] = PlayerModel;
                RecheckTeam();
            }
        }
    }
    if (PlayerModel) PlayerModels[PlayerModel->ActorId] = PlayerModel;
}

void BattleController::RecheckTeam() {
    if (!PlayerModel || _state >= PlayerNetworkState::Entered) return;
    const int teamId = Teams.TeamIdRecheck(*PlayerModel);
    if (teamId == PlayerModel->TeamId) return;
    Log::Info("Player {} moves to team {}: another joined team {} at the same time", PlayerModel->ActorId, teamId,
              PlayerModel->TeamId);
    PlayerModel->TeamId = teamId;
    PublishOwnRecord();
}

void BattleController::PublishOwnRecord() {
    if (!PlayerModel) return;
    PlayerModel->UpdateIteration();
    if (const net::MemberPtr local = LocalPlayer()) BattleExtensions::BattlePlayerModelSet(*local, *PlayerModel);
}

}  // namespace tarnwick

namespace tarnwick {

Routine BattleController::carryOnRoundStart() {
    co_await battleStartOperation();
    SetRoomStart(GetWorld().Get<net::RoomNetwork>().Time());
    SetRoomState(RoomState::RoundActive);
    Teams.Reset();
    SetTeamProp(Teams);
}

}  // namespace tarnwick
