#pragma once

#include "compiler/maps/Solid.h"

/// The solids that a map file can ask for, closed but without finishes. One that has no volume has no faces.
namespace tarnwick::compiler::maps::shapes {

/// The top is `taper` times as wide as the bottom, in x and in z: 0 in one gives a roof, in both a pyramid.
Solid Box(const Extent& box, Vector2 taper = Vector2(1));
/// Rises from the bottom of the box to its top along `uphill`, which is a level axis.
Solid Ramp(const Extent& box, Vector3 uphill);
/// The steps that such a ramp passes through the middle of.
std::vector<Solid> Steps(const Extent& box, Vector3 uphill);
/// A prism along an axis (0 to 2) that fills the box. Its far end is `taper` times as wide as its near end.
Solid Prism(const Extent& box, int axis, int sides, float taper);
/// A square bar between two points.
Solid Beam(Vector3 from, Vector3 to, float thickness);

}  // namespace tarnwick::compiler::maps::shapes
