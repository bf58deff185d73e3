#pragma once

#include "engine/widgets/Canvas.h"

/// Components that fit a rectangle's size, place or padding to others and to the screen.
namespace tarnwick {

/// Gives its node another rectangle's size, on the axes chosen, each frame; at least that of TargetMinimum when set.
class RectTransformCopySize : public widgets::Widget {
public:
    Handle<widgets::Rect> Target;
    Handle<widgets::Rect> TargetMinimum;
    bool CopyHeight = false;
    bool CopyWidth = false;
    /// Also puts its node where Target is.
    bool CopyPosition = false;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;
};

/// Once its node has been scaled by an adapter above (its x scale is no longer 1), divides the padding of its layout
/// by that scale, so that the padding stays in unscaled units.
class DeScaleLayout : public Component {
protected:
    void OnCreate() override;

private:
    Routine deScale();
};

/// A margin of 130 units on the left edge, where the notch of a screen wider than 16:9 lies. Set once.
class AdjustOffsetController : public Component {
public:
    /// The rectangles that move their left edges; when empty, the node's own.
    std::vector<Handle<widgets::Rect>> AdjustOffsetTransforms;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
};

/// A line that is one screen pixel thick however the canvas scales.
class ImageOnePx : public Component {
public:
    /// The nearest canvas scaler above unless authored.
    Handle<widgets::CanvasScaler> scaler;
    bool SetHeight = false;
    bool SetWidth = false;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnUpdate() override;
};

}  // namespace tarnwick
