#pragma once

#include <string>
#include <vector>

#include "engine/widgets/Rect.h"

/// What a player sees and can reach, for tests and tools.
namespace tarnwick::widgets {

/// The active UI nodes that are not faded out, masked away or off the window; parents first.
std::vector<Rect*> VisibleRects(World& world);

/// A point of the window at which a press reaches the node: the middle of what shows of it. Throws an Error that says
/// why when it is not visible or something else lies in front.
Vector2 ReachablePoint(Node& node);

/// One line for each visible text that overflows or has a character that no font has.
std::vector<std::string> TextProblems(World& world);

}  // namespace tarnwick::widgets
