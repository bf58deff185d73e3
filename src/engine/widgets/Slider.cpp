/*
 * Holds a number within a range and shows it through the anchors of a handle and a fill. Pointer
 * input, animation and code all go through SetValue, which constrains the number, redraws and then
 * notifies, and does nothing when the number stays the same. Direction is resolved in ShowValue
 * for output and in OnDrag for input, and the two must mirror each other.
 */
#include "engine/widgets/Slider.h"

#include "engine/scene/FieldTable.h"

namespace tarnwick::widgets {

TARNWICK_COMPONENT(Slider);

void Slider::Describe(FieldTable& fields) {
    Selectable::Describe(fields);
    fields("Min", _min);
    fields("Max", _max);
    fields("Value", _value);
    fields("WholeNumbers", _isWhole);
    fields("Direction", _direction);
    fields("Fill", _fill);
    fields("Handle", _handle);
}

void Slider::OnBind() {
    Selectable::OnBind();
    // Authored values may lie outside the range; they are corrected without raising
    // OnValueChanged.
    _value = Constrain(_value);
    ShowValue();
}

int Slider::Axis() const {
    return _direction == SliderDirection::BottomToTop || _direction == SliderDirection::TopToBottom;
}

bool Slider::IsReversed() const {
    return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
}

float Slider::Constrain(float value) const {
    // Written as a negation so that NaN also ends up at _min.
    if (!(value > _min)) return _min;
    return std::min(_isWhole ? std::nearbyint(value) : value, _max);
}

void Slider::SetValue(float value, Notify notify) {
    value = Constrain(value);
    if (std::exchange(_value, value) == value) return;
    ShowValue();
    if (notify == Notify::Yes) OnValueChanged(value);
}

void Slider::SetRange(float min, float max) {
    if (min == _min && max == _max) return;
    _min = min;
    _max = max;
    SetValue(_value);
    // SetValue skips drawing when the value survives, yet its place has moved: 5 is halfway in
    // 0..10 but a quarter along 0..20.
    ShowValue();
}

Tween Slider::AnimateTo(float value, float seconds) {
    StopAnimation();
    // Each step passes through SetValue, so a whole-number slider notifies only when the rounded
    // value changes.
    return _animation = GetTweens().To(*this, _value, value, seconds, [this](float step) { SetValue(step); });
}

void Slider::ShowValue() {
    // Changes the anchors along the slider's axis only; those across it stay as authored.
    const auto span = [axis = Axis()](Node& node, float from, float to) {
        Rect& rect = Rect::Of(node);
        Vector2 min = rect.AnchorMin(), max = rect.AnchorMax();
        min[axis] = from;
        max[axis] = to;
        rect.SetAnchors(min, max);
    };
    const float place = IsReversed() ? 1 - NormalizedValue() : NormalizedValue();
    if (_handle) span(*_handle, place, place);
    if (!_fill) return;
    if (Image* image = _fill->FindComponent<Image>(); image && image->GetFillMethod() != FillMethod::None) {
        // An image with a fill method gets the plain share, without the reversal.
        image->SetFillAmount(NormalizedValue());
    } else {
        // Reversed, a share of 0.25 has its place at 0.75 and fills 0.75..1.
        span(*_fill, IsReversed() ? place : 0, IsReversed() ? 1 : place);
    }
}

void Slider::OnPointerDown(const PointerEvent& event) {
    if (!_handle) return;
    Selectable::OnPointerDown(event);
    // A press already moves the handle to the pointer, before any drag.
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (!_handle || !AcceptsInput()) return;
    const Rect& track = *Rect::Of(*_handle).ParentRect();
    const Box box = track.LocalBox();
    // Measured along the handle's parent. A pointer beyond its ends is caught by Constrain at the
    // latest.
    const float place = InverseLerp(box.Min[Axis()], box.Max[Axis()], track.ScreenToLocal(event.Position)[Axis()]);
    SetValue(Lerp(_min, _max, IsReversed() ? 1 - place : place));
}

}  // namespace tarnwick::widgets
