/*
 * Shows a short flash: it turns to the camera, shifts at random, and scales its sprite until the
 * tween's end destroys the node. Physics steps keep it facing the camera meanwhile.
 */
#include "game/avatar/ShootEffectController.h"

#include "engine/render/Camera.h"
#include "engine/render/WorldSprites.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/NodeTweens.h"

namespace tarnwick {

TARNWICK_COMPONENT(ShootEffectController);

void ShootEffectController::Describe(FieldTable& fields) {
    fields("Duration", Duration);
    fields("RandomDelta", RandomDelta);
}

void ShootEffectController::OnStart() {
    constexpr float kSmallest = 0.7f, kLargest = 1.2f, kShareAtFirst = 0.62f;
    Node& node = GetNode();
    Node& sprite = node.GetComponentInChildren<render::SpriteRenderer>()->GetNode();
    faceCamera();
    const auto shift = [this] { return Random::Range(-RandomDelta, RandomDelta); };
    node.SetLocalPosition(node.LocalPosition() + Vector3(shift(), 0, shift()));

    const auto size = [] { return Vector3(Random::Range(kSmallest, kLargest)); };
    // Start and end are drawn separately: the first lies between 0.43 and 0.74, the last between
    // 0.7 and 1.2, so a few flashes hardly grow.
    sprite.SetLocalScale(size() * kShareAtFirst);
    TweenScale(sprite, size(), Duration).OnComplete([&node] { node.Destroy(); });
}

void ShootEffectController::faceCamera() {
    if (const auto camera = render::Camera::Main()) GetNode().SetRotation(camera->GetNode().Rotation());
}

}  // namespace tarnwick
