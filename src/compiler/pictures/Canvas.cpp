/*
 * Paints shapes given as signed distances, negative inside, onto a layer of premultiplied colours.
 * The painting methods turn distance into coverage and go through Cover, which grows the layer and
 * blends pixel by pixel with Put. Layers are combined with Merge, and ToImage ends with straight
 * alpha. For a trimmed shape, call PaintBehind, then Fill, then PaintBevel, since each paints over
 * the last.
 */
#include "compiler/pictures/Canvas.h"

#include <algorithm>

namespace tarnwick::compiler::pictures {
namespace {

// Fades over one pixel across the edge: 1 at -0.5, a half at 0 and nothing from 0.5.
float Covered(float distance) {
    return Clamp01(0.5f - distance);
}

// Stretches the fade to `blur` pixels centred on the edge and smooths its ends. With a blur of 4,
// distance 1 gives 0.25, smoothed to about 0.16.
float Blurred(float distance, float blur) {
    if (blur <= 1) return Covered(distance);
    const float part = Covered(distance / blur);
    return part * part * (3 - 2 * part);
}

Color Scaled(Color colour, float factor) {
    return colour * Color{factor, factor, factor, factor};
}

float SizeOf(const std::optional<Trim::Band>& band) {
    return band ? band->Size : 0;
}

}  // namespace

// Needs at least one stop. With three stops, 0.75 along the gradient becomes place 1.5, halfway
// between the second and third. At the very end the stop is held at the last but one, so that stop
// + 1 exists.
Color Paint::At(int x, int y) const {
    if (Stops.size() == 1) return Stops.front();
    const float pixelX = x + 0.5f, pixelY = y + 0.5f;
    const float u = Mapping[0].x * pixelX + Mapping[1].x * pixelY + Mapping[2].x;
    const float v = Mapping[0].y * pixelX + Mapping[1].y * pixelY + Mapping[2].y;
    const float place = Clamp01(IsRadial ? std::sqrt(u * u + v * v) : v) * static_cast<float>(Stops.size() - 1);
    const size_t stop = std::min(static_cast<size_t>(place), Stops.size() - 2);
    return Lerp(Stops[stop], Stops[stop + 1], place - static_cast<float>(stop));
}

// Only half of a blur lies outside the edge. A border of 2, a shadow of 6 and a drop of 3 need 1 +
// 2 + 3 + 3 = 9 pixels.
float Trim::Reach() const {
    return 1 + std::max(SizeOf(Rim), SizeOf(Border) + SizeOf(Shadow) / 2 + static_cast<float>(std::abs(ShadowDrop)));
}

template <class Coverage>
void Canvas::Cover(render::Region area, const Paint& paint, Blend blend, Coverage coverage) {
    Include(area);
    // Clipped just as Include clips, so each pixel visited lies in the layer.
    ForEachPixel(RegionOf(CornersOf(area), 0, _limit), [&](int x, int y) {
        const float amount = coverage(x, y);
        if (amount <= 0) return;
        const Color colour = paint.At(x, y);
        // Premultiplies: an alpha of 0.5 at half coverage scales the opaque colour by 0.25.
        Put(x, y, Scaled(colour.WithAlpha(1), colour.A * amount), blend);
    });
}

void Canvas::PaintBehind(const Field& shape, const Trim& trim, Blend blend) {
    const float border = SizeOf(trim.Border);
    if (trim.Shadow) {
        // Looking ShadowDrop rows up moves the shadow down, and subtracting the border widens it
        // to the border's outer edge.
        Cover(shape.Area(), trim.Shadow->Ink, blend,
              [&](int x, int y) { return Blurred(shape.At(x, y - trim.ShadowDrop) - border, trim.Shadow->Size); });
    }
    if (trim.Border) {
        Cover(shape.Area(), trim.Border->Ink, blend, [&](int x, int y) { return Covered(shape.At(x, y) - border); });
    }
}

void Canvas::Fill(const Field& shape, const Paint& paint, float blur, Blend blend) {
    Cover(shape.Area(), paint, blend, [&](int x, int y) { return Blurred(shape.At(x, y), blur); });
}

void Canvas::PaintBevel(const Field& shape, const Trim& trim, Blend blend) {
    const auto paintBand = [&](const std::optional<Trim::Band>& band, int shift, float inset) {
        if (!band) return;
        // Paints what the shape covers but its shifted or shrunken self does not; Cover drops
        // negative results. With a shift of 3, a pixel 2 above a lower edge looks outside and is
        // painted.
        Cover(shape.Area(), band->Ink, blend,
              [&](int x, int y) { return Covered(shape.At(x, y)) - Covered(shape.At(x, y + shift) + inset); });
    };
    paintBand(trim.Shade, Round(SizeOf(trim.Shade)), 0);
    paintBand(trim.Shine, -Round(SizeOf(trim.Shine)), 0);
    paintBand(trim.Rim, 0, SizeOf(trim.Rim));
}

void Canvas::Merge(const Canvas& layer, float opacity, Blend blend) {
    Include(layer._area);
    // The layer's area must lie within this canvas's limit, as its pixels are not clipped here.
    ForEachPixel(layer._area,
                 [&](int x, int y) { Put(x, y, Scaled(layer._pixels[layer.IndexOf(x, y)], opacity), blend); });
}

void Canvas::Saturate(float saturation) {
    for (Color& pixel : _pixels) {
        const float grey = 0.3f * pixel.R + 0.59f * pixel.G + 0.11f * pixel.B;
        pixel = Lerp(Color{grey, grey, grey, pixel.A}, pixel, saturation);
    }
}

render::Image Canvas::ToImage() const {
    render::Image image(_limit.Width, _limit.Height);
    ForEachPixel(_area, [&](int x, int y) {
        const Color pixel = _pixels[IndexOf(x, y)];
        if (pixel.A > 0) image.At(x, y) = render::Pixel::From(Scaled(pixel, 1 / pixel.A).WithAlpha(pixel.A));
    });
    return image;
}

void Canvas::Put(int x, int y, Color premultiplied, Blend blend) {
    Color& pixel = _pixels[IndexOf(x, y)];
    // For a half-opaque pixel and paint of alpha 0.5, the alpha becomes 0.75 with Over, stays 0.5
    // with Inside and falls to 0.25 with Erase.
    const float added = blend == Blend::Over ? 1 : blend == Blend::Inside ? pixel.A : 0;
    const Color top = Scaled(premultiplied, added), below = Scaled(pixel, 1 - premultiplied.A);
    pixel = {top.R + below.R, top.G + below.G, top.B + below.B, top.A + below.A};
}

void Canvas::Include(render::Region area) {
    const render::Region wider = RegionOf(CornersOf(Union(_area, area)), 0, _limit);
    if (wider == _area) return;
    // The old pixels are set aside and copied by coordinate, because a new width or origin changes
    // every index.
    const Canvas old = std::exchange(*this, Canvas(_limit));
    _area = wider;
    _pixels.assign(static_cast<size_t>(_area.Width) * _area.Height, Colors::Clear);
    ForEachPixel(old._area, [&](int x, int y) { _pixels[IndexOf(x, y)] = old._pixels[old.IndexOf(x, y)]; });
}

}  // namespace tarnwick::compiler::pictures
