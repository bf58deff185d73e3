/*
 * Turns a contact, an immediate start or a remote call into a single burst. Explode bursts this
 * copy and then sends ExplodeRPC; a receiving copy waits in catchUp until its body has come to
 * rest. Both ways end in the private explode, and _isExploded keeps a second one from running.
 */
#include "game/battle/ProjectileController.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/room/NetworkView.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/NodeTweens.h"
#include "game/avatar/BasePlayerController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/Burst.h"
#include "game/core/AudioManager.h"
#include "game/core/MyExtensions.h"

namespace tarnwick {

TARNWICK_COMPONENT(ProjectileController);
TARNWICK_REMOTE_CALL(ProjectileController, ExplodeRPC, Owner);

void ProjectileController::Describe(FieldTable& fields) {
    fields("Model", Model);
    fields("Explosion", Explosion);
    fields("Collider", Collider);
}

void ProjectileController::OnStart() {
    StartRoutine(removeLater());
    if (ExplodeImmediately) Explode(std::nullopt, false);
}

Routine ProjectileController::removeLater() {
    co_await Seconds(kLifetime);
    GetNode().Destroy();
}

void ProjectileController::OnCollisionEnter(const physics::Hit& hit) {
    // Disarms before anything else, so that further contacts cannot each report a hit.
    if (!std::exchange(_isArmed, false)) return;
    std::optional<int> actorId;
    bool isHeadshot = false;
    if (hit.Collider) {
        const Node& other = hit.Collider->GetNode();
        // The collider struck may sit on a part below the avatar's own node, so the search goes up
        // through the parents. Without an avatar or a model the actor stays empty, and the rocket
        // still explodes.
        if (const auto avatar = other.GetComponentInParent<BasePlayerController>()) {
            if (const auto model = avatar->Model()) actorId = model->ActorId;
        }
        isHeadshot = other.Name == "head";
    }
    Explode(actorId, isHeadshot);
}

void ProjectileController::Explode(std::optional<int> actorId, bool isHeadshot) {
    if (_isExploded) return;
    explode(actorId, isHeadshot);
    const auto view = GetNode().GetComponent<net::NetworkView>();
    if (!IsOfflineMode && view) view->Call("ExplodeRPC", net::Target::Others, actorId, isHeadshot);
}

void ProjectileController::ExplodeRPC(std::optional<int> actorId, bool isHeadshot) {
    // A repeated call during the wait finds _isCatchingUp set and starts no second routine.
    if (_isExploded || std::exchange(_isCatchingUp, true)) return;
    StartRoutine(catchUp(actorId, isHeadshot));
}

Routine ProjectileController::catchUp(std::optional<int> actorId, bool isHeadshot) {
    co_await Burst::UntilAtRest(Handle<Node>(GetNode()));
    // Checked again because this copy may have burst by another way during the wait.
    if (!_isExploded) explode(actorId, isHeadshot);
}

void ProjectileController::explode(std::optional<int> actorId, bool isHeadshot) {
    // Both flags change before onCollision runs, so a handler that calls Explode again returns at
    // once.
    _isExploded = true;
    _isArmed = false;
    Burst::Bang([](GameAudioClips& clips) { return clips.Explosion; },
                GetNode().GetComponentInChildren<audio::AudioSource>(Include::Inactive));
    if (Model) Model->SetActive(false);
    if (Collider) Collider->SetEnabled(false);
    // The smoke stays where the rocket burst.
    Burst::Show(GetNode(), Explosion);
    if (onCollision) onCollision(*this, actorId, isHeadshot);
    // The node has to outlive the hidden body for the explosion to be seen. removeLater still runs
    // beside this: a burst 9 seconds after the start is removed at 10, not at 11.5.
    DestroyAfter(GetNode(), kExplosionShown);
}

}  // namespace tarnwick
