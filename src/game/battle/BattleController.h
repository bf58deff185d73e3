#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "engine/base/Error.h"
#include "engine/net/Room.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/backend/BattleModes.h"
#include "game/backend/BattleRecords.h"
#include "game/battle/BattleEnums.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/BattleTeamsModel.h"

namespace tarnwick {

namespace net {
class NetworkView;
}
namespace widgets {
class CanvasGroup;
}
struct InventoryItem;
class BasePlayerController;
class FlagController;
class FlagPedestalController;
class PlayerController;
class PickupController;
class PointController;
class RealtimeClient;

/// A player that announced its entering: who, in which skin, under which name, with which avatar view.
struct PlayerNetworkInfo {
    net::MemberPtr Player;
    std::string SkinAssetName;
    std::string Name;
    int ViewId = 0;
};

/// What the battle object tells the battle screen, and asks of the avatars. The screens and the avatars set these
/// when they load; each one that is not set does nothing, so the round runs without either.
struct BattleSeams {
    std::function<void(RoomState, PlayerNetworkState)> UpdateState;
    std::function<void()> ShowScreen;
    std::function<void(const BattleResult&)> ShowResult;
    std::function<void(const std::string&, bool, const std::string&, bool, WeaponType, bool)> ShowKillEvent;
    std::function<void(const std::vector<BattleActions>&)> ShowBattleActions;
    /// The local player was hurt: the screen flashes.
    std::function<void(bool headshot)> ShowHit;
    std::function<void()> UpdateWeaponButtons;
    std::function<void()> DuelSetItems;
    /// The scoreboard peek: held up or let go.
    std::function<void(bool isHeld)> Peek;
    std::function<void()> OnExitBattle;
    /// Readies the local avatar on its new node: init with the record and load its weapon.
    std::function<void(Node&, const BattlePlayerModelPtr&)> InitLocalAvatar;
    /// Readies a puppet on its new node and hangs its name plate (NetworkUITemplate under NetworkUIHolder); the
    /// result ends when it is ready.
    std::function<RoutineHandle(Node&, int actorId)> InitPuppet;
    /// The local avatar's actions that the battle object's input asks for.
    std::function<void()> Shoot, Reload, ThrowGrenade, UseMedkit;
    std::function<void(ItemSlot)> LoadWeaponInSlot;
    /// The HUD's layer for the markers of capture points and flags; its child "anchor" is the fixed place of the
    /// marker of the objective that the local player stands on or carries.
    std::function<Handle<Node>()> ObjectiveMarkers;
};

/// The battle object, one per battle scene, reached through Instance.
///
/// It keeps the local player's state and record, every player's record by actor number, the teams and the map's
/// spawn points, and speaks to the room through the remote calls on its view (id 1). The master client alone writes
/// the room properties; every client writes only its own record. Its topics have a file each: BattleController
/// (set-up), _Round (round state and the master's start), _Spawn (joining, entering, spawning, leaving), _Report
/// (round end, report and reward), _Services (the per-frame update and the relays), _Points (capture points) and
/// _Flags (flags and their pedestals).
class BattleController : public Component {
public:
    static constexpr double RespawnDelay = 15;
    static constexpr double RespawnButtonDelay = 5;
    static constexpr double AutoEnterDelay = 40;
    /// Seconds between two passes of the state poll, and of the waits for the teams.
    static constexpr double kPollInterval = 0.5;
    /// Seconds that a non-master waits for "EndRoundRpc" before it ends the round itself.
    static constexpr double kEndRoundWait = 5;
    /// Seconds that an entering player waits during a warm-up before it asks.
    static constexpr double kWarmUpEnterWait = 3;
    /// Seconds after a member left before its record goes.
    static constexpr double kLeaveDelay = 1;
    static constexpr int kViewId = 1;

    static inline Handle<BattleController> Instance;
    static inline tarnwick::MapInfo MapInfo;
    static inline BattleModeInfo ModeInfo;
    static inline std::string RoomId;
    static inline bool DisableSelfDamage = false;
    static inline BattleSeams Seams;

    // Authored on the battle template.
    std::vector<TemplateRef> CharTemplates;
    std::vector<TemplateRef> EffectTemplates;
    Handle<Node> MobileMoveControls;
    std::vector<Handle<widgets::CanvasGroup>> ControlsToAlpha;
    std::vector<Handle<Node>> ControlsToScale;
    TemplateRef NetworkUITemplate;
    /// One for each kind of pickup at least, when the map has points of that kind.
    std::vector<TemplateRef> PickupTemplates;
    Handle<Node> NetworkUIHolder;
    TemplateRef PointTemplate, FlagPedestalTemplate, PointUITemplate, FlagUITemplate;
    float GrenadeDynamicFriction = 10, GrenadeStaticFriction = 0.6f, GrenadeForce = 15, GrenadeMove = 0.5f,
          GrenadeAngle = 20;

    // Filled at run time.
    TemplateRef GrenadeTemplate;
    std::vector<Handle<Node>> _spawnPoints, _spawnPointsOther;
    Handle<RealtimeClient> _realtimeClient;
    Handle<net::NetworkView> _networkView;
    int _viewId = 0;
    std::map<int, BattlePlayerModelPtr> PlayerModels;
    std::map<int, Handle<BasePlayerController>> PlayerControllers;
    int RoundLenght = 0;
    float TimeLeft = -1;
    Handle<tarnwick::PlayerController> PlayerController;
    bool DisableMouseGrab = false;
    std::vector<PlayerNetworkInfo> _playerNetworkInfoList;
    BattleTeamsModel Teams;
    BattlePlayerModelPtr PlayerModel;
    Handle<physics::BoxCollider> PlayBox;
    /// In the order of their view ids.
    std::vector<Handle<PickupController>> Pickups;
    double PrewarmTimerStart = 0;
    double SpawnedTime = 0;
    bool IsShooting = false, IsJumping = false, IsReloading = false, IsAiming = false;
    /// The map's capture points in CapturePoint, its two flags and their pedestals in CaptureFlag; empty otherwise.
    std::vector<Handle<PointController>> Points;
    std::vector<Handle<FlagPedestalController>> FlagPedestals;
    std::vector<Handle<FlagController>> Flags;
    /// Where the marker of the point that the local player stands on, or of the flag it carries, goes.
    Handle<Node> PointBlackUIPosition;

    PlayerNetworkState State() const { return _state; }
    void SetState(PlayerNetworkState value);
    RoomState GetRoomState() const { return _roomState; }
    void SetRoomState(RoomState value);

    // Room properties.
    template <class T>
    T NetworkPropGet(const std::string& key) const;
    void NetworkPropSet(const std::string& key, const net::Value& value);
    double RoomStart() const { return NetworkPropGet<double>("start"); }
    void SetRoomStart(double value) { NetworkPropSet("start", value); }
    double RoomEnd() const { return NetworkPropGet<double>("end"); }
    void SetRoomEnd(double value) { NetworkPropSet("end", value); }
    std::optional<BattleTeamsModel> TeamProp() const;
    void SetTeamProp(BattleTeamsModel& value);
    void SetRoomOpened(bool value);
    bool IsMaster() const;
    /// The actor number of the room's master; 0 outside a room.
    int MasterActor() const;
    /// The local member; null outside a room.
    net::MemberPtr LocalPlayer() const;
    /// Whether the sender of a call that only the master sends is the master; a call of anyone else is logged.
    bool IsFromMaster(const net::MemberPtr& sender, std::string_view call) const;
    /// Scales, fades and moves the touch controls as the player laid them out in the settings; the set-up's first
    /// step.
    void ApplyControlsLayout();

    // Remote calls. The last parameter is the sender.
    void PlayerJoinedRPC(int viewID, const std::string& skinAssetName, const std::string& userName, int teamId,
                         const net::MemberPtr& sender);
    void StartBattleAndEnterRpc(const net::MemberPtr& sender);
    void PlayerEnteredRPC(int viewID, std::string skinAssetName, std::string userName, const net::MemberPtr& sender);
    void SpawnPlayerRPC(int viewID, std::string skinAssetName, const std::string& userName, int playerId,
                        const net::MemberPtr& sender);
    void ReSpawnPlayerIfEnteredRPC(int viewID, const std::string& skinAssetName, const std::string& userName,
                                   int playerId, const net::MemberPtr& sender);
    void EndRoundRpc(const net::MemberPtr& sender);
    void debugEndRoundAll(const net::MemberPtr& sender);
    void debugEndRound(const net::MemberPtr& sender);
    void RegisterKillEventRPC(int sourceId, int targetId, WeaponType weaponType);
    void RegisterAssist();
    void RegisterPointEventRPC(bool reCapture, bool defend);
    void RegisterTeamPointPointsRPC(int teamId, int point);
    void RegisterFlagCaptureEventRPC(int teamId);
    void RegisterFlagEventRPC(bool capture, bool defend, bool assist);
    void RegisterFlagAssistEventRPC(int teamId, int actorId);

    // Entering and spawning.
    void EnterBattle();
    void SpawnLocalPlayer(Node* player);
    Handle<Node> _SpawnpointGet() const;
    void MovePlayerOnRespawn(Node& player);
    /// The node of a spawned avatar; empty when there is none.
    Handle<Node> AvatarNodeGet(int actorId) const;

    // Round end.
    void ExitBattle();
    void _debugRequestRoundEnd();

    // Services.
    /// The debug key's death: the local avatar dies with no killer and no weapon.
    void Test2();
    /// The local avatar that stands outside the play area dies by its own hand.
    void CheckPlayArea();
    void SetGrabControls(bool value);
    void ThrowGrenade();
    /// Spends one on the backend, and then one here whatever the reply.
    RoutineHandle SpendItem(std::shared_ptr<InventoryItem> item);
    /// Throws unless exactly one of EffectTemplates has the name. Bullets come from a pool.
    Node& CreateProjectile(const std::string& name);
    void DestroyProjectile(Node& projectile, const std::string& name);
    void SendKillEvent(int sourceId, int targetId, WeaponType weaponType);
    void SendAssists(const std::vector<int>& actorIds);
    void SendPointEvent(int actorId, bool reCapture, bool defend);
    void SendTeamPointPoints(int teamId, int point);
    void SendFlagCaptureEvent(int teamId);
    void SendFlagEvent(int actorId, bool capture, bool defend, bool assist);
    void SendFlagAssistsEvent(int teamId, int actorId);
    /// The flag assists that a death earns in capture-the-flag; nothing while the map has no flags.
    void SendFlagAssistsFor(const BattlePlayerModel& dead, const BattlePlayerModel& killer);
    void ResetMap();
    /// A marker on the HUD for each capture point and flag that has none; when the local avatar spawns.
    void CreateObjectiveMarkers();
    bool IsInPlayBox(Vector3 position) const;
    static BattlePlayerModelPtr PlayerModelGet(int actorId);
    static Handle<BasePlayerController> PlayerControllerGet(int actorId);
    /// Takes the avatar out of PlayerControllers, where it stands under the actor unless a newer one took its place.
    void ForgetAvatar(int actorId, const BasePlayerController& avatar);
    /// Whether a capture point reports the player as capturing; false while the map has none.
    static bool IsPlayerCapturing(int actorId);

    /// Whether the player is in play in this round: it has entered since the round before ended. From a round's end
    /// until the next entering, the players of the round that ended. Only these are counted, ranked and reported.
    bool IsInRound(int actorId) const { return _roundPlayers.contains(actorId); }
    /// Counts the player among those in play: at its entering, and at its spawn, which a client that joined the room
    /// later hears of in its place. The first of a round after one that ended begins the new round's players.
    void CountInRound(int actorId);

    /// The result that the last poll applied.
    std::optional<BattleResult> LastResult;

    /// A non-master's copy of the master's "state".
    void ReadRoomState();
    /// After its reward, a player joins a round that runs, but not the one that it has just ended: a copy of "state"
    /// may still say RoundActive for that one when the reward arrives.
    void JoinARunningRound();
    /// The round-end test of the frame; true when the rest of the frame is to be skipped.
    bool CheckRoundEnd();

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Routine setUp();
    Routine loadPlayerWeapons();
    Routine loadMap();
    void InitNetwork();
    Routine spendItem(std::shared_ptr<InventoryItem> item);
    void _UpdateBattleState();
    void CleanUp();
    Routine updateStates();
    Routine startBattleAndEnterAsync();
    Routine battleStartOperation();
    /// A new master's end of a round start that the old master began.
    Routine carryOnRoundStart();
    Routine enterBattleAsync();
    Routine spawnNetworkPlayer(int viewID, std::string skinAssetName, int playerId);
    void OnMemberLeft(const net::MemberPtr& member);
    void OnMemberPropertiesChanged(const net::MemberPtr& member);
    void MergeRecord(const net::MemberPtr& member);
    /// Moves the local player to the other team when a join at the same moment as another's put both on one team
    /// (`BattleTeamsModel::TeamIdRecheck`), until the player has entered; the record carries the new team at once.
    void RecheckTeam();
    /// Publishes the local record now, with a new change counter so that every copy takes it.
    void PublishOwnRecord();

    Routine sendEndRoundAsync();
    Routine endRoundWait();
    void EndRound();
    Routine endRound();
    Routine battleEndOperation();
    Routine battleFinishOperation();
    void UpdateTimeLeft();
    /// The map's objectives of the mode, on the interest points under `root`.
    void CreatePoints(Node& root);
    void CreateFlags(Node& root);

    /// Null outside a room.
    const net::Properties* CurrentRoomProperties() const;

    PlayerNetworkState _state = PlayerNetworkState::None;
    RoomState _roomState = RoomState::None;
    std::recursive_mutex _endRoundLock;
    /// Whether an end sequence (the master's close, or the wait, or the end routine) runs.
    bool _isEnding = false;
    bool _isClosingRound = false;
    /// The "start" of the last round that was closed for the room: by this client's own close as master, or by the
    /// master's "EndRoundRpc". A new master closes only a round that is still open.
    std::optional<double> _closedRoundStart;
    /// The "start" of the last round that this client ended.
    std::optional<double> _endedRoundStart;
    /// By actor number; see IsInRound.
    std::set<int> _roundPlayers;
    /// Whether the round of `_roundPlayers` has ended.
    bool _isRoundOver = false;
    std::map<int, Handle<Node>> _avatarNodes;
    /// Bullets that are back and may fly again.
    std::vector<Handle<Node>> _bulletPool;
};

template <class T>
T BattleController::NetworkPropGet(const std::string& key) const {
    const auto room = CurrentRoomProperties();
    if (!room) return T{};
    const auto found = room->find(key);
    if (found == room->end()) return T{};
    if constexpr (std::is_same_v<T, double>) {
        if (const auto* number = std::get_if<double>(&found->second)) return *number;
        if (const auto* number = std::get_if<int>(&found->second)) return *number;
        if (const auto* number = std::get_if<float>(&found->second)) return *number;
    } else {
        if (const auto* value = std::get_if<T>(&found->second)) return *value;
    }
    throw Error("The room property {} is not of the expected kind", key);
}

}  // namespace tarnwick
