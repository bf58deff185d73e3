/*
 * Runs placement animations through the tweens of the node's world. The start value is read once,
 * at the call, and the matching Node setter takes each value after that, so a tween marks the
 * placement stale as a direct change would.
 */
#include "engine/scene/NodeTweens.h"

#include "engine/scene/World.h"

namespace tarnwick {
namespace {

Tween Animate(Node& node, Vector3 from, Vector3 to, float seconds, void (Node::*set)(Vector3)) {
    return node.GetWorld().GetTweens().To(node, from, to, seconds, [&node, set](Vector3 value) { (node.*set)(value); });
}

}  // namespace

Tween TweenPosition(Node& node, Vector3 position, float seconds) {
    return Animate(node, node.Position(), position, seconds, &Node::SetPosition);
}

Tween TweenLocalPosition(Node& node, Vector3 position, float seconds) {
    return Animate(node, node.LocalPosition(), position, seconds, &Node::SetLocalPosition);
}

Tween TweenScale(Node& node, Vector3 scale, float seconds) {
    return Animate(node, node.LocalScale(), scale, seconds, &Node::SetLocalScale);
}

Tween TweenLocalRotation(Node& node, Vector3 angles, float seconds) {
    const Vector3 from = node.LocalEulerAngles();
    // With x at 350 and a target of 10, the difference is 20, so TweenLocalTurn runs from 350 to
    // 370 instead of back through 340 degrees.
    return TweenLocalTurn(
        node, {DeltaAngle(from.x, angles.x), DeltaAngle(from.y, angles.y), DeltaAngle(from.z, angles.z)}, seconds);
}

Tween TweenLocalTurn(Node& node, Vector3 angles, float seconds) {
    const Vector3 from = node.LocalEulerAngles();
    return Animate(node, from, from + angles, seconds, &Node::SetLocalEulerAngles);
}

void DestroyAfter(Node& node, float seconds) {
    node.GetWorld().GetTweens().Start(node, seconds, [](float) {}).OnComplete([&node] { node.Destroy(); });
}

void StopTweens(Node& node) {
    node.GetWorld().GetTweens().Stop(node);
}

}  // namespace tarnwick
