#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"

/// Renderers of a few unlit quads.
namespace tarnwick::render {

/// A picture in the world, centred on its node in the node's xy plane, and seen from both sides.
class SpriteRenderer : public Renderer {
public:
    /// None is a plain square.
    assets::Ref<Sprite> Picture;
    Color Tint;
    /// Its height in metres, before the node's scale.
    float Size = 1;
    Blend Blending = Blend::Transparent;
    /// Faces each camera, however the node is turned.
    bool IsBillboard = false;
    bool IsSeenThroughWalls = false;

    void Submit(DrawQueue& queue) const override;

protected:
    void Describe(FieldTable& fields) override;
};

/// A ribbon along the way that its node has just come.
class TrailRenderer : public Renderer {
public:
    /// Seconds that a point of the trail lasts.
    float Time = 0.3f;
    /// From the head to the tail, evenly spaced. Widths are metres.
    std::vector<float> Widths;
    std::vector<Color> Colors;
    Blend Blending = Blend::Transparent;

    /// Starts afresh where the node is now; for after it has been put somewhere else.
    void Clear();

    void Submit(DrawQueue& queue) const override;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    struct Point {
        Vector3 Position;
        double Time;
    };

    /// The newest first.
    std::deque<Point> _points;
};

/// A soft dark spot on the ground below its node, which fades as the node rises.
class BlobShadow : public Renderer {
public:
    float Radius = 0.6f;
    float Strength = 0.45f;
    /// The height at which it is gone.
    float Reach = 5;
    LayerMask Ground;

    void Submit(DrawQueue& queue) const override;

protected:
    void Describe(FieldTable& fields) override;
    void OnLateUpdate() override;

private:
    struct Spot {
        Vector3 Point;
        Vector3 Normal;
    };

    std::optional<Spot> _spot;
};

}  // namespace tarnwick::render
