#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Event.h"
#include "engine/widgets/Pointer.h"
#include "engine/widgets/Widget.h"

namespace tarnwick {

TARNWICK_ENUM(DraggedDirection, Up, Down, Right, Left);

/// A swipe area: on every drag step it reports the offset from the press point, and at the end of the drag the
/// direction in which it went furthest.
class SwipeController : public widgets::Widget, public widgets::IPressHandler, public widgets::IDragHandler {
public:
    Event<Vector3> OnSwipe;
    Event<DraggedDirection> OnSwipeEnd;

    /// The direction of an offset: along the axis in which it is longer, vertical on a tie; no movement is Down.
    static DraggedDirection DirectionOf(Vector2 offset);

    void OnPointerDown(const widgets::PointerEvent& event) override;
    void OnDrag(const widgets::PointerEvent& event) override;
    void OnEndDrag(const widgets::PointerEvent& event) override;

private:
    Vector2 _pressPosition{0};
};

}  // namespace tarnwick
