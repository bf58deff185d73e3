/*
 * Builds the sky as a mesh of quads around an eye at the origin, with its colours worked out per
 * vertex. The dome takes SkyColor as it is, while the sun and the clouds are mixed into it
 * beforehand, because Corner makes each vertex opaque. As the mesh is painted without depth, the
 * order in which quads are added decides what hides what: dome, sun, cloud sides, cloud
 * undersides.
 */
#include "engine/render/Sky.h"

namespace tarnwick::render {

namespace {

constexpr float kCloudHeight = 4.5f;
constexpr float kCloudThickness = 0.45f;
/// In cells, each one unit wide.
constexpr int kCloudReach = 24;

// The change is quickest near the horizon. Above it, a height of 0.2 is already 1 - 0.8^3.2, about
// half of the way to SkyTop; below it, SkyBottom is reached at a height of -0.25.
Color SkyColor(const Atmosphere& atmosphere, Vector3 direction) {
    constexpr float kRiseAbove = 3.2f, kRiseBelow = 4;
    const float height = glm::normalize(direction).y;
    if (height < 0) return Lerp(atmosphere.SkyHorizon, atmosphere.SkyBottom, -height * kRiseBelow);
    return Lerp(atmosphere.SkyHorizon, atmosphere.SkyTop, 1 - std::pow(1 - height, kRiseAbove));
}

Vertex Corner(Vector3 position, Color color) {
    return {.Position = position, .Tint = Pixel::From(color.WithAlpha(1))};
}

void AddDome(Mesh& mesh, const Atmosphere& atmosphere) {
    constexpr std::array kElevations{-90.f, -15.f, 0.f, 6.f, 13.f, 22.f, 34.f, 52.f, 90.f};
    constexpr int kSectors = 16;
    const auto corner = [&atmosphere](float elevation, int sector) {
        // The wrapped sector makes the last corner of a ring equal to its first, so no seam opens.
        const Vector3 direction = Euler(-elevation, 360.0f * (sector % kSectors) / kSectors, 0) * kForward;
        return Corner(direction, SkyColor(atmosphere, direction));
    };
    for (size_t ring = 1; ring < kElevations.size(); ++ring) {
        const float low = kElevations[ring - 1], high = kElevations[ring];
        for (int i = 0; i < kSectors; ++i) {
            mesh.AddQuad({corner(low, i), corner(high, i), corner(high, i + 1), corner(low, i + 1)});
        }
    }
}

/// Squares within squares, each nearer to the sun's own colour.
void AddSun(Mesh& mesh, const Atmosphere& atmosphere) {
    constexpr std::array<std::pair<float, float>, 3> kSizesAndStrengths{{{0.1f, 0.14f}, {0.075f, 0.35f}, {0.052f, 1}}};
    if (atmosphere.SunDisc.A <= 0) return;
    const Quaternion facing = LookRotation(atmosphere.SunDirection);
    for (const auto& [size, strength] : kSizesAndStrengths) {
        const auto corner = [&, size = size, strength = strength](float x, float y) {
            // The square stands one unit from the eye, so size is the tangent of half its width:
            // 0.052 is about 3 degrees.
            const Vector3 point = facing * Vector3(x * size, y * size, 1);
            return Corner(point,
                          Lerp(SkyColor(atmosphere, point), atmosphere.SunDisc, strength * atmosphere.SunDisc.A));
        };
        mesh.AddQuad({corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)});
    }
}

/// In [0, 1), and the same on every run.
float Noise(glm::ivec2 cell) {
    // Unsigned arithmetic wraps around, so negative cells work as well as others.
    auto bits = static_cast<std::uint32_t>(cell.x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(cell.y) * 0x85EBCA77u;
    bits = (bits ^ bits >> 15) * 0x2C1B3C6Du;
    // Sixteen bits give at most 65535 / 65536, which stays below 1.
    return static_cast<float>((bits ^ bits >> 13) & 0xFFFF) / 0x10000;
}

float SmoothNoise(Vector2 point) {
    // Floor rather than a plain cast, so that within stays in 0..1 for negative points too.
    const glm::ivec2 cell = glm::floor(point);
    const Vector2 within = point - Vector2(cell);
    return Lerp(Lerp(Noise(cell), Noise(cell + glm::ivec2(1, 0)), within.x),
                Lerp(Noise(cell + glm::ivec2(0, 1)), Noise(cell + 1), within.x), within.y);
}

void AddClouds(Mesh& mesh, const Atmosphere& atmosphere) {
    constexpr Vector2 kCloudSize{2.6f, 1.9f};
    // Blended noise gathers around a half, so the share under a level is not that level.
    const float level = atmosphere.CloudCover > 0 ? Lerp(0.16f, 0.84f, atmosphere.CloudCover) : 0;
    const auto isCloud = [&](glm::ivec2 cell) {
        // Noise is never below 0, so a level of 0 gives no clouds. The division makes them longer
        // along x than along z.
        return glm::length(Vector2(cell)) < kCloudReach && SmoothNoise(Vector2(cell) / kCloudSize) < level;
    };
    const auto corner = [&atmosphere](Vector2 place, float height, float shade) {
        const Vector3 point(place.x, height, place.y);
        // Clouds melt into the sky with distance: halfway out, haze is 0.25 and three quarters of
        // their strength remain.
        const float haze = std::pow(glm::length(place) / kCloudReach, 2.0f);
        const Color lit = Lerp(atmosphere.CloudColor, atmosphere.SkyTop, shade);
        return Corner(point, Lerp(SkyColor(atmosphere, point), lit, (1 - haze) * atmosphere.CloudColor.A));
    };

    std::vector<glm::ivec2> cells;
    for (int z = -kCloudReach; z <= kCloudReach; ++z) {
        for (int x = -kCloudReach; x <= kCloudReach; ++x) {
            if (isCloud({x, z})) cells.emplace_back(x, z);
        }
    }
    std::ranges::sort(cells, std::greater(), [](glm::ivec2 cell) { return cell.x * cell.x + cell.y * cell.y; });

    // From below, an underside is in front of any side that it overlaps: sides go first, and far ones first.
    constexpr float kTop = kCloudHeight + kCloudThickness;
    constexpr float kSideShade = 0.05f, kUndersideShade = 0.16f;
    for (const glm::ivec2& cell : cells) {
        for (const glm::ivec2& out : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
            // Skips a side that touches another cloud cell, and one that does not face the eye.
            // The cell (3, 0) can show only its side towards (-1, 0), and the cell overhead shows
            // none.
            if (isCloud(cell + out) || out.x * cell.x + out.y * cell.y >= 0) continue;
            const Vector2 middle = Vector2(cell) + Vector2(out) / 2.0f, along = Vector2(-out.y, out.x) / 2.0f;
            const float shade = out.x == 0 ? 0 : kSideShade;
            mesh.AddQuad({corner(middle - along, kCloudHeight, shade), corner(middle - along, kTop, shade),
                          corner(middle + along, kTop, shade), corner(middle + along, kCloudHeight, shade)});
        }
    }
    for (const glm::ivec2& cell : cells) {
        const auto underside = [&](float x, float z) {
            return corner(Vector2(cell) + Vector2(x, z) / 2.0f, kCloudHeight, kUndersideShade);
        };
        mesh.AddQuad({underside(-1, -1), underside(1, -1), underside(1, 1), underside(-1, 1)});
    }
}

}  // namespace

std::unique_ptr<Mesh> BuildSky(const Atmosphere& atmosphere) {
    const Material material{.Lighting = Shading::Unlit, .IsDoubleSided = true};
    auto mesh = std::make_unique<Mesh>();
    AddDome(*mesh, atmosphere);
    AddSun(*mesh, atmosphere);
    // Closed here so that the clouds fall into the next part, which is kCloudPart.
    mesh->EndPart(material);
    AddClouds(*mesh, atmosphere);
    mesh->EndPart(material);
    return mesh;
}

}  // namespace tarnwick::render
