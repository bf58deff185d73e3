/*
 * Moves a content node inside its parent, the viewport, by changing the content's anchored
 * position. Pointer handlers and the wheel set that position directly, and OnLateUpdate runs once
 * the layout is current: during a drag it measures the velocity, otherwise Coast spends it and
 * brings the content back from past an end. Range gives the allowed positions that the rest works
 * with. The thumb and OnValueChanged follow from comparing position and range with those of the
 * last update, so moves made by other code are noticed too.
 */
#include "engine/widgets/ScrollView.h"

#include "engine/base/Error.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/UiSystem.h"

namespace tarnwick::widgets {
namespace {

// Rates are per second, as exponents.
constexpr float kFriction = 2.5f;
constexpr float kFrictionPastEnd = 30;
constexpr float kReturnRate = 14;
constexpr float kVelocitySmoothing = 20;
// Exponential decay never reaches zero, so below this many units a second the velocity is cut to
// 0.
constexpr float kRestingSpeed = 4;
constexpr float kRestingDistance = 0.25f;
/// The share of a drag that the content follows just past an end.
constexpr float kStretch = 0.5f;
constexpr float kUnitsPerNotch = 90;
constexpr float kLeastThumb = 0.1f;

Vector2 ClampTo(Vector2 point, const Box& range) {
    return glm::clamp(point, range.Min, range.Max);
}

}  // namespace

TARNWICK_COMPONENT(ScrollView);

void ScrollView::Describe(FieldTable& fields) {
    fields("Content", _content);
    fields("Thumb", _thumb);
    fields("Horizontal", IsHorizontal);
    fields("Vertical", IsVertical);
    fields("Inertia", HasInertia);
    fields("Movement", Movement);
}

void ScrollView::OnBind() {
    Widget::OnBind();
    // Viewport dereferences the content's parent without a check, so both must exist from here on.
    if (!_content || !Content().ParentRect()) throw Error("a scroll view needs a Content within it");
}

void ScrollView::OnDisable() {
    Widget::OnDisable();
    // A drag left open would make OnBeginDrag refuse every later pointer.
    _dragPointer.reset();
    StopMovement();
}

// Works along both axes at once. With a viewport 100 high and a content 300 high, anchored and
// pivoted at the top, the anchor is at 100, so max is 300 - 100 = 200 and min is 200 - (300 - 100)
// = 0: 0 shows the top, 200 the bottom. A content that fits yields min equal to max.
Box ScrollView::Range() const {
    const Rect& content = Content();
    const Box view = Viewport().LocalBox();
    const Vector2 size = content.Size() * Vector2(_content->LocalScale());
    // A content smaller than the viewport rests where its pivot says.
    const Vector2 covered = glm::max(size, view.Size());
    const Vector2 anchor = view.Min + view.Size() * glm::mix(content.AnchorMin(), content.AnchorMax(), content.Pivot());
    const Vector2 max = view.Min + covered * content.Pivot() - anchor;
    return {max - (covered - view.Size()), max};
}

Vector2 ScrollView::NormalizedPosition() const {
    const Box range = Range();
    const Vector2 position = Content().AnchoredPosition();
    // Position and share run opposite ways, since moving the content up shows its lower part. An
    // axis with nothing to scroll reports its start, left or top. Past an end the result leaves
    // 0..1.
    return {range.Size().x > 0 ? (range.Max.x - position.x) / range.Size().x : 0,
            range.Size().y > 0 ? (range.Max.y - position.y) / range.Size().y : 1};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    // Range reads sizes, which are out of date until pending layout is done.
    GetUi().UpdateLayout();
    StopMovement();
    const Box range = Range();
    MoveTo(range.Max - range.Size() * position);
}

void ScrollView::MoveTo(Vector2 position) {
    Content().SetAnchoredPosition(
        glm::mix(Content().AnchoredPosition(), position, glm::bvec2(IsHorizontal, IsVertical)));
}

void ScrollView::OnPointerDown(const PointerEvent&) {
    StopMovement();
}

bool ScrollView::OnBeginDrag(const PointerEvent& event) {
    if (_dragPointer) return false;
    GetTweens().Stop(*_content);
    StopMovement();
    _dragPointer = event.PointerId;
    // The start lies before this event's Delta, so the first OnDrag includes that motion as well.
    _dragStartPoint = Viewport().ScreenToLocal(event.Position - event.Delta);
    _dragStartPosition = Content().AnchoredPosition();
    return true;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (_dragPointer != event.PointerId) return;
    // Computed from the start of the drag and not from the last position, so the stretch below is
    // never applied to an already stretched position.
    Vector2 position = _dragStartPosition + Viewport().ScreenToLocal(event.Position) - _dragStartPoint;
    if (Movement != ScrollMovement::Unrestricted) {
        const Vector2 inside = ClampTo(position, Range());
        const Vector2 pull = Movement == ScrollMovement::Elastic ? (position - inside) * kStretch : Vector2(0);
        // The pull levels off towards one viewport size. In a viewport of 400, a pointer 200 past
        // the end gives a pull of 100, shown as 100 / 1.25 = 80.
        position = inside + pull / (1.0f + glm::abs(pull) / glm::max(Viewport().Size(), 1.0f));
    }
    MoveTo(position);
}

void ScrollView::OnEndDrag(const PointerEvent& event) {
    if (_dragPointer == event.PointerId) _dragPointer.reset();
}

void ScrollView::OnWheel(float notches) {
    GetTweens().Stop(*_content);
    StopMovement();
    // Vertical wins when both axes scroll. Positive notches lower y, which leads towards the top.
    const Vector2 step = IsVertical ? Vector2(0, -1) : Vector2(1, 0);
    MoveTo(ClampTo(Content().AnchoredPosition() + step * notches * kUnitsPerNotch, Range()));
}

void ScrollView::OnLateUpdate() {
    GetUi().UpdateLayout();
    if (!_dragPointer) {
        Coast(DeltaTime());
    } else if (DeltaTime() > 0) {
        const Vector2 velocity = (Content().AnchoredPosition() - _lastPosition) / DeltaTime();
        // Blends by elapsed time, so the smoothing hardly depends on the frame rate: at 60 frames
        // a second the old velocity keeps about 72%. The result is what Coast starts from on
        // release.
        _velocity = Lerp(velocity, _velocity, std::exp(-kVelocitySmoothing * DeltaTime()));
    }

    const Box range = Range();
    const bool hasMoved = std::exchange(_lastPosition, Content().AnchoredPosition()) != Content().AnchoredPosition();
    // Both exchanges have run before this return, so the next update compares with this one. The
    // empty _lastRange makes the first update report.
    if (std::exchange(_lastRange, range) == range && !hasMoved) return;
    ShowThumb(range);
    OnValueChanged(NormalizedPosition());
}

// Runs without inertia too, since an elastic content must still return. Excess is what lies
// outside the range: Clamped drops it at once, Elastic shrinks it by about a fifth per frame at 60
// frames a second and drops it when within kRestingDistance.
void ScrollView::Coast(float seconds) {
    if (!HasInertia) StopMovement();
    Vector2 position = Content().AnchoredPosition() + _velocity * seconds;
    const Vector2 inside = Movement == ScrollMovement::Unrestricted ? position : ClampTo(position, Range());
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = position[axis] - inside[axis];
        _velocity[axis] *= std::exp(-(excess != 0 ? kFrictionPastEnd : kFriction) * seconds);
        if (std::abs(_velocity[axis]) < kRestingSpeed) _velocity[axis] = 0;
        const bool springs = Movement == ScrollMovement::Elastic && std::abs(excess) > kRestingDistance;
        position[axis] = inside[axis] + (springs ? excess * std::exp(-kReturnRate * seconds) : 0);
    }
    MoveTo(position);
}

void ScrollView::ShowThumb(const Box& range) {
    if (!_thumb) return;
    const int axis = IsVertical;
    const float view = Viewport().Size()[axis], hidden = range.Size()[axis];
    _thumb->Parent()->SetActive(hidden >= 1);
    if (hidden < 1) return;
    // A view of 300 with 600 hidden gives a thumb of 1/3 of the track; halfway it spans 1/3 to
    // 2/3. The clamp below keeps it on the track while the content is past an end.
    const float length = std::max(view / (view + hidden), kLeastThumb);
    Vector2 min(0), max(1);
    min[axis] = Clamp01(NormalizedPosition()[axis]) * (1 - length);
    max[axis] = min[axis] + length;
    Rect::Of(*_thumb).SetAnchors(min, max);
}

}  // namespace tarnwick::widgets
