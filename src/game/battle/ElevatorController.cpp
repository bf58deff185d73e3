#include "game/battle/ElevatorController.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/World.h"
#include "game/avatar/BasePlayerController.h"
#include "game/core/AudioManager.h"
#include "game/core/MyExtensions.h"

namespace tarnwick {

TARNWICK_COMPONENT(ElevatorController);
TARNWICK_COMPONENT(ElevatorCageController);
TARNWICK_COMPONENT(ElevatorFloorController);
// The rider takes the cage's view before it speaks, so only the view's owner is heard.
TARNWICK_REMOTE_CALL(ElevatorCageController, SetInMotionRPC, Owner);

namespace {

/// The avatar, local or a puppet, whose own node carries the collider.
BasePlayerController* AvatarOf(physics::Collider& collider) {
    return collider.GetNode().GetComponent<BasePlayerController>().Get();
}

}  // namespace

void ElevatorController::Describe(FieldTable& fields) {
    fields("Cage", Cage);
    fields("Speed", Speed);
}

void ElevatorController::OnCreate() {
    if (Cage) Cage->Elevator = Handle<ElevatorController>(*this);
    for (const Handle<ElevatorFloorController>& floor : Floors()) floor->Elevator = Handle<ElevatorController>(*this);
}

std::vector<Handle<ElevatorFloorController>> ElevatorController::Floors() const {
    std::vector<Handle<ElevatorFloorController>> floors;
    for (ElevatorFloorController* floor : GetNode().GetComponentsInChildren<ElevatorFloorController>()) {
        floors.emplace_back(*floor);
    }
    return floors;
}

Handle<ElevatorFloorController> ElevatorController::FarthestFloor() const {
    if (!Cage) return {};
    const float height = Cage->GetNode().Position().y;
    Handle<ElevatorFloorController> farthest;
    float most = -1;
    for (const Handle<ElevatorFloorController>& floor : Floors()) {
        const float difference = std::abs(floor->GetNode().Position().y - height);
        if (difference > most) {
            most = difference;
            farthest = floor;
        }
    }
    return farthest;
}

void ElevatorController::OnCageTriggered(BasePlayerController& /*avatar*/) {
    if (const Handle<ElevatorFloorController> target = FarthestFloor()) Cage->Move(target->GetNode().Position(), Speed);
}

void ElevatorController::OnFloorTriggered(BasePlayerController& /*avatar*/, ElevatorFloorController& floor) {
    if (Cage) Cage->Move(floor.GetNode().Position(), Speed);
}

void ElevatorCageController::Describe(FieldTable& fields) {
    fields("StartClip", StartClip);
    fields("StopClip", StopClip);
    fields("SoundDistance", SoundDistance);
}

void ElevatorCageController::sound(const audio::ClipRef& clip) const {
    const Handle<audio::AudioSource> source = GetNode().GetComponent<audio::AudioSource>();
    if (!clip || !source) return;
    AudioManager::Play([clip](GameAudioClips&) { return clip; },
                       MyExtensions::SetAudioSource(source, SoundDistance, true));
}

void ElevatorCageController::OnBind() {
    _networkView = GetNode().Require<net::NetworkView>();
}

void ElevatorCageController::Move(Vector3 target, float speed) {
    if (_inMotion || speed <= 0) return;
    net::RoomNetwork& network = GetWorld().Get<net::RoomNetwork>();
    if (network.CurrentRoom() && _networkView->ViewId() != 0) _networkView->RequestOwnership();
    const float rise = std::abs(GetNode().Position().y - target.y);
    if (rise < kSameHeight) return;
    _networkView->Call("SetInMotionRPC", net::Target::All, true);
    StartRoutine(ride(target, rise / speed));
}

Routine ElevatorCageController::ride(Vector3 target, float seconds) {
    co_await TweenPosition(GetNode(), target, seconds).SetEase(Ease::Linear);
    _networkView->Call("SetInMotionRPC", net::Target::All, false);
}

void ElevatorCageController::SetInMotionRPC(bool inMotion, const net::MemberPtr& sender) {
    // Everybody hears the ride begin and end, wherever the cage is seen.
    if (inMotion != _inMotion) sound(inMotion ? StartClip : StopClip);
    _inMotion = inMotion;
    _moverActor = inMotion && sender ? sender->ActorNumber : 0;
}

void ElevatorCageController::OnUpdate() {
    // A rider who left the room in the middle of a ride never says that it is over: the cage stays where the last
    // state put it, and may be called again.
    if (!_inMotion || _moverActor == 0) return;
    const net::Room* room = GetWorld().Get<net::RoomNetwork>().CurrentRoom();
    if (room && !room->FindMember(_moverActor)) SetInMotionRPC(false, nullptr);
}

void ElevatorCageController::OnTriggerEnter(physics::Collider& other) {
    BasePlayerController* avatar = AvatarOf(other);
    if (avatar && Elevator) Elevator->OnCageTriggered(*avatar);
}

void ElevatorFloorController::OnTriggerEnter(physics::Collider& other) {
    BasePlayerController* avatar = AvatarOf(other);
    if (avatar && Elevator) Elevator->OnFloorTriggered(*avatar, *this);
}

}  // namespace tarnwick
