#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace tarnwick {

class PlayerController;
class PlayerMove;
namespace physics {
class CharacterBody;
}

/// The zone in front of a ladder, for the local avatar only. Standing in it and looking at the ladder's "surface"
/// (a trigger on the layer "pickup", within kReach) readies the climb; off the ground in the zone the avatar climbs;
/// back on the ground, or out of the zone, it walks again. PlayerMove does the climbing.
class LadderController : public Component, public physics::ContactListener {
public:
    /// Metres from the eye to the ladder's surface.
    static constexpr float kReach = 3;
    static constexpr std::string_view kSurface = "surface";

    /// Empty until the local avatar enters; the first is empty also for the weapon test stand's avatar.
    Handle<tarnwick::PlayerController> PlayerController;
    Handle<physics::CharacterBody> controller;
    Handle<tarnwick::PlayerMove> PlayerMove;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerStay(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

private:
    bool isRemembered(const physics::Collider& other) const;
    /// Whether the main camera looks at a ladder's surface within reach.
    bool looksAtSurface() const;
};

}  // namespace tarnwick
