/*
 * Builds the sorted list of draws for one camera's view. Collect sets up the view, lets each
 * renderer on the camera's layers submit itself, then sorts the draws and joins neighbouring runs
 * of quads. Meshes arrive through AddMesh; quads arrive through BeginQuads followed by AddQuad,
 * and wait in a separate list until their final order is known. CoveredViewport reads the merged
 * quads, so it belongs after Collect.
 */
#include "engine/render/DrawQueue.h"

#include "engine/render/Camera.h"
#include "engine/render/Stage.h"

namespace tarnwick::render {

Look::Look(const Material& material)
    : Picture(material.MainTexture.Target.get()),
      Tint(material.Tint),
      Lighting(material.Lighting),
      Blending(material.Blending),
      IsDoubleSided(material.IsDoubleSided),
      Scroll(material.Scroll) {}

void DrawQueue::Collect(const Camera& camera, const Stage& stage) {
    // Kept for Lightmap, so the stage has to outlive the queue's use of it.
    _stage = &stage;
    _eye = camera.GetNode().Position();
    _viewRotation = camera.GetNode().Rotation();
    const Matrix projection = camera.ProjectionMatrix();
    // The height in metres of one pixel at a distance of one metre. With a 90 degree view 1000
    // pixels high, projection[1][1] is 1 and this is 0.002.
    _pixelSize = 2 / (projection[1][1] * camera.PixelSize().y);
    _viewProjection = projection * camera.ViewMatrix();
    const Matrix rows = glm::transpose(_viewProjection);
    // Left, right, bottom, top, near and far, taken from the rows of the combined matrix. A point
    // is inside a plane when its dot product with it is at least 0. They are not normalised, which
    // is enough for a test of the sign.
    _planes = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
               rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};

    _bounds = {};
    _draws.clear();
    _matrices.clear();
    _unsortedQuads.clear();
    for (const Renderer* renderer : stage.Renderers) {
        if (camera.Mask.Contains(renderer->GetNode().GetLayer())) renderer->Submit(*this);
    }
    Sort();
    MergeQuads();
    // Counted after merging, which lowers the number of draws. Sort puts solid draws first, so
    // this is also the index of the first blended one.
    _solidCount = std::ranges::count_if(_draws, [](const Draw& draw) { return !draw.Style.IsBlended(); });
}

bool DrawQueue::Sees(const Bounds& bounds) const {
    if (bounds.IsEmpty()) return false;
    const Vector3 center = bounds.Center(), half = bounds.Size() / 2.0f;
    for (const Vector4& plane : _planes) {
        const Vector3 normal = plane;
        // The second term is how far the box reaches towards the plane's inner side, so only a box
        // wholly outside one plane is refused. One beyond a corner of the view may still pass.
        if (glm::dot(normal, center) + glm::dot(glm::abs(normal), half) + plane.w < 0) return false;
    }
    // Refuses what is smaller than about a pixel. With a pixel size of 0.002, a box 100 metres
    // away needs a half diagonal above 0.1 metres.
    return glm::length(half) > glm::distance(center, _eye) * _pixelSize / 2;
}

const Texture* DrawQueue::Lightmap(int index) const {
    return index >= 0 && index < std::ssize(_stage->Lightmaps) ? _stage->Lightmaps[index].get() : nullptr;
}

void DrawQueue::AddMesh(Draw draw, const Bounds& bounds) {
    // Halfway between the nearest point and the centre: a floor that reaches the eye still comes after the crate on it.
    draw.Distance = glm::distance(_eye, (glm::clamp(_eye, bounds.Min, bounds.Max) + bounds.Center()) / 2.0f);
    _draws.push_back(draw);
    // The rim reaches outside the mesh, so the covered area grows on every side by twice its
    // width.
    const float rim = draw.Rim ? draw.Rim->Width * 2 : 0;
    _bounds.Add(Bounds{bounds.Min - rim, bounds.Max + rim});
}

void DrawQueue::BeginQuads(const Look& look, Vector3 center) {
    // The whole run is sorted by this one distance. Its quads must follow before any other draw is
    // added, because AddQuad counts them on the last draw.
    _draws.push_back({.Style = look, .First = _unsortedQuads.size(), .Distance = glm::distance(_eye, center)});
}

void DrawQueue::AddQuad(const Quad& quad) {
    _unsortedQuads.push_back(quad);
    ++_draws.back().Count;
}

void DrawQueue::AddSprite(const Sprite* sprite, Vector3 center, Vector3 right, Vector3 up, Color tint) {
    // Without a sprite the whole texture shows upright, with v at 1 along the bottom. `right` and
    // `up` are half the sprite's size, since the corners lie one of each from the centre.
    const Vector2 min = sprite ? sprite->Uv({0, 0}) : Vector2(0, 1);
    const Vector2 max = sprite ? sprite->Uv({1, 1}) : Vector2(1, 0);
    const Pixel pixel = Pixel::From(tint);
    AddQuad({{{.Position = center - right - up, .Uv = min, .Tint = pixel},
              {.Position = center - right + up, .Uv = {min.x, max.y}, .Tint = pixel},
              {.Position = center + right + up, .Uv = max, .Tint = pixel},
              {.Position = center + right - up, .Uv = {max.x, min.y}, .Tint = pixel}}});
}

std::pair<Vector2, Vector2> DrawQueue::CoveredViewport() const {
    constexpr float kMargin = 0.01f;
    Bounds bounds = _bounds;
    for (const Quad& quad : _quads) {
        for (const Vertex& vertex : quad) bounds.Add(vertex.Position);
    }
    if (bounds.IsEmpty()) return {};
    Vector2 min(1), max(0);
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the number choose the corner: 5 is 101 in binary, the far end of x and z and
        // the near end of y.
        const Vector3 point = bounds.Min + bounds.Size() * Vector3(corner & 1, corner >> 1 & 1, corner >> 2);
        const Vector4 clip = _viewProjection * Vector4(point, 1);
        // A corner level with or behind the eye has no usable place on the screen, so the whole
        // view counts as covered.
        if (clip.w <= 0) return {Vector2(0), Vector2(1)};
        const Vector2 place = (Vector2(clip) / clip.w + 1.0f) / 2.0f;
        min = glm::min(min, place - kMargin);
        max = glm::max(max, place + kMargin);
    }
    return {min, max};
}

void DrawQueue::Sort() {
    // A distance that is not a number would break the ordering.
    std::erase_if(_draws, [](const Draw& draw) { return draw.Count == 0 || !std::isfinite(draw.Distance); });
    const auto key = [](const Draw& draw) {
        const Look& look = draw.Style;
        // Blended draws go from far to near, so that nearer ones paint over farther ones, with
        // those seen through walls last.
        if (look.IsBlended()) return std::tuple(true, int{look.IsSeenThroughWalls}, -draw.Distance);
        // Changing shaders is dear, so those that share one stay together. Baked ones are the dearest per pixel and
        // the largest: they come last.
        int group = 0;
        for (const bool trait :
             {look.Lighting == Shading::Baked, draw.Geometry != nullptr, draw.Geometry && draw.Geometry->Bones.empty(),
              look.Picture != nullptr, look.Blending == Blend::Cutout, draw.Rim != nullptr}) {
            // Earlier traits weigh more. A baked, boneless mesh with a picture gets 32 + 16 + 8 +
            // 4 = 60; unbaked it gets 28 and comes sooner. Within a group, near ones come first.
            group = group * 2 + trait;
        }
        return std::tuple(false, group, draw.Distance);
    };
    // Stable, so draws with equal keys keep the order in which they were submitted.
    std::stable_sort(_draws.begin(), _draws.end(), [&key](const Draw& a, const Draw& b) { return key(a) < key(b); });
}

void DrawQueue::MergeQuads() {
    _quads.clear();
    size_t kept = 0;
    for (Draw draw : _draws) {
        if (!draw.Geometry) {
            // Swaps the run's start in the unsorted list for its start in the sorted one, and uses
            // the old value to copy.
            const auto first = _unsortedQuads.begin() + std::exchange(draw.First, _quads.size());
            _quads.insert(_quads.end(), first, first + draw.Count);
            // Quads are copied in draw order, so this run begins where the last kept one ends, and
            // raising the count is enough: runs of 3 and 2 become one draw of 5.
            if (kept > 0 && !_draws[kept - 1].Geometry && _draws[kept - 1].Style == draw.Style) {
                _draws[kept - 1].Count += draw.Count;
                continue;
            }
        }
        // `kept` never passes the draw being read, so the list can be compacted in place.
        _draws[kept++] = draw;
    }
    _draws.resize(kept);
}

}  // namespace tarnwick::render
