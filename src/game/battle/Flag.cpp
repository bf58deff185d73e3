/*
 * Keeps a flag's state, at its base, carried or dropped, with the master deciding each change.
 * Clients ask through CallMaster; the RPC handlers check the request on the master and then call
 * ApplyAttach, ApplyDrop or ApplyReturn, which alter the state. Serialize carries the result to
 * the other clients, and OnUpdate turns it into looks, sounds and the flag's place. A carried flag
 * is placed by each client from its own copy of the carrier, not from the stream.
 */
#include "game/battle/Flag.h"

#include "engine/base/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/FieldTable.h"
#include "game/avatar/BasePlayerController.h"
#include "game/battle/BattleController.h"
#include "game/battle/FlagPedestal.h"
#include "game/core/AudioManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(FlagController);
// Anyone may send these calls, so each handler checks for itself that it runs on the master and
// that the sender is entitled to the change.
TARNWICK_REMOTE_CALL(FlagController, AttachToPlayerRPC, Anyone);
TARNWICK_REMOTE_CALL(FlagController, DropRPC, Anyone);
TARNWICK_REMOTE_CALL(FlagController, ReturnToBaseRPC, Anyone);
TARNWICK_REMOTE_CALL(FlagController, ReturnByTeammateRPC, Anyone);
TARNWICK_REMOTE_CALL(FlagController, CaptureRPC, Anyone);

namespace {

// Also tells the handlers that a battle exists, so they may use Instance once this has returned
// true.
bool IsMasterHere() {
    return BattleController::Instance && BattleController::Instance->IsMaster();
}

}  // namespace

void FlagController::Describe(FieldTable& fields) {
    fields("RedFlag", RedFlag);
    fields("BlueFlag", BlueFlag);
    fields("UIHolder", UIHolder);
    fields("Collider", Collider);
    fields("Body", Body);
    fields("TakeClip", TakeClip);
    fields("DropClip", DropClip);
    fields("ReturnClip", ReturnClip);
    fields("CaptureClip", CaptureClip);
}

void FlagController::OnCreate() {
    _view = GetNode().GetComponent<net::NetworkView>();
}

// Requests.

bool FlagController::MayRequest() {
    const double now = GetWorld().GetClock().Time();
    // Contact repeats the request for as long as it lasts. A refused try leaves the time stamp
    // alone; otherwise steady contact would push the next request back forever. Taking, returning
    // and capturing share this one limit.
    if (now - _lastRequest < kRequestInterval) return false;
    _lastRequest = now;
    return true;
}

void FlagController::CallMaster(std::string_view name, const std::vector<net::Value>& arguments) {
    // Without a network view the request is silently dropped.
    if (_view) _view->CallWith(name, net::Target::Master, arguments);
}

void FlagController::AttachToPlayer(const BasePlayerController& avatar) {
    const auto record = avatar.Model();
    if (record) CallMaster("AttachToPlayerRPC", {record->ActorId});
}

// Meant for the master's own use: DropRPC turns down a call that comes from another member.
void FlagController::Drop() {
    CallMaster("DropRPC");
}

void FlagController::ReturnToBase() {
    CallMaster("ReturnToBaseRPC");
}

void FlagController::RequestCapture(int pedestalTeamId) {
    if (MayRequest()) CallMaster("CaptureRPC", {pedestalTeamId});
}

// Changes the local state directly, with no call to the master.
void FlagController::ResetFlag() {
    ApplyReturn();
}

// The master's handlers.

void FlagController::AttachToPlayerRPC(int actorId, const net::MemberPtr& sender) {
    if (!IsMasterHere()) return;
    // Only the taker asks for itself, and only an enemy of the flag's team who is alive may take it.
    if (!sender || sender->ActorNumber != actorId) {
        Log::Warning("AttachToPlayerRPC for {} from {} is dropped", actorId, sender ? sender->ActorNumber : 0);
        return;
    }
    const auto record = BattleController::PlayerModelGet(actorId);
    if (!record || record->IsDead() || record->TeamId == TeamId) return;
    // The first call to arrive wins: ApplyAttach refuses a flag that already has a carrier.
    ApplyAttach(actorId);
}

void FlagController::DropRPC(const net::MemberPtr& sender) {
    if (IsMasterHere() && BattleController::Instance->IsFromMaster(sender, "DropRPC")) ApplyDrop();
}

void FlagController::ReturnToBaseRPC(const net::MemberPtr& sender) {
    if (IsMasterHere() && BattleController::Instance->IsFromMaster(sender, "ReturnToBaseRPC")) ApplyReturn();
}

void FlagController::ReturnByTeammateRPC(const net::MemberPtr& sender) {
    // Of two teammates who touch the flag together, the second finds it at its base and earns no
    // event.
    if (!IsMasterHere() || !sender || State != FlagState::Dropped) return;
    const auto record = BattleController::PlayerModelGet(sender->ActorNumber);
    if (!record || record->IsDead() || record->TeamId != TeamId) return;
    ApplyReturn();
    BattleController::Instance->SendFlagEvent(sender->ActorNumber, false, true, false);
}

void FlagController::CaptureRPC(int pedestalTeamId, const net::MemberPtr& sender) {
    if (!IsMasterHere() || !sender) return;
    // The carrier's own report, for a pedestal of another team than the flag's; a second report of the same carry
    // finds the flag home already.
    if (State != FlagState::Player || AttachedToPlayerId != sender->ActorNumber || pedestalTeamId == TeamId) return;
    const auto record = BattleController::PlayerModelGet(sender->ActorNumber);
    // The carrier must belong to the pedestal's team, whatever team number the call names.
    if (!record || record->TeamId != pedestalTeamId) return;
    BattleController& battle = *BattleController::Instance;
    // Must be gathered before ApplyReturn, which empties the assists. The carrier's entry comes
    // first, so front() always exists.
    const std::vector<FlagEvent> events = CaptureEvents(sender->ActorNumber);
    battle.SendFlagEvent(events.front().ActorId, events.front().Capture, events.front().Defend, events.front().Assist);
    battle.SendFlagCaptureEvent(pedestalTeamId);
    for (size_t i = 1; i < events.size(); ++i) {
        battle.SendFlagEvent(events[i].ActorId, events[i].Capture, events[i].Defend, events[i].Assist);
    }
    ApplyReturn();
}

// The state itself.

bool FlagController::ApplyAttach(int actorId) {
    if (State == FlagState::Player || AttachedToPlayerId != 0) return false;
    AttachedToPlayerId = actorId;
    State = FlagState::Player;
    return true;
}

// The assists are kept, so they still count if the flag is taken up again and captured.
void FlagController::ApplyDrop() {
    AttachedToPlayerId = 0;
    State = FlagState::Dropped;
}

void FlagController::ApplyReturn() {
    AttachedToPlayerId = 0;
    State = FlagState::Base;
    AssistedActorIds.clear();
    // Without a pedestal or its holder the flag goes to Base in state but stays where it lies.
    if (Pedestal && Pedestal->FlagHolder) {
        GetNode().SetPosition(Pedestal->FlagHolder->Position());
        GetNode().SetRotation(Pedestal->FlagHolder->Rotation());
    }
    // Ends any motion left from the fall, which could otherwise carry the flag off its pedestal.
    if (Body) Body->Velocity = Body->AngularVelocity = Vector3{0};
}

// The carrier gets one event that joins capture and assist. Carrier 3 with assists 3 and 5 gives a
// capture with assist for 3, then a plain assist for 5.
std::vector<FlagEvent> FlagController::CaptureEvents(int carrier) const {
    std::vector<FlagEvent> events{{carrier, true, false, std::ranges::count(AssistedActorIds, carrier) > 0}};
    for (const int actor : AssistedActorIds) {
        if (actor != carrier) events.push_back({actor, false, false, true});
    }
    return events;
}

void FlagController::AddAssist(int actorId) {
    if (!std::ranges::count(AssistedActorIds, actorId)) AssistedActorIds.push_back(actorId);
}

// Every frame, on every client.

void FlagController::FollowCarrier(const Node& carrier) {
    const Handle<BasePlayerController> avatar = carrier.GetComponent<BasePlayerController>();
    // An avatar without a FlagHolder carries the flag at its own node.
    const Node& holder = avatar && avatar->FlagHolder ? *avatar->FlagHolder : carrier;
    GetNode().SetPosition(holder.Position());
    GetNode().SetRotation(holder.Rotation());
}

void FlagController::PlayChange() {
    // Works on the difference to the last state heard, so a change is heard once, whether it was
    // made here or came by the stream.
    if (State == _heardState) return;
    const FlagState before = std::exchange(_heardState, State);
    switch (State) {
        case FlagState::Player: AudioManager::Play(TakeClip); break;
        case FlagState::Dropped: AudioManager::Play(DropClip); break;
        // Going home straight from a carrier sounds as a capture, from the ground as a return.
        case FlagState::Base: AudioManager::Play(before == FlagState::Player ? CaptureClip : ReturnClip); break;
    }
}

void FlagController::OnUpdate() {
    const Handle<BattleController>& battle = BattleController::Instance;
    if (!battle || !battle->PlayerModel) return;
    const bool isOurs = TeamId == battle->PlayerModel->TeamId;
    if (BlueFlag) BlueFlag->SetActive(isOurs);
    if (RedFlag) RedFlag->SetActive(!isOurs);
    // Until the local avatar exists nothing is heard or moved; _heardState waits as well.
    if (!battle->PlayerController) return;
    PlayChange();

    const bool isLying = State == FlagState::Dropped;
    // Physics moves the flag only while it lies dropped; otherwise the body would work against the
    // positions set here.
    if (Body) Body->IsKinematic = !isLying;
    if (Collider) Collider->SetEnabled(isLying);
    if (AttachedToPlayerId == 0) {
        GetNode().SetLocalScale(Vector3{1});
        return;
    }
    const Handle<Node> carrier = battle->AvatarNodeGet(AttachedToPlayerId);
    // Checked before the carrier's death, so a flag taken out of the play box goes home instead of
    // being dropped out there.
    if (carrier && !battle->IsInPlayBox(carrier->Position())) {
        if (battle->IsMaster()) ReturnToBase();
        return;
    }
    const auto record = BattleController::PlayerModelGet(AttachedToPlayerId);
    // Covers a carrier who has died and one whose avatar or record is gone. The other clients
    // leave the flag in place until the master's decision reaches them.
    if (!carrier || !record || record->IsDead()) {
        if (battle->IsMaster()) Drop();
        return;
    }
    FollowCarrier(*carrier);
}

void FlagController::OnTriggerStay(physics::Collider& other) {
    const Handle<BattleController>& battle = BattleController::Instance;
    const Handle<BasePlayerController> avatar = other.GetNode().GetComponent<BasePlayerController>();
    // A client speaks for its own avatar alone: the master checks that the one who asks is the one who touched.
    if (!battle || !avatar || !avatar->IsMain()) return;
    const auto record = avatar->Model();
    if (!record || record->IsDead() || battle->State() != PlayerNetworkState::Entered) return;
    // An enemy may take the flag from its base or from the ground; its own team can only send a
    // dropped one home.
    if (record->TeamId != TeamId && State != FlagState::Player) {
        if (MayRequest()) AttachToPlayer(*avatar);
    } else if (record->TeamId == TeamId && State == FlagState::Dropped) {
        if (MayRequest()) CallMaster("ReturnByTeammateRPC");
    }
}

void FlagController::Serialize(net::Stream& stream) {
    int attached = AttachedToPlayerId;
    FlagState state = State;
    Vector3 position = GetNode().Position(), angles = GetNode().LocalEulerAngles();
    stream(attached, state, position, angles);
    if (stream.IsWriting()) return;
    // Home again: the master emptied the assists with its return.
    if (state == FlagState::Base && State != FlagState::Base) AssistedActorIds.clear();
    AttachedToPlayerId = attached;
    State = state;
    // While the flag is carried, FollowCarrier sets its place, and the streamed one would pull it
    // back to an older position.
    if (attached == 0) {
        GetNode().SetPosition(position);
        GetNode().SetLocalEulerAngles(angles);
    }
}

}  // namespace tarnwick
