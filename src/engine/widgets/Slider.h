#pragma once

#include "engine/widgets/Toggle.h"

namespace tarnwick::widgets {

TARNWICK_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

/// A value in a range. Its fill covers that part of the fill's parent, and its handle travels along the handle's
/// parent. One without a handle is a bar: it takes no input.
class Slider : public Selectable, public IDragHandler {
public:
    Event<float> OnValueChanged;

    float Value() const { return _value; }
    /// Clamped to the range.
    void SetValue(float value, Notify notify = Notify::Yes);
    /// 0..1 over the range.
    float NormalizedValue() const { return InverseLerp(_min, _max, _value); }
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    /// Replaces a running animation.
    Tween AnimateTo(float value, float seconds);
    void StopAnimation() { _animation.Stop(); }
    const Handle<Node>& Fill() const { return _fill; }

    void OnPointerDown(const PointerEvent& event) override;
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const PointerEvent& event) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    bool CatchesPointer() const override { return static_cast<bool>(_handle); }

private:
    float Constrain(float value) const;
    int Axis() const;
    bool IsReversed() const;
    void ShowValue();

    float _value = 0, _min = 0, _max = 1;
    bool _isWhole = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Handle<Node> _fill, _handle;
    Tween _animation;
};

}  // namespace tarnwick::widgets
