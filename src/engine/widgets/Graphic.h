#pragma once

#include "engine/base/Tween.h"
#include "engine/widgets/Rect.h"

namespace tarnwick::widgets {

/// Base of what is drawn: images and texts. Later siblings lie over earlier ones, children over their parent.
class Graphic : public Widget {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { Change(_color, color); }
    float Alpha() const { return _color.A; }
    void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }
    /// Each replaces a running fade.
    Tween FadeTo(float alpha, float seconds);
    Tween FadeTo(Color color, float seconds);
    void StopFade() { _fade.Stop(); }

    /// A second colour, multiplied in, through which controls show their state.
    const Color& Tint() const { return _tint; }
    void CrossFadeTint(Color tint, float seconds);

    /// Authored as `Hit`. Images catch pointers unless told otherwise, also when transparent; texts do not.
    bool IsRaycastTarget = true;

protected:
    void Describe(FieldTable& fields) override;
    bool CatchesPointer() const override { return IsRaycastTarget; }
    void OnResized() override { Repaint(); }
    Color ShownColor() const { return _color * _tint; }

private:
    Color _color;
    Color _tint;
    Tween _fade;
    Tween _tintFade;
};

}  // namespace tarnwick::widgets
