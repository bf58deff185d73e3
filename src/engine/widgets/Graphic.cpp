/*
 * Fades a graphic's colour and its tint over time, each through a tween of its own, so that the
 * two can run side by side.
 */
#include "engine/widgets/Graphic.h"

#include "engine/scene/FieldTable.h"

namespace tarnwick::widgets {

void Graphic::Describe(FieldTable& fields) {
    fields("Color", _color);
    // This is a part of the colour above, so it comes second, or reading the whole colour would
    // overwrite it.
    fields("Alpha", _color.A);
    fields("Hit", IsRaycastTarget);
}

Tween Graphic::FadeTo(float alpha, float seconds) {
    StopFade();
    return _fade = GetTweens().To(*this, Alpha(), alpha, seconds, [this](float value) { SetAlpha(value); });
}

Tween Graphic::FadeTo(Color color, float seconds) {
    StopFade();
    const auto step = [this, from = _color, color](float progress) { SetColor(Lerp(from, color, progress)); };
    return _fade = GetTweens().Start(*this, seconds, step);
}

void Graphic::CrossFadeTint(Color tint, float seconds) {
    _tintFade.Stop();
    if (seconds <= 0 || tint == _tint) {
        Change(_tint, tint);
        return;
    }
    const auto step = [this, from = _tint, tint](float progress) {
        // The last step sets the tint itself, free of rounding in the mix.
        Change(_tint, progress < 1 ? Lerp(from, tint, progress) : tint);
    };
    _tintFade = GetTweens().Start(*this, seconds, step).SetEase(Ease::Linear);
}

}  // namespace tarnwick::widgets
