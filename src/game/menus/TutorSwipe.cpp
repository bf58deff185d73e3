/*
 * Turns a press and the drag after it into swipe events.
 */
#include "game/menus/TutorSwipe.h"

#include <cmath>

namespace tarnwick {

TARNWICK_COMPONENT(SwipeController);

DraggedDirection SwipeController::DirectionOf(Vector2 offset) {
    // An offset of (40, -30) is Right and (30, -40) is Down; the tie (30, 30) falls through to the
    // next line and gives Up.
    if (std::abs(offset.x) > std::abs(offset.y)) return offset.x > 0 ? DraggedDirection::Right : DraggedDirection::Left;
    return offset.y > 0 ? DraggedDirection::Up : DraggedDirection::Down;
}

void SwipeController::OnPointerDown(const widgets::PointerEvent& event) {
    _pressPosition = event.Position;
}

void SwipeController::OnDrag(const widgets::PointerEvent& event) {
    // Measured from the press, not from the previous step, so the reported offset covers the whole
    // drag so far.
    const Vector2 offset = event.Position - _pressPosition;
    OnSwipe(Vector3(offset, 0));
}

void SwipeController::OnEndDrag(const widgets::PointerEvent& event) {
    OnSwipeEnd(DirectionOf(event.Position - _pressPosition));
}

}  // namespace tarnwick
