#pragma once

#include "engine/base/Math.h"

namespace tarnwick {
class Node;

/// Where the player has put a movable touch control, in a form that fits any screen: the local position that the
/// control would have on a screen of the reference size. A control keeps its distance from the corner or edge that it
/// is anchored to, so that a layout made on a wide phone stands the same way on a 4:3 tablet.
namespace ControlsLayout {

/// The control's place as the settings keep it.
Vector3 Stored(const Node& control);
/// Puts the control at a stored place, then wholly on the screen.
void Place(Node& control, Vector3 stored);
/// Moves the control the least that brings all of it, at its scale, onto the screen.
void KeepOnScreen(Node& control);

}  // namespace ControlsLayout
}  // namespace tarnwick
