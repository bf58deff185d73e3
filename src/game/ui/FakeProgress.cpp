/*
 * Two timed effects on widgets: a slider that moves evenly to a held value until Complete fills
 * it, and a number that counts to its new value and then pulses its font size. The slider's tween
 * is kept so that it can be stopped early; the number's routine starts from OnUpdate when Value
 * differs from the saved one.
 */
#include "game/ui/FakeProgress.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/MyExtensions.h"

namespace tarnwick {

TARNWICK_COMPONENT(FakeProgress);
TARNWICK_COMPONENT(TextNumberEffect);

void FakeProgress::Describe(FieldTable& fields) {
    fields("Slider", _slider);
    fields("EstimatedDuration", EstimatedDuration);
}

void FakeProgress::OnEnable() {
    if (!_slider) _slider = GetNode().GetComponent<widgets::Slider>();
    _slider->SetValue(kStart);
    _tween = MyExtensions::ToValue(*_slider, kHeld, EstimatedDuration, true, Ease::Linear);
}

void FakeProgress::OnDisable() {
    _tween.Stop();
    if (_slider) _slider->SetValue(kStart);
    StopAllRoutines();
}

void FakeProgress::Complete() {
    if (GetNode().IsActive()) StartRoutine(completeAsync());
}

Routine FakeProgress::completeAsync() {
    // Stopped before the wait, or the tween could go on moving the slider towards its held value.
    _tween.Stop();
    co_await EndOfFrame{};
    _slider->SetValue(1);
}

void TextNumberEffect::Describe(FieldTable& fields) {
    fields("Text", _text);
    fields("Duration", Duration);
}

void TextNumberEffect::OnUpdate() {
    if (Value == _savedValue) return;
    StartRoutine(changeAsync(std::exchange(_savedValue, Value)));
}

// From 10 to 25, half way shows 18: 15 * 0.5 is 7.5, which rounds to 8.
Routine TextNumberEffect::changeAsync(int from) {
    if (!_text) _text = GetNode().GetComponent<widgets::Text>();
    const float size = _text->FontSize();
    const Handle<widgets::Text> text = _text;
    co_await GetTweens()
        .Start(*text, Duration,
               [text, from, to = Value](float progress) {
                   text->SetNumber(from + static_cast<int>(std::lround((to - from) * progress)));
               })
        .SetEase(Ease::Linear);
    co_await GetTweens().To(*text, size, size + kGrowth, kPulseSeconds, [text](float s) { text->SetFontSize(s); });
    // Not awaited, so the routine ends while the font is still shrinking.
    GetTweens().To(*text, text->FontSize(), size, kPulseSeconds, [text](float s) { text->SetFontSize(s); });
}

}  // namespace tarnwick
