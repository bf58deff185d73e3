#pragma once

#include "engine/base/Tween.h"
#include "engine/scene/Node.h"

/// Animations of a node's placement, from where it is now. Their target is the node.
namespace tarnwick {

Tween TweenPosition(Node& node, Vector3 position, float seconds);
Tween TweenLocalPosition(Node& node, Vector3 position, float seconds);
Tween TweenScale(Node& node, Vector3 scale, float seconds);
/// Each angle takes the shorter way.
Tween TweenLocalRotation(Node& node, Vector3 angles, float seconds);
/// Turns by that much, which may be several full turns.
Tween TweenLocalTurn(Node& node, Vector3 angles, float seconds);
/// Also when the node is inactive by then. StopTweens calls it off.
void DestroyAfter(Node& node, float seconds);
void StopTweens(Node& node);

}  // namespace tarnwick
