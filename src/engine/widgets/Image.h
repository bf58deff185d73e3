#pragma once

#include "engine/render/Texture.h"
#include "engine/widgets/Graphic.h"

namespace tarnwick::widgets {

using SpriteRef = assets::Ref<render::Sprite>;

/// What part of an image its fill amount shows. Radial sweeps from the top.
TARNWICK_ENUM(FillMethod, None, FromLeft, FromRight, FromBottom, FromTop, Clockwise, CounterClockwise);

/// A sprite over its rectangle; without one, a plain patch of its colour. A sprite with a border is sliced.
class Image : public Graphic {
public:
    const SpriteRef& GetSprite() const { return _sprite; }
    void SetSprite(const SpriteRef& sprite) { Change(_sprite, sprite); }
    /// Shown in place of the sprite while it is not null.
    void SetOverrideSprite(const SpriteRef& sprite) { Change(_override, sprite); }
    /// A picture: as large as fits without distortion, and nothing at all without a sprite.
    void SetPreserveAspect(bool preservesAspect) { Change(_preservesAspect, preservesAspect); }
    /// Gives the rectangle the sprite's own size.
    void SetNativeSize();

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { Change(_fillAmount, Clamp01(amount)); }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { Change(_fillMethod, method); }

protected:
    void Describe(FieldTable& fields) override;
    void Paint(Brush& brush) override;

private:
    void PaintRadial(Brush& brush, const render::Sprite* sprite, const Box& box) const;
    Box FilledPart(Box box) const;

    SpriteRef _sprite, _override;
    bool _preservesAspect = false;
    /// Leaves out the middle of a sliced sprite.
    bool _isHollow = false;
    float _borderScale = 1;
    FillMethod _fillMethod = FillMethod::None;
    float _fillAmount = 1;
    /// The colour at the bottom edge, for a gradient.
    std::optional<Color> _bottomColor;
};

/// A whole texture over its rectangle, often one that a camera draws into. Without one it draws nothing.
class RawImage : public Graphic {
public:
    const assets::Ref<render::Texture>& GetTexture() const { return _texture; }
    void SetTexture(const assets::Ref<render::Texture>& texture) { Change(_texture, texture); }

protected:
    void Describe(FieldTable& fields) override;
    void Paint(Brush& brush) override;

private:
    assets::Ref<render::Texture> _texture;
    /// Covers the rectangle without distortion, and crops what is over.
    bool _crops = false;
};

}  // namespace tarnwick::widgets
