/*
 * Paints sprites, plain patches and whole textures as quads handed to a Brush. Image::Paint first
 * fits the box to the sprite's aspect if asked, then either sweeps a radial fill or cuts the box
 * into three by three slices and clips them to the filled part. Positions and texture coordinates
 * are both worked out as shares of a box, so that clipping one clips the other alike.
 */
#include "engine/widgets/Image.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Brush.h"

namespace tarnwick::widgets {
namespace {

// The lower edge of a box takes v = 1, since v grows downwards in the texture.
constexpr Box kWholeTexture{{0, 1}, {1, 0}};

// The box must have a size on both axes, as this divides by it.
Vector2 ShareOf(const Box& box, Vector2 point) {
    return (point - box.Min) / box.Size();
}

const Brush::TextureRef& TextureOf(const render::Sprite* sprite) {
    static const Brush::TextureRef none;
    return sprite ? sprite->Atlas.Target : none;
}

Vector2 UvOf(const render::Sprite* sprite, Vector2 point) {
    return sprite ? sprite->Uv(point) : Vector2(0);
}

}  // namespace

TARNWICK_COMPONENT(Image);
TARNWICK_COMPONENT(RawImage);

void Image::Describe(FieldTable& fields) {
    Graphic::Describe(fields);
    fields("Sprite", _sprite);
    fields("KeepAspect", _preservesAspect);
    fields("Hollow", _isHollow);
    fields("BorderScale", _borderScale);
    fields("Fill", _fillMethod);
    fields("Amount", _fillAmount);
    fields("BottomColor", _bottomColor);
    // An authored amount gets the same limits as one given to SetFillAmount.
    _fillAmount = Clamp01(_fillAmount);
}

void Image::SetNativeSize() {
    if (_sprite) GetRect().SetSize(_sprite->Size());
}

Box Image::FilledPart(Box box) const {
    // At 0.25 a box 200 wide loses 150 from the side opposite to where the fill starts. Other
    // methods return the box whole.
    const Vector2 empty = box.Size() * (1 - _fillAmount);
    if (_fillMethod == FillMethod::FromLeft) box.Max.x -= empty.x;
    if (_fillMethod == FillMethod::FromRight) box.Min.x += empty.x;
    if (_fillMethod == FillMethod::FromBottom) box.Max.y -= empty.y;
    if (_fillMethod == FillMethod::FromTop) box.Min.y += empty.y;
    return box;
}

void Image::Paint(Brush& brush) {
    const render::Sprite* sprite = _override ? _override.get() : _sprite.get();
    Box box = GetRect().LocalBox();
    // A clear top colour is no reason to skip a gradient, whose bottom may still show.
    if (box.IsEmpty() || (_preservesAspect && !sprite) || (Alpha() <= 0 && !_bottomColor)) return;
    if (_preservesAspect) {
        // The smaller ratio fits both axes: a 50 by 50 sprite in a box of 200 by 100 has ratios 4
        // and 2, and is drawn 100 by 100 in the centre.
        const Vector2 ratio = box.Size() / sprite->Size();
        const Vector2 half = sprite->Size() * std::min(ratio.x, ratio.y) / 2.0f;
        box = {box.Center() - half, box.Center() + half};
    }

    const bool isRadial = _fillMethod == FillMethod::Clockwise || _fillMethod == FillMethod::CounterClockwise;
    if (isRadial && _fillAmount < 1) return PaintRadial(brush, sprite, box);

    // A plain image is a sliced one whose borders have no width.
    const Vector4 border = sprite && !_preservesAspect ? sprite->Border / sprite->PixelsPerUnit : Vector4(0);
    const Vector2 lower(border[0], border[1]), upper(border[2], border[3]);
    // Borders that do not fit shrink together, so corners keep their shape: 20 + 20 in a width of
    // 30 gives 0.75, hence 15 each. The epsilon avoids a division by zero where there are no
    // borders.
    const Vector2 room = box.Size() / glm::max(lower + upper, std::numeric_limits<float>::epsilon());
    const float scale = std::min({_borderScale, room.x, room.y});
    const Vector2 size = sprite ? sprite->Size() : Vector2(1);
    const Vector2 cuts[] = {box.Min, box.Min + lower * scale, box.Max - upper * scale, box.Max};
    const Vector2 shares[] = {Vector2(0), lower / size, 1.0f - upper / size, Vector2(1)};

    const Box filled = FilledPart(box);
    const Color top = ShownColor(), bottom = _bottomColor ? *_bottomColor * Tint() : top;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Box slice{{cuts[column].x, cuts[row].y}, {cuts[column + 1].x, cuts[row + 1].y}};
            const Box shown = slice.Intersection(filled);
            // Without borders the outer eight slices are empty and end here, before ShareOf could
            // divide by their size.
            if (shown.IsEmpty() || (_isHollow && row == 1 && column == 1)) continue;
            const auto uvAt = [&](Vector2 point) {
                const Vector2 from(shares[column].x, shares[row].y), to(shares[column + 1].x, shares[row + 1].y);
                // Measured against the uncut slice, so a partial fill cuts the sprite off instead
                // of squeezing it.
                return UvOf(sprite, glm::mix(from, to, ShareOf(slice, point)));
            };
            brush.Patch(TextureOf(sprite), shown, {uvAt(shown.Min), uvAt(shown.Max)},
                        Lerp(bottom, top, ShareOf(box, shown.Min).y), Lerp(bottom, top, ShareOf(box, shown.Max).y));
        }
    }
}

void Image::PaintRadial(Brush& brush, const render::Sprite* sprite, const Box& box) const {
    // Between multiples of this angle the rim of the box is straight.
    constexpr float kEighth = 45, kFullTurn = 360;
    const float side = _fillMethod == FillMethod::Clockwise ? 1 : -1;
    const auto pointAt = [&](Vector2 share) {
        return Brush::Point{box.Min + box.Size() * share, UvOf(sprite, share), ShownColor()};
    };
    const auto rimAt = [&](float degrees) {
        const Vector2 ray(side * std::sin(glm::radians(degrees)), std::cos(glm::radians(degrees)));
        // Dividing by the longer component pushes the ray out to the rim. At 45 degrees clockwise
        // both are equal, which gives the share (1, 1), the top right corner.
        return pointAt(0.5f + 0.5f * ray / std::max(std::abs(ray.x), std::abs(ray.y)));
    };
    const float sweep = _fillAmount * kFullTurn;
    // A fill of 0.3 sweeps 108 degrees in three triangles, ending at 45, 90 and 108. Repeating the
    // end point makes a triangle of a quad.
    for (int eighth = 0; eighth * kEighth < sweep; ++eighth) {
        const Brush::Point end = rimAt(std::min((eighth + 1) * kEighth, sweep));
        brush.Quad(TextureOf(sprite), {pointAt(Vector2(0.5f)), rimAt(eighth * kEighth), end, end});
    }
}

void RawImage::Describe(FieldTable& fields) {
    Graphic::Describe(fields);
    fields("Texture", _texture);
    fields("Crop", _crops);
}

void RawImage::Paint(Brush& brush) {
    const Box box = GetRect().LocalBox();
    if (!_texture || box.IsEmpty()) return;
    Box uv = kWholeTexture;
    if (_crops) {
        // The larger ratio covers both axes: a square texture in a box of 200 by 100 shows its
        // full width and the middle half of its height.
        const Vector2 ratio = box.Size() / Vector2(glm::max(_texture->Size(), 1));
        const Vector2 half = uv.Size() * ratio / std::max(ratio.x, ratio.y) / 2.0f;
        uv = {uv.Center() - half, uv.Center() + half};
    }
    brush.Patch(_texture, box, uv, ShownColor(), ShownColor());
}

}  // namespace tarnwick::widgets
