#include "compiler/maps/Lightmap.h"

#include <algorithm>
#include <numbers>
#include <numeric>

#include "compiler/maps/SolidTree.h"

namespace tarnwick::compiler::maps {

namespace {

using Chart = Lightmap::Chart;

/// Rays start this far off their face.
constexpr float kLift = 0.02f;
constexpr float kSunReach = 200;
/// What is further away than this neither shades a face nor bounces light onto it.
constexpr float kSkyReach = 7;
/// The share of the sky's light that a hit blocks when it is very near, and when it is nearly out of reach.
constexpr float kNearShade = 0.92f, kFarShade = 0.3f;
constexpr float kBounce = 0.38f;
/// Each texel in a square of this side takes other directions, and a blur of that size adds them up.
constexpr int kWeave = 3;
constexpr int kRaysPerTexel = 6;
/// A texel at a shadow's edge takes this many samples of the sun along each side.
constexpr int kSunSamples = 4;
/// Scenery this far from the play area has texels twice as large, and so on for each doubling.
constexpr float kDetailDistance = 6;
constexpr float kMostTexelsAcross = 500;
/// Slow patches of lighter and darker that hide the repetition of a texture.
constexpr float kMottle = 0.09f, kMottleSize = 2.7f;

Vector3 Rgb(const Color& colour) {
    return {colour.R, colour.G, colour.B};
}

/// Smooth, from -0.5 to 0.5.
float Noise(Vector3 point) {
    const glm::ivec3 cell = glm::floor(point);
    const Vector3 share = glm::smoothstep(0.0f, 1.0f, glm::fract(point));
    float sum = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::ivec3 step(corner & 1, corner >> 1 & 1, corner >> 2);
        const glm::uvec3 at = cell + step;
        const unsigned hash = (at.x * 73856093u ^ at.y * 19349663u ^ at.z * 83492791u) * 2654435761u;
        const Vector3 weight = glm::mix(1.0f - share, share, Vector3(step));
        sum += weight.x * weight.y * weight.z * static_cast<float>(hash >> 24) / 255;
    }
    return sum - 0.5f;
}

Chart ChartFor(const Face& face, const MapSource& map) {
    const Extent extent = ExtentOf(face.Outline);
    const Vector3 gap = glm::max(glm::max(map.PlayArea.Min - extent.Max, extent.Min - map.PlayArea.Max), 0.0f);
    float texel = 1 / map.Light.TexelsPerMetre;
    for (float distance = glm::length(gap); distance > kDetailDistance; distance /= 2) texel *= 2;
    if (map.Paints.Paints()[face.Finish.Paint].Flows) texel *= 2;
    while (glm::length(extent.Size()) > texel * kMostTexelsAcross) texel *= 2;

    const auto [across, down] = face.Plane.Axes();
    Extent span;
    for (const Vector3& point : face.Outline)
        span.Add(Vector3(glm::dot(point, across), glm::dot(point, down), 0) / texel);
    // Texels are centred between the grid lines, which most walls stand on, and reach past every edge.
    const Vector3 first = glm::floor(span.Min - 0.5f) + 0.5f;
    const glm::ivec3 count = glm::max(glm::ivec3(glm::ceil(span.Max - first)) + 1, kWeave);
    return {face.Plane.Normal * face.Plane.Offset + (across * first.x + down * first.y) * texel,
            across * texel,
            down * texel,
            {0, 0, count.x, count.y}};
}

/// Lights one chart after another.
class Baker {
public:
    explicit Baker(const MapSource& map) : _map(map), _shading(map.Solids, &Solid::CastsShadow) {
        // A sunflower spiral over a disc, raised onto the hemisphere, weights directions by their cosine.
        constexpr int kCount = kWeave * kWeave * kRaysPerTexel;
        constexpr float kGoldenAngle = std::numbers::pi_v<float> * (3 - 2.236068f);
        for (float i = 0; i < kCount; ++i) {
            const float share = (i + 0.5f) / kCount, radius = std::sqrt(share);
            _directions.emplace_back(radius * std::cos(i * kGoldenAngle), radius * std::sin(i * kGoldenAngle),
                                     std::sqrt(1 - share));
        }
    }

    void Bake(const Face& face, const Chart& chart, render::Image& picture) {
        _face = &face;
        _chart = &chart;
        std::tie(_across, _down) = face.Plane.Axes();
        _texels.assign(static_cast<size_t>(chart.Area.Width) * chart.Area.Height, {});
        if (_map.Paints.Paints()[face.Finish.Paint].Glows) {
            forEach([](Texel& texel, int, int) { texel.Light = {1, 1, 1, 0}; });
        } else {
            forEach([&](Texel& texel, int x, int y) { sample(texel, x, y); });
            forEach([&](Texel& texel, int x, int y) { finish(texel, x, y); });
            fillBuried();
        }
        forEach([&](Texel& texel, int x, int y) {
            const Vector4 light = glm::clamp(texel.Light * Vector4(0.5f, 0.5f, 0.5f, 1), 0.0f, 1.0f);
            picture.At(chart.Area.X + x, chart.Area.Y + y) = render::Pixel::From({light.r, light.g, light.b, light.a});
        });
    }

private:
    struct Texel {
        Vector3 Position;
        bool IsOpen = false;
        bool SeesSun = false;
        Vector3 Sky;
        Vector4 Light;
    };

    template <class Visit>
    void forEach(Visit visit) {
        for (int y = 0; y < _chart->Area.Height; ++y) {
            for (int x = 0; x < _chart->Area.Width; ++x) visit(at(x, y), x, y);
        }
    }

    /// Visits the open texels of a square about (x, y) that is moved to lie within the chart.
    template <class Visit>
    void forNeighbours(int x, int y, Visit visit) {
        const int left = std::clamp(x - kWeave / 2, 0, _chart->Area.Width - kWeave);
        const int top = std::clamp(y - kWeave / 2, 0, _chart->Area.Height - kWeave);
        for (int row = top; row < top + kWeave; ++row) {
            for (int column = left; column < left + kWeave; ++column) {
                if (at(column, row).IsOpen) visit(at(column, row));
            }
        }
    }

    Texel& at(int x, int y) { return _texels[static_cast<size_t>(y) * _chart->Area.Width + x]; }
    bool facesSun() const { return glm::dot(_face->Plane.Normal, _map.Light.ToSun) > 0; }
    bool seesSun(Vector3 point) const { return !_shading.IsBlocked(point, _map.Light.ToSun, kSunReach); }

    /// A texel beyond the face's edge takes the light at the edge, which keeps light from leaking through walls.
    Vector3 ontoFace(Vector3 point) const {
        const Polygon& outline = _face->Outline;
        for (size_t i = 0; i < outline.size(); ++i) {
            const Vector3 inward =
                Normalized(glm::cross(_face->Plane.Normal, outline[(i + 1) % outline.size()] - outline[i]));
            point += inward * std::max(0.0f, kLift - glm::dot(point - outline[i], inward));
        }
        return point + _face->Plane.Normal * kLift;
    }

    void sample(Texel& texel, int x, int y) const {
        texel.Position =
            ontoFace(_chart->Origin + _chart->Across * static_cast<float>(x) + _chart->Down * static_cast<float>(y));
        texel.IsOpen = !_shading.Contains(texel.Position);
        if (!texel.IsOpen) return;
        texel.SeesSun = facesSun() && seesSun(texel.Position);
        for (size_t i = y % kWeave * kWeave + x % kWeave; i < _directions.size(); i += size_t{kWeave} * kWeave) {
            const Vector3 local = _directions[i];
            texel.Sky += lightFrom(texel.Position, _across * local.x + _down * local.y + _face->Plane.Normal * local.z);
        }
    }

    Vector3 lightFrom(Vector3 point, Vector3 direction) const {
        const Lighting& light = _map.Light;
        // The sky is brighter on the sun's side, which tells apart the walls that the sun misses.
        constexpr float kSunSide = 0.2f;
        const Vector3 open = Lerp(Rgb(light.Ground), Rgb(light.Sky), direction.y + 0.6f) *
                             (1 + kSunSide * (direction.x * light.ToSun.x + direction.z * light.ToSun.z));
        const auto hit = _shading.Cast(point, direction, kSkyReach);
        if (!hit) return open;
        const float nearness = 1 - hit->Distance / kSkyReach;
        const float shade = Lerp(kFarShade, kNearShade, nearness * nearness * nearness);
        if (hit->Face->Finish.Paint == Finish::kUndrawn) return open * (1 - shade);
        const float sunward = std::max(0.0f, glm::dot(hit->Face->Plane.Normal, light.ToSun));
        const Vector3 bounce =
            _map.Paints.Paints()[hit->Face->Finish.Paint].Average * (open + Rgb(light.Sun) * sunward);
        return Lerp(open, bounce * kBounce, shade);
    }

    void finish(Texel& texel, int x, int y) {
        if (!texel.IsOpen) return;
        Vector3 sky;
        float rays = 0;
        bool isAtShadowEdge = false;
        forNeighbours(x, y, [&](const Texel& other) {
            sky += other.Sky;
            rays += kRaysPerTexel;
            isAtShadowEdge |= other.SeesSun != texel.SeesSun;
        });
        const float mottle = 1 + 2 * kMottle * Noise(texel.Position / kMottleSize);
        texel.Light = {sky / rays * mottle + lampLight(texel.Position),
                       isAtShadowEdge ? sunShare(texel) : texel.SeesSun};
    }

    float sunShare(const Texel& texel) const {
        // Samples reach into the neighbours, so that a slanted edge comes out straight.
        constexpr float kSpread = 1.5f;
        float open = 1, lit = texel.SeesSun;
        for (float row = 0; row < kSunSamples; ++row) {
            for (float column = 0; column < kSunSamples; ++column) {
                const Vector2 grid(column + (row + 0.5f) / kSunSamples, row + (column + 0.5f) / kSunSamples);
                const Vector2 offset = (grid / static_cast<float>(kSunSamples) - 0.5f) * kSpread;
                const Vector3 point = texel.Position + _chart->Across * offset.x + _chart->Down * offset.y;
                if (_shading.Contains(point)) continue;
                ++open;
                lit += seesSun(point);
            }
        }
        return lit / open;
    }

    Vector3 lampLight(Vector3 point) const {
        Vector3 sum;
        for (const Lamp& lamp : _map.Lamps) {
            const float nearness = 1 - glm::distance(lamp.Position, point) / lamp.Reach;
            if (nearness <= 0) continue;
            const float facing = glm::dot(Normalized(lamp.Position - point), _face->Plane.Normal);
            if (facing <= 0 || _shading.IsBlocked(point, lamp.Position)) continue;
            sum += lamp.Light * nearness * nearness * (0.4f + 0.6f * facing);
        }
        return sum;
    }

    /// A texel inside a solid shows at the solid's foot, so it takes the light beside it.
    void fillBuried() {
        forEach([&](Texel& texel, int x, int y) {
            if (texel.IsOpen) return;
            Vector4 sum;
            float count = 0;
            forNeighbours(x, y, [&](const Texel& other) { sum += other.Light, ++count; });
            texel.Light = count > 0 ? sum / count : Vector4(Rgb(_map.Light.Ground) * 0.7f, 0);
        });
    }

    const MapSource& _map;
    SolidTree _shading;
    std::vector<Vector3> _directions;

    const Face* _face = nullptr;
    const Chart* _chart = nullptr;
    Vector3 _across, _down;
    std::vector<Texel> _texels;
};

}  // namespace

Lightmap::Lightmap(const MapSource& map, const std::vector<Face>& faces) {
    for (const Face& face : faces) _charts.push_back(ChartFor(face, map));
    pack();
    Baker baker(map);
    for (size_t i = 0; i < faces.size(); ++i) baker.Bake(faces[i], _charts[i], _picture);
}

void Lightmap::pack() {
    std::vector<render::Region*> areas;
    int texels = 0, widest = 0;
    for (Chart& chart : _charts) {
        areas.push_back(&chart.Area);
        texels += chart.Area.Width * chart.Area.Height;
        widest = std::max(widest, chart.Area.Width);
    }
    int width = 16;
    while (width < widest || 2 * width * width < texels) width *= 2;

    // Shelves, the tallest first.
    std::ranges::stable_sort(areas, std::greater(), &render::Region::Height);
    int x = 0, shelfTop = 0, height = 1;
    for (render::Region* area : areas) {
        if (x + area->Width > width) x = 0, shelfTop = height;
        area->X = x;
        area->Y = shelfTop;
        x += area->Width;
        height = std::max(height, shelfTop + area->Height);
    }
    _picture = render::Image(width, height);
}

Vector2 Lightmap::At(size_t face, Vector3 point) const {
    const Chart& chart = _charts[face];
    const Vector3 offset = (point - chart.Origin) / glm::dot(chart.Across, chart.Across);
    const Vector2 texel(glm::dot(offset, chart.Across), glm::dot(offset, chart.Down));
    return (Vector2(chart.Area.X, chart.Area.Y) + texel + 0.5f) / Vector2(_picture.Width, _picture.Height);
}

}  // namespace tarnwick::compiler::maps
