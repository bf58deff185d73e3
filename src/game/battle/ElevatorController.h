#pragma once

#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/room/NetworkView.h"
#include "engine/scene/Component.h"

namespace tarnwick {

class BasePlayerController;
class ElevatorCageController;
class ElevatorFloorController;

/// A lift between the floors of a map: a cage, and a call point on each floor (the active ElevatorFloorController
/// objects among its descendants, each standing where the cage stops). Whoever touches the cage sends it to the
/// floor farthest from it in height; whoever touches a call point calls it there. The client that moves it takes the
/// cage's view, so that its position streams to everybody, and tells all when the ride begins and ends; a touch
/// during a ride is ignored.
class ElevatorController : public Component {
public:
    Handle<ElevatorCageController> Cage;
    /// Metres per second.
    float Speed = 0.3f;

    std::vector<Handle<ElevatorFloorController>> Floors() const;
    /// The floor whose height differs most from the cage's; on equal differences the first. Empty without floors.
    Handle<ElevatorFloorController> FarthestFloor() const;

    void OnCageTriggered(BasePlayerController& avatar);
    void OnFloorTriggered(BasePlayerController& avatar, ElevatorFloorController& floor);

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
};

/// The moving part of an elevator. Its node carries the cage's floor and a trigger above it, a transferable fixed
/// view and a TransformView.
///
/// One client drives a ride: whoever holds the cage's view. A client whose own avatar touches an idle cage or a call
/// point takes the view and announces the ride; of two who do so at once, the one whose claim the room service
/// passes on last holds the view, and the other stops driving and follows its stream. A puppet's touch is left to
/// its own client. The holder streams where the cage is and where its ride goes, so that a client that joins during
/// a ride knows it, and the master, who holds the view once its driver has left, drives the ride to its end.
class ElevatorCageController : public Component, public net::Streamed, public physics::ContactListener {
public:
    /// Height differences below this count as none.
    static constexpr float kSameHeight = 0.001f;

    Handle<ElevatorController> Elevator;
    /// Played on the cage's own audio source, as a ride begins and as it ends.
    audio::ClipRef StartClip, StopClip;
    /// Loops while the cage moves. It sits on a node of its own, so that stopping it leaves the other sounds alone.
    Handle<audio::AudioSource> Hum;
    /// Of the effects volume: a steady drone sounds as loud as the short effects at a fraction of their level.
    float HumVolume = 0.4f;
    /// Metres over which the sounds fade out.
    float SoundDistance = 20;

    bool IsInMotion() const { return _inMotion; }
    /// How many rides this client has driven to their end.
    int RidesDriven() const { return _ridesDriven; }
    /// Starts a ride to the target unless one is under way. Nothing moves when the target is at the cage's height.
    void Move(Vector3 target, float speed);

    /// To all, from whoever holds the cage.
    void SetInMotionRPC(bool inMotion, const net::MemberPtr& sender);

    void Serialize(net::Stream& stream) override;
    void OnTriggerEnter(physics::Collider& other) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnUpdate() override;

private:
    void SetMotion(bool inMotion);
    void EndRide();
    void sound(const audio::ClipRef& clip) const;

    Handle<net::NetworkView> _networkView;
    bool _inMotion = false;
    /// Where the ride under way goes; unknown to a client that has heard of the ride but had no state since.
    std::optional<Vector3> _target;
    /// Metres per second.
    float _speed = 0;
    /// Whether a ride's start or end has been announced since this client joined.
    bool _hasHeardCall = false;
    int _ridesDriven = 0;
};

/// A call point of an elevator, on the node where the cage stops at that floor; its trigger lies at the door.
class ElevatorFloorController : public Component, public physics::ContactListener {
public:
    Handle<ElevatorController> Elevator;

    void OnTriggerEnter(physics::Collider& other) override;
};

}  // namespace tarnwick
