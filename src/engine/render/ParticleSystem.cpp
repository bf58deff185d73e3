/*
 * Emits, moves and draws particles, and removes the node of an effect that has finished. Restart
 * sets the clock, OnLateUpdate then advances the living particles and emits those that are due,
 * and Submit turns them into quads for the DrawQueue. A particle's age runs from 0 to 1 over its
 * life, and the curves for size, colour and glow are sampled by it. Play and Stop act on the
 * systems of the whole subtree, while IsPlaying answers for one alone; OneShotEffect asks each of
 * them in turn.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/physics/Physics.h"
#include "engine/render/Curve.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Stage.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick::render {

TARNWICK_COMPONENT(ParticleSystem);
TARNWICK_COMPONENT(OneShotEffect);

namespace {

float Draw(Vector2 range) {
    return Random::Range(range.x, range.y);
}

}  // namespace

void ParticleSystem::Play() {
    for (ParticleSystem* system : GetNode().GetComponentsInChildren<ParticleSystem>()) system->Restart();
}

void ParticleSystem::Stop() {
    for (ParticleSystem* system : GetNode().GetComponentsInChildren<ParticleSystem>()) system->_isEmitting = false;
}

bool ParticleSystem::IsPlaying() const {
    // Stays true after the emission ends until the longest-lived particle can have died.
    return IsActiveAndEnabled() && (_isEmitting || _lifeLeft > 0);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    _particles.clear();
    _lifeLeft = 0;
    _isEmitting = false;
    if (PlayOnAwake) Restart();
}

void ParticleSystem::Restart() {
    // Living particles are kept and fade out beside the new ones. The clock starts below zero, so
    // that the delay passes before anything is emitted.
    _isEmitting = true;
    _hasBurst = false;
    _time = -Delay;
    _due = 0;
}

void ParticleSystem::OnLateUpdate() {
    const float seconds = DeltaTime();
    _lifeLeft -= seconds;
    // Before the emission, so that new particles are first drawn where they were born, at age 0.
    Advance(seconds);
    if (!_isEmitting) return;
    _time += seconds;
    if (_time < 0) return;

    // Only the emission depends on painting. The clock runs on regardless, so an effect ends at
    // the same time in a world that draws nothing.
    if (GetWorld().Get<Stage>().IsPainted) EmitDue(seconds);
    _lifeLeft = std::max(Lifetime.x, Lifetime.y);
    // Checked after the emission, so that even a Duration of 0 gives its burst once.
    _isEmitting = Loop || _time < Duration;
}

void ParticleSystem::Advance(float seconds) {
    if (_particles.empty()) return;
    // Exponential, so that the slowing does not depend on the frame rate: two steps of half the
    // time keep as much speed as one whole step. A Drag of 1 keeps about 37% after a second.
    const float kept = std::exp(-Drag * seconds);
    for (Particle& particle : _particles) {
        particle.Age += particle.AgePerSecond * seconds;
        particle.Angle += particle.Spin * seconds;
        particle.Velocity = particle.Velocity * kept + physics::kGravity * (Gravity * seconds);
        // Drift moves the particle without entering its velocity, so drag does not slow it.
        particle.Position += (particle.Velocity + Drift) * seconds;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= 1; });
}

void ParticleSystem::EmitDue(float seconds) {
    const Vector3 position = GetNode().Position();
    if (!std::exchange(_hasBurst, true)) {
        // Also the start of the way measured below, so that what the node moved before its first
        // emission earns no particles.
        _lastPosition = position;
        for (int i = 0; i < Burst; ++i) Emit(position);
    }
    // Spread along the way, so that a fast node leaves no gaps.
    const Vector3 from = std::exchange(_lastPosition, position);
    const float earned = Rate * seconds + RatePerMetre * glm::distance(from, position);
    // A NaN would stick in _due and silence the system until the next Restart.
    if (!std::isfinite(earned)) return;
    // The fraction left over waits for the next frame: 30 a second at 60 frames earns 0.5 a frame,
    // so one particle every second frame. The loop leaves _due under 1, so when nothing is earned
    // it does not run, and the division by `earned` is never by zero. The cap bounds the work
    // after a very long frame.
    for (_due = std::min<float>(_due + earned, kMostParticles); _due >= 1; --_due) {
        // Counted back from the present position. With 2.5 earned and nothing left over, the two
        // particles appear 60% and 20% of the way back, the older one first.
        Emit(Lerp(position, from, (_due - 1) / earned));
    }
}

void ParticleSystem::Emit(Vector3 origin) {
    constexpr float kShortestLife = 0.001f;
    if (_particles.size() >= kMostParticles) return;
    const float spread = glm::radians(Spread), around = Random::Range(0.0f, glm::two_pi<float>());
    // The cosine of the angle to the node's z axis. An even draw of the cosine, not of the angle,
    // spreads directions evenly over the sphere: a Spread of 0 goes straight ahead, 90 fills a
    // half sphere and 180 a whole one. A ring instead takes a band around the plane across that
    // axis, and a Spread of 0 makes it flat.
    const float along = IsRing ? std::sin(spread) * Random::Range(-1.0f, 1.0f) : Random::Range(std::cos(spread), 1.0f);
    // Rounding could push the difference just below zero, where the square root is NaN.
    const Vector2 across = Vector2(std::cos(around), std::sin(around)) * std::sqrt(std::max(0.0f, 1 - along * along));
    const float scale = GetNode().WorldScale().x;
    const Vector3 outward = GetNode().TransformDirection({across, along}) * scale;

    _particles.push_back({
        .Position = (IsAttached ? Vector3(0) : origin) + outward * Draw(Radius),
        .Velocity = outward * Draw(Speed),
        .Axis = Random::OnUnitSphere(),
        .Tint = Palette.empty() ? Tint : Tint * Palette[Random::Range(0, static_cast<int>(Palette.size()))],
        .Size = Draw(Size) * scale,
        .Angle = Spin == 0 ? 0 : Random::Range(0.0f, 360.0f),
        .Spin = Random::Range(-Spin, Spin),
        .AgePerSecond = 1 / std::max(Draw(Lifetime), kShortestLife),
    });
}

void ParticleSystem::Submit(DrawQueue& queue) const {
    if (_particles.empty()) return;
    const Vector3 origin = IsAttached ? GetNode().Position() : Vector3(0);
    const bool isCube = Form == ParticleForm::Cube;
    Look look;
    look.Picture = Picture && !isCube ? Picture->Atlas.Target.get() : nullptr;
    look.Lighting = isCube ? Shading::Lit : Shading::Unlit;
    look.Blending = Blending;
    // The whole system is sorted by its first particle, the oldest one alive.
    queue.BeginQuads(look, origin + _particles.front().Position);

    for (const Particle& particle : _particles) {
        const Vector3 center = origin + particle.Position;
        const float size = particle.Size * Sample(Sizes, particle.Age, 1.0f);
        // The box reaches a full size to each side, twice the half side, because a turned cube's
        // corners lie up to 0.87 of its size from the centre.
        if (!queue.Sees({center - size, center + size})) continue;
        const Color color = particle.Tint * Sample(Colors, particle.Age, Color{});
        isCube ? SubmitCube(queue, particle, center, size, color) : SubmitQuad(queue, particle, center, size, color);
    }
}

void ParticleSystem::SubmitCube(DrawQueue& queue, const Particle& particle, Vector3 center, float size,
                                Color color) const {
    // One that reaches the eye would fill the screen: it shrinks away instead.
    constexpr float kLargestShareOfDistance = 0.45f;
    const Vector3 toEye = queue.Eye() - center;
    // A cube of size 1 whose centre is 1 metre from the eye is drawn at 0.45. The eye thus stays
    // outside the cube, and at a distance of zero nothing is drawn.
    const float half = std::min(size, glm::length(toEye) * kLargestShareOfDistance) / 2;
    const glm::mat3 axes = glm::mat3_cast(AngleAxis(particle.Angle, particle.Axis));

    Vertex vertex{.Tint = Pixel::From(color)};
    vertex.Glow = static_cast<std::uint8_t>(Clamp01(Sample(Glow, particle.Age, 0.0f)) * 255);
    for (int axis = 0; axis < 3; ++axis) {
        // Of two opposite faces, at most one looks at the eye.
        const float side = glm::dot(axes[axis], toEye);
        // The eye sees a face only from beyond its plane. For half a side of 0.5 and an eye 3
        // metres straight along one axis, that axis gives one face and the other two, at 0, give
        // none.
        if (std::abs(side) <= half) continue;
        vertex.Normal = side > 0 ? axes[axis] : -axes[axis];
        const Vector3 middle = center + vertex.Normal * half;
        const Vector3 u = axes[(axis + 1) % 3] * half, v = axes[(axis + 2) % 3] * half;
        const auto at = [&vertex](Vector3 position) { return vertex.Position = position, vertex; };
        // The order is the same for both of two opposite faces, so one of them winds the other
        // way. The look that Submit starts from is double-sided, which lets both show.
        queue.AddQuad({at(middle - u - v), at(middle - u + v), at(middle + u + v), at(middle + u - v)});
    }
}

void ParticleSystem::SubmitQuad(DrawQueue& queue, const Particle& particle, Vector3 center, float size,
                                Color color) const {
    const float half = size / 2;
    if (Form == ParticleForm::Streak) {
        // Half the way covered in Stretch seconds. At 10 metres a second, with a Stretch of 0.1
        // and a size of 0.2, the streak runs from 0.1 ahead of the particle to 1.1 behind it.
        const Vector3 along = (particle.Velocity + Drift) * (Stretch / 2);
        // At right angles to both the motion and the line to the eye, so that the streak shows its
        // broad side.
        const Vector3 across = Normalized(glm::cross(Normalized(along), queue.Eye() - center));
        return queue.AddSprite(Picture.get(), center - along, across * half, along + Normalized(along) * half, color);
    }
    const Quaternion facing = Form == ParticleForm::Flat ? GetNode().Rotation() : queue.ViewRotation();
    // The particle's own angle is applied first, so it spins within the plane of the sprite
    // whichever way that faces.
    const Quaternion rotation = facing * AngleAxis(particle.Angle, kForward);
    queue.AddSprite(Picture.get(), center, rotation * kRight * half, rotation * kUp * half, color);
}

void ParticleSystem::Describe(FieldTable& fields) {
    fields("PlayOnAwake", PlayOnAwake);
    fields("Delay", Delay);
    fields("Burst", Burst);
    fields("Rate", Rate);
    fields("RatePerMetre", RatePerMetre);
    fields("Duration", Duration);
    fields("Loop", Loop);
    fields("Spread", Spread);
    fields("Ring", IsRing);
    fields("Radius", Radius);
    fields("Speed", Speed);
    fields("Drift", Drift);
    fields("Gravity", Gravity);
    fields("Drag", Drag);
    fields("Attached", IsAttached);
    fields("Lifetime", Lifetime);
    fields("Form", Form);
    fields("Blending", Blending);
    fields("Sprite", Picture);
    fields("Size", Size);
    fields("Sizes", Sizes);
    fields("Spin", Spin);
    fields("Stretch", Stretch);
    fields("Tint", Tint);
    fields("Palette", Palette);
    fields("Colors", Colors);
    fields("Glow", Glow);
}

void OneShotEffect::OnStart() {
    // Collected once, so systems added later are not waited for. Handles are kept because a system
    // may be destroyed before the effect ends; it then counts as finished.
    for (ParticleSystem* system : GetNode().GetComponentsInChildren<ParticleSystem>()) _systems.emplace_back(system);
}

void OneShotEffect::OnUpdate() {
    const auto isPlaying = [](const Handle<ParticleSystem>& system) { return system && system->IsPlaying(); };
    // This also holds when there are no systems, or when none has been started: one without
    // PlayOnAwake has to be played before the first update.
    if (std::ranges::none_of(_systems, isPlaying)) GetNode().Destroy();
}

}  // namespace tarnwick::render
