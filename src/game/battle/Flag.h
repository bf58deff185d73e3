#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider.h"
#include "engine/room/NetworkView.h"
#include "engine/scene/Component.h"

namespace tarnwick {

namespace physics {
class RigidBody;
}
class BasePlayerController;
class FlagPedestalController;
class FlagUIController;

/// On its pedestal, carried, or lying in the map.
TARNWICK_ENUM(FlagState, Base, Player, Dropped);

/// One call of the battle object's SendFlagEvent.
struct FlagEvent {
    int ActorId = 0;
    bool Capture = false, Defend = false, Assist = false;
    bool operator==(const FlagEvent&) const = default;
};

/// A team's flag. An enemy of its team takes it by touching it and scores by bringing it to the own pedestal; a
/// carrier who dies drops it, and a teammate of the flag's team returns a dropped flag by touching it.
///
/// The master applies every change and streams the flag to the others. A client reports only its own avatar's
/// contacts, and asks the master, which checks the request against its own state: the master accepts one take
/// while nobody carries the flag, and one capture per carry.
class FlagController : public Component, public net::Streamed, public physics::ContactListener {
public:
    /// Seconds between two repeats of the same request while the contact lasts and the state has not come back.
    static constexpr double kRequestInterval = 0.5;

    int TeamId = 0;
    Handle<FlagPedestalController> Pedestal;
    FlagState State = FlagState::Base;
    /// The carrier's actor number; 0 while nobody carries it.
    int AttachedToPlayerId = 0;
    /// Who earned a flag assist during the current carry, each once.
    std::vector<int> AssistedActorIds;

    // Authored.
    Handle<Node> RedFlag, BlueFlag;
    /// Where the marker points.
    Handle<Node> UIHolder;
    /// Solid only while the flag lies in the map.
    Handle<physics::Collider> Collider;
    Handle<physics::RigidBody> Body;
    audio::ClipRef TakeClip, DropClip, ReturnClip, CaptureClip;

    Handle<FlagUIController> UIController;

    /// Requests to the master.
    void AttachToPlayer(const BasePlayerController& avatar);
    void Drop();
    void ReturnToBase();
    /// Runs the return here alone; for the map's reset.
    void ResetFlag();

    /// The master's handlers. A take counts from the taker alone, a teammate's return and a capture from the
    /// player who touched; the drop and the plain return come from the master.
    void AttachToPlayerRPC(int actorId, const net::MemberPtr& sender);
    void DropRPC(const net::MemberPtr& sender);
    void ReturnToBaseRPC(const net::MemberPtr& sender);
    void ReturnByTeammateRPC(const net::MemberPtr& sender);
    void CaptureRPC(int pedestalTeamId, const net::MemberPtr& sender);

    /// The state changes themselves. Attach is refused (false) while the flag is carried.
    bool ApplyAttach(int actorId);
    void ApplyDrop();
    void ApplyReturn();
    /// What a capture by `carrier` earns, in the order sent: the carrier's capture, with an assist when the carrier
    /// is in the assist list, then an assist for each other player of the list.
    std::vector<FlagEvent> CaptureEvents(int carrier) const;
    void AddAssist(int actorId);

    /// Asks for a capture at a pedestal of `pedestalTeamId`, at most once per request interval.
    void RequestCapture(int pedestalTeamId);

    void Serialize(net::Stream& stream) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerStay(physics::Collider& other) override;

private:
    /// False while the same request went out less than the interval ago.
    bool MayRequest();
    void CallMaster(std::string_view name, const std::vector<net::Value>& arguments = {});
    void FollowCarrier(const Node& carrier);
    void PlayChange();

    Handle<net::NetworkView> _view;
    double _lastRequest = -100;
    FlagState _heardState = FlagState::Base;
};

}  // namespace tarnwick
