/*
 * Holds a grid of signed distances to an outline, measured at pixel centres and negative inside.
 * The constructor measures edges without a sign, then negates the inside, then applies the growth,
 * and this order matters. Add, Cut, Keep and Hollow combine or reshape finished fields with a
 * minimum, a maximum or an absolute value per cell.
 */
#include "compiler/pictures/Field.h"

#include <algorithm>

namespace tarnwick::compiler::pictures {
namespace {

// A closed contour of n points has n edges, an open one n - 1.
template <class Visit>
void ForEachEdge(const Outline& outline, Visit visit) {
    for (const Contour& contour : outline.Contours) {
        for (size_t i = 1; i < contour.size(); ++i) visit(contour[i - 1], contour[i]);
        if (outline.IsClosed && !contour.empty()) visit(contour.back(), contour.front());
    }
}

}  // namespace

Bounds CornersOf(render::Region area) {
    return {{area.X, area.Y}, {area.X + area.Width, area.Y + area.Height}};
}

render::Region Union(render::Region a, render::Region b) {
    // An empty region is left out, or its origin would stretch the result.
    if (a.Width * a.Height == 0) return b;
    if (b.Width * b.Height == 0) return a;
    const int x = std::min(a.X, b.X), y = std::min(a.Y, b.Y);
    return {x, y, std::max(a.X + a.Width, b.X + b.Width) - x, std::max(a.Y + a.Height, b.Y + b.Height) - y};
}

// Rounds outwards to whole pixels: 2.3 to 5.1 with a margin of 1 gives pixels 1 to 6. Clamping the
// end to no less than `first` keeps sizes from going negative, so bounds outside the limit give an
// empty region.
render::Region RegionOf(const Bounds& bounds, float margin, render::Region limit) {
    const Bounds most = CornersOf(limit);
    const glm::ivec2 first = glm::clamp(glm::floor(bounds.Min - margin), most.Min, most.Max);
    const glm::ivec2 end = glm::clamp(glm::ceil(bounds.Max + margin), Vector2(first), most.Max);
    return {first.x, first.y, end.x - first.x, end.y - first.y};
}

Field::Field(render::Region area) : _area(area), _distances(static_cast<size_t>(area.Width) * area.Height, kFar) {}

Field::Field(const Outline& outline, float reach, render::Region limit)
    : Field(RegionOf(BoundsOf(outline), reach + std::abs(outline.Grow), limit)) {
    // The growth is added to the reach because subtracting it later moves the edge by that much.
    ForEachEdge(outline, [&](Vector2 from, Vector2 to) { MeasureEdge(from, to, reach + std::abs(outline.Grow)); });
    if (outline.IsClosed) NegateInside(outline);
    for (float& distance : _distances) distance -= outline.Grow;
}

void Field::MeasureEdge(Vector2 from, Vector2 to, float reach) {
    const float alongX = to.x - from.x, alongY = to.y - from.y;
    // The lower bound lets an edge of no length count as a point instead of dividing by zero.
    const float inverseSquare = 1 / std::max(alongX * alongX + alongY * alongY, 1e-9f);
    ForEachPixel(RegionOf({glm::min(from, to), glm::max(from, to)}, reach, _area), [&](int x, int y) {
        float offsetX = x + 0.5f - from.x, offsetY = y + 0.5f - from.y;
        // How far along the edge the closest point lies, held to its ends. For an edge from (0,0)
        // to (4,0), the centre (5.5,2.5) gives 1 and a distance of about 2.92.
        const float nearest = Clamp01((offsetX * alongX + offsetY * alongY) * inverseSquare);
        offsetX -= alongX * nearest, offsetY -= alongY * nearest;
        float& distance = Cell(x, y);
        distance = std::min(distance, std::sqrt(offsetX * offsetX + offsetY * offsetY));
    });
}

void Field::NegateInside(const Outline& outline) {
    std::vector<std::pair<float, int>> crossings;
    for (int y = _area.Y; y < _area.Y + _area.Height; ++y) {
        const float level = y + 0.5f;
        crossings.clear();
        ForEachEdge(outline, [&](Vector2 from, Vector2 to) {
            // Counting a point on the level with the lower side makes a shared corner cross once,
            // and leaves out horizontal edges.
            if ((from.y <= level) == (to.y <= level)) return;
            crossings.emplace_back(Lerp(from.x, to.x, InverseLerp(from.y, to.y, level)), from.y < to.y ? 1 : -1);
        });
        std::ranges::sort(crossings);
        auto next = crossings.begin();
        for (int x = _area.X, winding = 0; x < _area.X + _area.Width; ++x) {
            // Sorted crossings let one sweep along the row keep the winding. Nested contours of
            // the same direction stay filled; opposite ones cancel to 0 and make a hole.
            for (; next != crossings.end() && next->first < x + 0.5f; ++next) winding += next->second;
            if (winding != 0) Cell(x, y) = -Cell(x, y);
        }
    }
}

void Field::Add(const Field& other) {
    // The grid grows first, its new cells starting at kFar, so the minimum has a place for each
    // cell of the other field.
    if (const render::Region area = Union(_area, other._area); area != _area) {
        Field wider(area);
        ForEachPixel(_area, [&](int x, int y) { wider.Cell(x, y) = Cell(x, y); });
        *this = std::move(wider);
    }
    ForEachPixel(other._area, [&](int x, int y) { Cell(x, y) = std::min(Cell(x, y), other.At(x, y)); });
}

// Negating the other field swaps its inside and outside, so the maximum keeps only what lies
// outside it.
void Field::Cut(const Field& other) {
    ForEachPixel(_area, [&](int x, int y) { Cell(x, y) = std::max(Cell(x, y), -other.At(x, y)); });
}

void Field::Keep(const Field& other) {
    ForEachPixel(_area, [&](int x, int y) { Cell(x, y) = std::max(Cell(x, y), other.At(x, y)); });
}

// Leaves a band centred on the edge. With a width of 4, a distance of -1 becomes -1, still inside,
// while -3 becomes 1, outside.
void Field::Hollow(float width) {
    for (float& distance : _distances) distance = std::abs(distance) - width / 2;
}

}  // namespace tarnwick::compiler::pictures
