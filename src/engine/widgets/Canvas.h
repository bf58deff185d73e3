#pragma once

#include <optional>
#include <vector>

#include "engine/base/Tween.h"
#include "engine/widgets/Rect.h"

namespace tarnwick::widgets {

/// The size in units for which screens are laid out.
inline constexpr Vector2 kReferenceSize{1285, 724};

/// The top of a UI tree: it covers the window, over every camera, and is at least kReferenceSize units large.
///
/// A canvas within another is an ordinary rectangle, but with an `Order` it is drawn and hit apart from its
/// surroundings and escapes their masks.
class Canvas : public Widget {
public:
    /// Higher ones lie in front; equals lie in the order in which they were enabled.
    int SortOrder() const { return _order.value_or(0); }
    void SetSortOrder(int order);
    /// Window pixels to a unit.
    float ScaleFactor() const;
    bool IsRoot() const;
    /// Drawn and hit on its own: a root, or one with an order.
    bool IsLayer() const { return _order || IsRoot(); }

    /// Every node of this layer that catches pointers at a point of the window, front first.
    std::vector<Handle<Node>> Raycast(Vector2 screenPoint) const;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    void FitToScreen();

    std::optional<int> _order;
    float _scaleFactor = 1;
};

/// Beside a root canvas, when the default scaling does not do.
class CanvasScaler : public Component {
public:
    Vector2 ReferenceResolution = kReferenceSize;
    /// 0 follows the window's width and 1 its height. Without it, all of the reference size always fits.
    std::optional<float> MatchWidthOrHeight;

protected:
    void Describe(FieldTable& fields) override;
};

/// Fades, disables or makes untouchable its node and all below it.
class CanvasGroup : public Widget {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { Change(_alpha, Clamp01(alpha)); }
    /// Replaces a running fade.
    Tween FadeTo(float alpha, float seconds);
    void StopFade() { _fade.Stop(); }

    bool IsInteractable() const { return _isInteractable; }
    void SetInteractable(bool isInteractable);
    bool BlocksRaycasts = true;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;

private:
    float _alpha = 1;
    bool _isInteractable = true;
    Tween _fade;
};

/// What lies below its node is drawn and hit only within its rectangle.
class Mask : public Widget {
public:
    /// In window pixels.
    Box ScreenClip() const;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnResized() override { Repaint(); }

private:
    Edges _padding;
};

/// Catches pointers and draws nothing.
class HitArea : public Widget {
protected:
    bool CatchesPointer() const override { return true; }
};

}  // namespace tarnwick::widgets
