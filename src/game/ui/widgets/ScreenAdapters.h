#pragma once

#include "engine/widgets/Canvas.h"

/// Components that fit sizes, scales and angles to the screen's shape each frame. The reference shape is 16:9.
namespace tarnwick {

inline constexpr float kReferenceAspect = 16.0f / 9.0f;

/// The screen's width over its height, in pixels.
float ScreenAspect(World& world);

/// Keeps the horizontal view of a 16:9 screen: wider screens get a narrower vertical angle.
class CameraFOVAspect : public Component {
public:
    /// Degrees, vertical, on a 16:9 screen.
    float InitialFOV = 31;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;
};

/// Scalers match the screen's width below ThreshHold and its height from there on.
class CanvasScalerAdjuster : public Component {
public:
    float ThreshHold = 1.78f;
    std::vector<Handle<widgets::CanvasScaler>> css;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;
};

/// Scales its node with the height of another rectangle, as it is now against as it was authored.
class ScaleWithHeight : public Component {
public:
    Handle<widgets::Rect> target;
    /// The target's height at which the scale is 1; target's own height when left at 0.
    float TargetHeight = 0;
    /// Never grows past 1.
    bool MaxIsOne = false;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnUpdate() override;
};

/// Shrinks its node on screens wider than TargetAspect, in x and y.
class ScaleWithScreenAspect : public Component {
public:
    float TargetAspect = 0.5625f;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;
};

}  // namespace tarnwick
