/*
 * Handles the end of a flying body in three steps, which are waiting until its copy has caught up,
 * playing the bang, and freezing the body while its explosion is shown.
 */
#include "game/battle/Burst.h"

#include "engine/physics/RigidBody.h"
#include "engine/room/TransformView.h"
#include "engine/scene/World.h"
#include "game/core/MyExtensions.h"

namespace tarnwick::Burst {

Routine UntilAtRest(Handle<Node> body) {
    if (!body) co_return;
    const Clock& clock = body->GetWorld().GetClock();
    const double start = clock.Time();
    const Handle<net::TransformView> follower = body->FindComponent<net::TransformView>();
    Vector3 last = body->Position();
    while (clock.Time() - start < kLongestCatchUp) {
        // A copy that waits for a late state stands still too, short of the burst: only its stream tells a stop.
        if (follower && follower->HasStopped()) co_return;
        co_await NextFrame{};
        // The body may vanish while the routine is suspended, so its handle is tested again after
        // each wait, before the position is read.
        if (!body) co_return;
        const Vector3 now = body->Position();
        if (!follower && now == last) co_return;
        last = now;
    }
}

void Bang(const AudioManager::Selector& clip, const Handle<audio::AudioSource>& source) {
    AudioManager::Play(clip, source ? MyExtensions::SetAudioSource(source, kHeardWithin, true) : nullptr);
}

void Show(Node& body, const Handle<Node>& explosion) {
    // Both parts are optional: a body without a RigidBody still shows its explosion, and a null
    // explosion still leaves the body stopped.
    if (const auto rigid = body.GetComponent<physics::RigidBody>()) rigid->IsKinematic = true;
    if (explosion) {
        explosion->SetRotation(Quaternion(1, 0, 0, 0));
        explosion->SetActive(true);
    }
}

}  // namespace tarnwick::Burst
