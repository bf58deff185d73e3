#pragma once

#include <memory>

#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace tarnwick::render {

class RenderTexture;

/// What lies behind a camera's view: the sky, its background colour, or what earlier cameras drew.
TARNWICK_ENUM(ClearMode, Sky, Color, Depth);

/// Looks along its node's z axis; the node's scale does not count. Its arithmetic works without any drawing.
/// Screen points are pixels of its target from the bottom left, with the depth in metres as z.
class Camera : public Component {
public:
    struct Ray {
        Vector3 Origin;
        Vector3 Direction;
    };

    /// The first active and enabled camera with IsMain; empty when there is none.
    static Handle<Camera> Main();

    bool IsMain = false;
    /// Lower ones draw first. Those with a target texture draw before all others.
    int Order = 0;
    LayerMask Mask;
    ClearMode Clear = ClearMode::Sky;
    /// With an alpha of 0, a target texture is transparent around what is drawn.
    Color Background = Colors::Black;
    /// Vertical, in degrees.
    float FieldOfView = 60;
    float NearClipPlane = 0.1f;
    float FarClipPlane = 500;
    /// Null is the screen.
    std::shared_ptr<RenderTexture> TargetTexture;

    Vector2 PixelSize() const;
    float Aspect() const;
    Matrix ViewMatrix() const;
    Matrix ProjectionMatrix() const;

    /// The depth is negative behind the camera.
    Vector3 WorldToScreenPoint(Vector3 point) const;
    Vector3 ScreenToWorldPoint(Vector3 point) const;
    /// Starts on the near plane.
    Ray ScreenPointToRay(Vector2 point) const;
    /// (0.5, 0.5) is the middle of the view.
    Ray ViewportPointToRay(Vector2 point) const { return ScreenPointToRay(point * PixelSize()); }

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Half of the view's width and height at a depth of one metre.
    Vector2 HalfExtent() const;
};

/// On a camera's node: while it is enabled, all that the camera draws comes out blurred.
class BlurEffect : public Component {
public:
    /// How far a point spreads, as a share of the picture's height.
    float Radius = 0.015f;

protected:
    void Describe(FieldTable& fields) override;
};

}  // namespace tarnwick::render
