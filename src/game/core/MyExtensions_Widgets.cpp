/*
 * Reads, sets and animates widget values. An animation that is not wanted gets a duration of 0, so
 * callers receive a Tween either way.
 */
#include "engine/widgets/Widgets.h"
#include "game/core/MyExtensions.h"

namespace tarnwick::MyExtensions {

float GetAlpha(const widgets::Graphic& graphic) {
    return graphic.Alpha();
}

void SetAlpha(widgets::Graphic& graphic, float alpha) {
    graphic.SetAlpha(alpha);
}

Tween ToValue(widgets::Slider& slider, float value, float duration, bool animate, Ease ease) {
    // Stopped first, or an earlier tween would go on writing the slider's value against the new
    // one.
    slider.GetTweens().Stop(slider);
    return slider.AnimateTo(value, animate ? duration : 0).SetEase(ease);
}

Tween ToAlpha(widgets::Graphic& graphic, float value, float duration, bool animate, Ease ease) {
    return graphic.FadeTo(value, animate ? duration : 0).SetEase(ease);
}

Tween ToAlpha(widgets::CanvasGroup& canvasGroup, float value, float duration, bool animate, Ease ease) {
    // As for the slider, two fades must not run on one group.
    canvasGroup.GetTweens().Stop(canvasGroup);
    return canvasGroup.FadeTo(value, animate ? duration : 0).SetEase(ease);
}

}  // namespace tarnwick::MyExtensions
