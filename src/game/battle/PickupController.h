#pragma once

#include <optional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/room/NetworkView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/avatar/AvatarEnums.h"

namespace tarnwick {

namespace audio {
class AudioSource;
}
struct MapInfoInterestPoints;

/// A medkit, an ammunition box or an armour plate that hovers over its point of the map, turning and bobbing.
///
/// The master client decides whether it is there: its view is a fixed one, and its state stream carries the
/// available flag to everybody. The local avatar that touches it and uses it asks the master to take it away
/// ("SetStateRPC" false); the master brings it back `RespawnInSeconds` later on the shared clock. Every client notes
/// when it saw the pickup go, so that a client that becomes master while it is away brings it back in time.
///
/// What it shows follows the flag a frame later: it shrinks away or grows back, with the appear sound.
class PickupController : public Component, public net::Streamed, public physics::ContactListener {
public:
    /// Seconds of the two animations, and how far the appear sound carries.
    static constexpr float kAppearSeconds = 0.7f, kVanishSeconds = 0.3f, kSoundDistance = 25;
    /// The first view id of the pickups of a map; each further pickup takes the next one.
    static constexpr int kFirstViewId = 300;

    PickupType Type = PickupType::Med;
    float RespawnInSeconds = 25;
    /// Degrees per second.
    float RotationSpeed = 10;
    /// Metres, and a factor on the game time.
    float FloatAmplitude = 0.3f, FloatSpeedMultiplier = 2;

    /// The value that the master streams.
    bool IsAvailable() const { return _available; }
    /// The value that the pickup last showed.
    bool IsShown() const { return _shown; }
    void SetViewId(int viewId);

    /// To the master: takes it away (false), to come back by itself. Ignored elsewhere, and a peer cannot bring one
    /// back early.
    void SetStateRPC(bool available, const net::MemberPtr& sender);

    void Serialize(net::Stream& stream) override;
    void OnTriggerEnter(physics::Collider& other) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnUpdate() override;

private:
    /// The shared clock in a room, the game clock outside one.
    double Now() const;
    bool IsMaster() const;
    void SetAvailable(bool available);
    Routine appear(bool available);

    Handle<net::NetworkView> _networkView;
    Handle<audio::AudioSource> _audio;
    bool _available = true;
    bool _shown = true;
    /// When it comes back, on the clock of Now(); set while it is away.
    std::optional<double> _respawnAt;
    /// When this client last asked for it: a second touch before the answer takes nothing.
    std::optional<double> _askedAt;
};

/// Makes the pickups of a mode's layout, one on each child of the roots of PickupAmmo, PickupArmor and PickupMed in
/// this order, active or not, from the first template whose PickupController has the kind. Their view ids count up
/// from kFirstViewId across the three kinds. Throws when a kind that has points has no template.
std::vector<Handle<PickupController>> LayOutPickups(World& world, const MapInfoInterestPoints& layout,
                                                    const std::vector<TemplateRef>& templates);

}  // namespace tarnwick
