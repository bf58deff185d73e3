/*
 * Keeps the climbing state of the avatar in the zone up to date. Entering remembers the avatar's
 * move component and body, each stay event chooses a state from ground contact and view, and
 * leaving resets the state and forgets the avatar. Stay and exit events of other colliders are
 * ignored by comparing nodes, so both depend on an enter event having come first.
 */
#include "game/battle/LadderController.h"

#include "engine/physics/CharacterBody.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"
#include "game/avatar/PlayerController.h"
#include "game/avatar/PlayerMove.h"

namespace tarnwick {

TARNWICK_COMPONENT(LadderController);

void LadderController::OnTriggerEnter(physics::Collider& other) {
    // The local avatar is the one that walks by this client's input.
    const Handle<tarnwick::PlayerMove> move = other.GetNode().GetComponent<tarnwick::PlayerMove>();
    const Handle<physics::CharacterBody> body = other.GetNode().GetComponent<physics::CharacterBody>();
    if (!move || !body) return;
    PlayerMove = move;
    controller = body;
    PlayerController = other.GetNode().GetComponent<tarnwick::PlayerController>();
}

bool LadderController::isRemembered(const physics::Collider& other) const {
    return PlayerMove && &other.GetNode() == &PlayerMove->GetNode();
}

bool LadderController::looksAtSurface() const {
    const Handle<render::Camera> camera = render::Camera::Main();
    if (!camera) return false;
    const Node& eye = camera->GetNode();
    const physics::Ray ray{eye.Position(), eye.Rotation() * kForward};
    // All hits are examined, so another pickup trigger in front of the surface does not hide it.
    // The mask leaves out other layers, so a wall in between does not block the look.
    const auto hits = GetWorld().Get<physics::Physics>().RaycastAll(ray, kReach, LayerMask::Of(Layer("pickup")),
                                                                    physics::Triggers::Hit);
    return std::ranges::any_of(
        hits, [](const physics::Hit& hit) { return hit.Collider && hit.Collider->GetNode().Name == kSurface; });
}

void LadderController::OnTriggerStay(physics::Collider& other) {
    if (!isRemembered(other) || !controller || !PlayerMove) return;
    PlayerLadderState& state = PlayerMove->LadderState;
    // The ground test comes first: airborne means climbing, whatever the view. Landing from
    // OnLadder gives None for one event even with the surface in view; the next event can give
    // Prepared.
    if (!controller->IsGrounded()) {
        state = PlayerLadderState::OnLadder;
    } else if (state == PlayerLadderState::OnLadder) {
        state = PlayerLadderState::None;
    } else {
        state = looksAtSurface() ? PlayerLadderState::Prepared : PlayerLadderState::None;
    }
}

void LadderController::OnTriggerExit(physics::Collider& other) {
    // Only the remembered avatar's leaving lets go: a grenade that flies through takes nobody off the ladder.
    if (!isRemembered(other)) return;
    if (controller) controller->Move(Vector3(0));
    if (PlayerMove) PlayerMove->LadderState = PlayerLadderState::None;
    PlayerController = {};
    controller = {};
    PlayerMove = {};
}

}  // namespace tarnwick
