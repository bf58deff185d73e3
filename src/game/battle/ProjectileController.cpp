#include "game/battle/ProjectileController.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/room/NetworkView.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/NodeTweens.h"
#include "game/avatar/BasePlayerController.h"
#include "game/battle/BattlePlayerModel.h"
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
    if (!std::exchange(_isArmed, false)) return;
    std::optional<int> actorId;
    bool isHeadshot = false;
    if (hit.Collider) {
        const Node& other = hit.Collider->GetNode();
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
    if (_isExploded || std::exchange(_isCatchingUp, true)) return;
    StartRoutine(catchUp(actorId, isHeadshot));
}

Routine ProjectileController::catchUp(std::optional<int> actorId, bool isHeadshot) {
    // The owner's rocket stands still from its burst on, and so does this copy once it has arrived there.
    constexpr double kLongestWait = 0.5;
    const double start = GetClock().Time();
    Vector3 last = GetNode().Position();
    while (GetClock().Time() - start < kLongestWait) {
        co_await NextFrame{};
        const Vector3 now = GetNode().Position();
        if (now == last) break;
        last = now;
    }
    if (!_isExploded) explode(actorId, isHeadshot);
}

void ProjectileController::explode(std::optional<int> actorId, bool isHeadshot) {
    _isExploded = true;
    _isArmed = false;
    const auto source = GetNode().GetComponentInChildren<audio::AudioSource>(Include::Inactive);
    AudioManager::Play([](GameAudioClips& clips) { return clips.Explosion; },
                       source ? MyExtensions::SetAudioSource(source, kHeardWithin, true) : nullptr);
    if (Model) Model->SetActive(false);
    if (Collider) Collider->SetEnabled(false);
    // The smoke stays where the rocket burst.
    if (const auto body = GetNode().GetComponent<physics::RigidBody>()) body->IsKinematic = true;
    if (Explosion) {
        Explosion->SetRotation(Quaternion(1, 0, 0, 0));
        Explosion->SetActive(true);
    }
    if (onCollision) onCollision(*this, actorId, isHeadshot);
    DestroyAfter(GetNode(), kExplosionShown);
}

}  // namespace tarnwick
