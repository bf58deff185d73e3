#pragma once

#include <vector>

#include "compiler/maps/MapSource.h"
#include "engine/render/Image.h"

namespace tarnwick::compiler::maps {

/// The baked light of some faces of a map, in the form that `render::Shading::Baked` reads: colour is half the light
/// from the sky, one bounce and the lamps, and alpha is the share of the texel that the sun reaches.
///
/// Each face has a rectangle of its own. Faces in one plane share a grid, so no seam shows between them.
class Lightmap {
public:
    Lightmap(const MapSource& map, const std::vector<Face>& faces);

    const render::Image& Picture() const { return _picture; }
    /// The texture coordinates of a point on one of the faces.
    Vector2 At(size_t face, Vector3 point) const;

    /// A face's texels. The one at (0, 0) is centred on `Origin`.
    struct Chart {
        Vector3 Origin;
        /// From one texel to the next.
        Vector3 Across, Down;
        render::Region Area;
    };

private:
    void pack();

    std::vector<Chart> _charts;
    render::Image _picture;
};

}  // namespace tarnwick::compiler::maps
