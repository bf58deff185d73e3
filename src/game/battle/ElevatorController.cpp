#include "game/battle/ElevatorController.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"
#include "game/avatar/BasePlayerController.h"
#include "game/core/AudioManager.h"
#include "game/core/MyExtensions.h"

namespace tarnwick {

TARNWICK_COMPONENT(ElevatorController);
TARNWICK_COMPONENT(ElevatorCageController);
TARNWICK_COMPONENT(ElevatorFloorController);
// The driver takes the cage's view before it speaks, so only the view's holder is heard.
TARNWICK_REMOTE_CALL(ElevatorCageController, SetInMotionRPC, Owner);

namespace {

/// The avatar, local or a puppet, whose own node carries the collider. Only this client's own avatar calls the cage:
/// a puppet's touch is its own client's to report, or every client that sees it would drive the ride.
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
    fields("Hum", Hum);
    fields("HumVolume", HumVolume);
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
    _target = target;
    _speed = speed;
}

void ElevatorCageController::SetInMotionRPC(bool inMotion, const net::MemberPtr& /*sender*/) {
    _hasHeardCall = true;
    // A ride that begins here goes where its driver's state says. One that this client began too, at the same
    // moment, keeps its goal: whoever holds the cage in the end drives it there.
    if (inMotion && !_inMotion) _target.reset();
    SetMotion(inMotion);
}

void ElevatorCageController::SetMotion(bool inMotion) {
    if (inMotion == _inMotion) return;
    _inMotion = inMotion;
    // Everybody hears the ride begin, go on and end, wherever the cage is seen.
    sound(inMotion ? StartClip : StopClip);
    if (!Hum) return;
    if (inMotion && AudioManager::SfxEnabled()) {
        MyExtensions::SetAudioSource(Hum, SoundDistance, true)->Volume = HumVolume * AudioManager::Volume();
        Hum->Play();
    } else {
        Hum->Stop();
    }
}

void ElevatorCageController::EndRide() {
    ++_ridesDriven;
    _networkView->Call("SetInMotionRPC", net::Target::All, false);
}

void ElevatorCageController::OnUpdate() {
    if (!_inMotion || !_networkView->IsMine()) return;
    // A ride whose goal never reached this client, which holds the cage now that its driver has left, ends where the
    // cage stands; the cage may be called again.
    if (!_target || _speed <= 0) return EndRide();
    const Vector3 next = MoveTowards(GetNode().Position(), *_target, _speed * GetWorld().GetClock().DeltaTime());
    GetNode().SetPosition(next);
    if (next == *_target) EndRide();
}

void ElevatorCageController::Serialize(net::Stream& stream) {
    bool inMotion = _inMotion;
    Vector3 target = _target.value_or(GetNode().Position());
    float speed = _speed;
    stream(inMotion, target, speed);
    if (stream.IsWriting()) return;
    if (inMotion) {
        _target = target;
        _speed = speed;
    }
    // The calls reach every member reliably and in order, where a state may come after a later call. Until this
    // client has heard one, it learns from the stream whether the cage moves.
    if (!_hasHeardCall) SetMotion(inMotion);
}

void ElevatorCageController::OnTriggerEnter(physics::Collider& other) {
    BasePlayerController* avatar = AvatarOf(other);
    if (avatar && avatar->IsMain() && Elevator) Elevator->OnCageTriggered(*avatar);
}

void ElevatorFloorController::OnTriggerEnter(physics::Collider& other) {
    BasePlayerController* avatar = AvatarOf(other);
    if (avatar && avatar->IsMain() && Elevator) Elevator->OnFloorTriggered(*avatar, *this);
}

}  // namespace tarnwick
