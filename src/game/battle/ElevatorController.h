#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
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
class ElevatorCageController : public Component, public physics::ContactListener {
public:
    /// Height differences below this count as none.
    static constexpr float kSameHeight = 0.001f;

    Handle<ElevatorController> Elevator;
    /// Played on the cage's own audio source, as a ride begins and as it ends.
    audio::ClipRef StartClip, StopClip;
    /// Metres over which the sounds fade out.
    float SoundDistance = 20;

    bool IsInMotion() const { return _inMotion; }
    /// Starts a ride to the target unless one is under way. Nothing moves when the target is at the cage's height.
    void Move(Vector3 target, float speed);

    /// To all, from whoever moves the cage.
    void SetInMotionRPC(bool inMotion, const net::MemberPtr& sender);

    void OnTriggerEnter(physics::Collider& other) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnUpdate() override;

private:
    Routine ride(Vector3 target, float seconds);
    void sound(const audio::ClipRef& clip) const;

    Handle<net::NetworkView> _networkView;
    bool _inMotion = false;
    /// Who said that the cage moves; 0 when nobody does.
    int _moverActor = 0;
};

/// A call point of an elevator, on the node where the cage stops at that floor; its trigger lies at the door.
class ElevatorFloorController : public Component, public physics::ContactListener {
public:
    Handle<ElevatorController> Elevator;

    void OnTriggerEnter(physics::Collider& other) override;
};

}  // namespace tarnwick
