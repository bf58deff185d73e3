#pragma once

#include "engine/widgets/Pointer.h"

namespace tarnwick::widgets {

TARNWICK_ENUM(ScrollMovement, Elastic, Clamped, Unrestricted);

/// Lets the player drag, fling and wheel its content within the content's parent, the viewport. Code may move or
/// animate the content's node itself; what it moves past an end comes back.
class ScrollView : public Widget, public IPressHandler, public IDragHandler, public IWheelHandler {
public:
    /// The content moved or changed its size, by whatever means. Carries NormalizedPosition.
    Event<Vector2> OnValueChanged;

    bool IsHorizontal = false;
    bool IsVertical = true;
    bool HasInertia = true;
    ScrollMovement Movement = ScrollMovement::Elastic;

    Rect& Content() const { return Rect::Of(*_content); }
    Rect& Viewport() const { return *Content().ParentRect(); }
    /// (0, 0) shows the content's bottom left, (1, 1) its top right.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    /// To the top left.
    void ScrollToStart() { SetNormalizedPosition({0, 1}); }
    /// Units a second.
    Vector2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }

    void OnPointerDown(const PointerEvent& event) override;
    bool OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnWheel(float notches) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    bool CatchesPointer() const override { return true; }

private:
    /// The content's anchored positions at which the viewport is still covered.
    Box Range() const;
    /// On the axes along which it scrolls.
    void MoveTo(Vector2 position);
    void Coast(float seconds);
    void ShowThumb(const Box& range);

    Handle<Node> _content;
    /// Shows within its parent which part of the content is in view.
    Handle<Node> _thumb;
    Vector2 _velocity{0};
    std::optional<int> _dragPointer;
    Vector2 _dragStartPoint, _dragStartPosition;
    Vector2 _lastPosition;
    std::optional<Box> _lastRange;
};

}  // namespace tarnwick::widgets
