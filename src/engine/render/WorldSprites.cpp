/*
 * Draws sprites, trails and blob shadows as unlit quads. What depends on time or on the world, the
 * trail's points and the shadow's spot, is gathered in OnLateUpdate, and Submit only reads it, so
 * that it can run once for each camera. Each Submit leaves early when it has nothing to show, then
 * opens a batch with BeginQuads before it adds its quads.
 */
#include "engine/render/WorldSprites.h"

#include "engine/physics/Physics.h"
#include "engine/render/Curve.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Stage.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick::render {

TARNWICK_COMPONENT(SpriteRenderer);
TARNWICK_COMPONENT(TrailRenderer);
TARNWICK_COMPONENT(BlobShadow);

namespace {

// Made on the first call and kept for the rest of the run, since a Look holds only a pointer to
// it.
const Texture& SoftSpot() {
    static const std::shared_ptr<Texture> texture = [] {
        constexpr int kSide = 32;
        constexpr float kCore = 0.45f;
        Image image(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const float distance = glm::length(Vector2(x, y) / (kSide - 1.0f) * 2.0f - 1.0f);
                image.At(x, y) = Pixel::From(Colors::White.WithAlpha(1 - glm::smoothstep(kCore, 1.0f, distance)));
            }
        }
        return Texture::Create(std::move(image));
    }();
    return *texture;
}

}  // namespace

void SpriteRenderer::Submit(DrawQueue& queue) const {
    const Node& node = GetNode();
    const float aspect = Picture && Picture->Area.Height > 0 ? Picture->Size().x / Picture->Size().y : 1;
    const Vector2 half = Vector2(node.WorldScale()) * Vector2(aspect, 1) * (Size / 2);
    const Vector3 center = node.Position();
    // Half the diagonal on every axis bounds the sprite however it is turned, billboards included.
    if (Tint.A <= 0 || !queue.Sees({center - glm::length(half), center + glm::length(half)})) return;

    Look look;
    look.Picture = Picture ? Picture->Atlas.Target.get() : nullptr;
    look.Blending = Blending;
    look.IsSeenThroughWalls = IsSeenThroughWalls;
    const Quaternion rotation = IsBillboard ? queue.ViewRotation() : node.Rotation();
    queue.BeginQuads(look, center);
    queue.AddSprite(Picture.get(), center, rotation * kRight * half.x, rotation * kUp * half.y, Tint);
}

void SpriteRenderer::Describe(FieldTable& fields) {
    fields("Sprite", Picture);
    fields("Tint", Tint);
    fields("Size", Size);
    fields("Blending", Blending);
    fields("Billboard", IsBillboard);
    fields("ThroughWalls", IsSeenThroughWalls);
}

void TrailRenderer::Clear() {
    _points = {{GetNode().Position(), GetClock().Time()}};
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Otherwise the ribbon would stretch from where the node was disabled to where it is now.
    _points.clear();
}

void TrailRenderer::OnLateUpdate() {
    const double now = GetClock().Time();
    _points.push_front({GetNode().Position(), now});
    // One expired point stays, so that the tail slides along its last stretch.
    while (_points.size() > 2 && _points[_points.size() - 2].Time <= now - Time) _points.pop_back();
}

void TrailRenderer::Submit(DrawQueue& queue) const {
    constexpr float kDefaultWidth = 0.1f;
    if (_points.size() < 2 || Time <= 0) return;
    Look look;
    look.Blending = Blending;
    queue.BeginQuads(look, _points.front().Position);

    const auto ageOf = [this](const Point& point) { return static_cast<float>(_points[0].Time - point.Time) / Time; };
    std::optional<std::pair<Vertex, Vertex>> previous;
    for (size_t i = 1; i < _points.size(); ++i) {
        const Point &newer = _points[i - 1], &older = _points[i];
        const Vector3 along = Normalized(older.Position - newer.Position);
        // A node at rest leaves points in one place, which give no direction. The ribbon stays
        // joined, as previous is kept.
        if (along == Vector3(0)) continue;
        const auto edgeAt = [&](Vector3 point, float age) {
            const Vector3 toEye = queue.Eye() - point;
            // Thinner than a pixel, it would break up into dots.
            const float width = std::max(Sample(Widths, age, kDefaultWidth), glm::length(toEye) * queue.PixelSize());
            // Square to both the stretch and the line of sight, so the ribbon turns its full width
            // to this camera.
            const Vector3 across = Normalized(glm::cross(along, toEye)) * (width / 2);
            const Pixel tint = Pixel::From(Sample(Colors, age, Color{}));
            return std::pair(Vertex{.Position = point - across, .Tint = tint},
                             Vertex{.Position = point + across, .Tint = tint});
        };
        const float from = ageOf(newer), to = ageOf(older);
        // Cuts the last stretch where the age is 1: between ages 0.67 and 1.17, that is two thirds
        // of the way along.
        const Vector3 end = to > 1 ? Lerp(newer.Position, older.Position, InverseLerp(from, to, 1)) : older.Position;
        // Starting on the edge where the last quad ended leaves no gap at a bend.
        const auto head = previous ? *previous : edgeAt(newer.Position, from);
        previous = edgeAt(end, to);
        queue.AddQuad({head.first, head.second, previous->second, previous->first});
    }
}

void TrailRenderer::Describe(FieldTable& fields) {
    fields("Time", Time);
    fields("Widths", Widths);
    fields("Colors", Colors);
    fields("Blending", Blending);
}

void BlobShadow::OnLateUpdate() {
    // From a little above, as feet may rest exactly on the ground.
    constexpr float kLift = 0.3f;
    if (!GetWorld().Get<Stage>().IsPainted) return;
    const physics::Ray ray{GetNode().Position() + kUp * kLift, -kUp};
    // The lift is added to the length, so that the ray still ends Reach below the node.
    const auto hit = GetWorld().Get<physics::Physics>().Raycast(ray, Reach + kLift, Ground);
    _spot = hit ? std::optional(Spot{hit->Point, hit->Normal}) : std::nullopt;
}

void BlobShadow::Submit(DrawQueue& queue) const {
    constexpr float kAboveGround = 0.02f;
    if (!_spot) return;
    // At 2 m up with a Reach of 5, nearness is 0.6: the radius shrinks to 0.8 of its full size and
    // the strength to 0.6.
    const float nearness = 1 - Clamp01((GetNode().Position().y - _spot->Point.y) / Reach);
    const float radius = Radius * GetNode().WorldScale().x * Lerp(0.5f, 1.0f, nearness);
    // Lifted along the normal, or it would fight the ground for the same depth.
    const Vector3 center = _spot->Point + _spot->Normal * kAboveGround;
    if (!queue.Sees({center - radius, center + radius})) return;

    Look look;
    look.Picture = &SoftSpot();
    // The normal is the forward axis here, so kForward serves as the up hint: on level ground kUp
    // would be parallel to the normal.
    const Quaternion rotation = LookRotation(_spot->Normal, kForward);
    queue.BeginQuads(look, center);
    queue.AddSprite(nullptr, center, rotation * kRight * radius, rotation * kUp * radius,
                    Colors::Black.WithAlpha(Strength * nearness));
}

void BlobShadow::Describe(FieldTable& fields) {
    fields("Radius", Radius);
    fields("Strength", Strength);
    fields("Reach", Reach);
    fields("Ground", Ground);
}

}  // namespace tarnwick::render
