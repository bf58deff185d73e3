#pragma once

#include <string>

#include "compiler/models/Skeleton.h"
#include "engine/render/AnimatorController.h"

namespace tarnwick::compiler::models {

/// Reads a figure's animator (docs/models.md): parameters, clips of keys, and layers of states and transitions.
/// Bones are checked against the skeleton. A mistake throws with the file and line.
render::AnimatorController ReadAnimator(const std::string& path, const std::string& text, const Skeleton& skeleton);

}  // namespace tarnwick::compiler::models
