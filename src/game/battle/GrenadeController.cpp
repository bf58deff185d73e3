/*
 * Runs a grenade from its first contact to its removal. A touch of the map lights the fuse, and
 * the fuse or a struck player leads to startExplosion, which lets one explode routine run.
 * Serialize carries the fuse and explosion flags; OnUpdate turns a received fuse flag into a local
 * fuse, and catchUp turns a received explosion into a local one. _isExploding is set when the
 * blast is decided, _isExploded when it goes off.
 */
#include "game/battle/GrenadeController.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/NodeTweens.h"
#include "game/avatar/BasePlayerController.h"
#include "game/battle/Burst.h"
#include "game/core/AudioManager.h"
#include "game/core/GameController.h"
#include "game/core/MyExtensions.h"

namespace tarnwick {

TARNWICK_COMPONENT(GrenadeController);

bool GrenadeController::ExplodeOnContact() {
    return GameController::IsMobile() || OverrideExplodeOnContact;
}

void GrenadeController::Describe(FieldTable& fields) {
    fields("Drag", Drag);
    fields("FuseDelay", FuseDelay);
    fields("Explosion", Explosion);
}

Until GrenadeController::WaitUntilExplosion() const {
    // Captures a handle and not `this`, because the condition may be tested after the node is
    // destroyed.
    return Until{[grenade = Handle<const GrenadeController>(*this)] { return !grenade || grenade->_isExploded; }};
}

void GrenadeController::Serialize(net::Stream& stream) {
    // The explosion travels too: one on striking a player starts no fuse, and the copies would never go off.
    bool exploded = _isExploding;
    stream(_isFuseStarted, exploded);
    // The exchange lets the first received explosion start catchUp; later reads find the flag set.
    if (stream.IsReading() && exploded && !std::exchange(_isExploding, true)) StartRoutine(catchUp());
}

Routine GrenadeController::catchUp() {
    co_await Burst::UntilAtRest(Handle<Node>(GetNode()));
    // Calls explode directly: _isExploding is already set here, so startExplosion would return
    // without a blast.
    co_await explode();
}

void GrenadeController::OnCollisionEnter(const physics::Hit& hit) {
    if (!hit.Collider || _isExploding) return;
    const Node& other = hit.Collider->GetNode();
    if (other.GetLayer() == Layer("map")) {
        if (const auto body = GetNode().GetComponent<physics::RigidBody>()) {
            body->Drag = Drag;
            body->AngularDrag = Drag;
        }
        if (!_isFuseStarted) startFuse();
    }
    if (ExplodeOnContact() && other.GetLayer() == Layer("Network Player")) {
        IsHeadshot = other.Name == "head";
        Player = other.GetComponentInParent<BasePlayerController>();
        _isStarted = true;
        startExplosion();
    }
}

void GrenadeController::OnUpdate() {
    // A copy hears of the fuse through the stream, and lights its own.
    if (_isFuseStarted && !_isStarted) startFuse();
}

void GrenadeController::startFuse() {
    _isFuseStarted = _isStarted = true;
    StartRoutine(fuse());
}

Routine GrenadeController::fuse() {
    co_await Seconds(FuseDelay);
    startExplosion();
}

void GrenadeController::startExplosion() {
    // A fuse that ends after a blast on contact finds the grenade gone off already.
    if (std::exchange(_isExploding, true)) return;
    StartRoutine(explode());
}

// With a FuseDelay of 2, a first touch at second 10 explodes at 12 and the node goes at 15.
// _isExploded is set before that last delay, so waiters can resume while the grenade still exists.
Routine GrenadeController::explode() {
    Burst::Bang([](GameAudioClips& clips) { return clips.GrenadeExplode; },
                GetNode().GetComponent<audio::AudioSource>());
    _isExploded = true;
    for (render::MeshRenderer* mesh : GetNode().GetComponentsInChildren<render::MeshRenderer>(Include::Inactive)) {
        mesh->SetEnabled(false);
    }
    Burst::Show(GetNode(), Explosion);
    co_await Seconds(kRemoveDelay);
    GetNode().Destroy();
}

}  // namespace tarnwick
