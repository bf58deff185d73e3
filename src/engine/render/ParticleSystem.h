#pragma once

#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace tarnwick::render {

/// - Cube: lit and tumbling. Opaque ones are the cheapest of all to fill.
/// - Billboard: faces the camera.
/// - Streak: a billboard stretched along its velocity.
/// - Flat: lies across its node's z axis.
TARNWICK_ENUM(ParticleForm, Cube, Billboard, Streak, Flat);

/// Throws out small things that move by themselves. A Vector2 field is a range from which each particle draws; a
/// list is a curve of evenly spaced keys over its life. The node's scale multiplies sizes and speeds.
///
/// Where nothing is drawn it makes no particles, but plays for just as long.
class ParticleSystem : public Renderer {
public:
    static constexpr size_t kMostParticles = 512;

    /// Starts over, and so do the active systems below its node.
    void Play();
    /// Emits no more, here and below; those in flight live on.
    void Stop();
    /// Until the last particle is gone.
    bool IsPlaying() const;
    size_t ParticleCount() const { return _particles.size(); }

    /// Plays whenever it is enabled.
    bool PlayOnAwake = true;
    /// Seconds before it emits.
    float Delay = 0;
    /// How many appear at once at the start.
    int Burst = 0;
    /// How many follow each second, and each metre that the node moves: for Duration seconds, or with Loop for ever.
    float Rate = 0;
    float RatePerMetre = 0;
    float Duration = 0;
    bool Loop = false;

    /// They leave within this many degrees of the node's z axis, or of its xy plane when IsRing is set.
    float Spread = 180;
    bool IsRing = false;
    /// How far from the node they start, in the direction in which they leave.
    Vector2 Radius{0};
    Vector2 Speed{0};
    /// Added to the velocity, and not slowed by drag.
    Vector3 Drift{0};
    /// A share of the world's; negative rises.
    float Gravity = 0;
    /// The share of speed lost in a second, as an exponent.
    float Drag = 0;
    /// They move with the node rather than staying behind in the world.
    bool IsAttached = false;
    Vector2 Lifetime{1};

    ParticleForm Form = ParticleForm::Cube;
    Blend Blending = Blend::Opaque;
    /// None is a plain square.
    assets::Ref<Sprite> Picture;
    Vector2 Size{0.1f};
    std::vector<float> Sizes;
    /// Degrees a second, either way. With 0, they stand upright.
    float Spin = 0;
    /// A streak's length, as seconds of its flight.
    float Stretch = 0.04f;
    /// A particle's colour is Tint, times one of Palette, times Colors over its life.
    Color Tint;
    std::vector<Color> Palette;
    std::vector<Color> Colors;
    /// How far a cube ignores the light, 0..1, over its life.
    std::vector<float> Glow;

    void Submit(DrawQueue& queue) const override;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    struct Particle {
        /// From the node, when attached.
        Vector3 Position;
        Vector3 Velocity;
        Vector3 Axis;
        Color Tint;
        float Size = 0;
        float Angle = 0;
        float Spin = 0;
        /// 0..1 of its life.
        float Age = 0;
        float AgePerSecond = 0;
    };

    void Restart();
    void Advance(float seconds);
    void EmitDue(float seconds);
    void Emit(Vector3 origin);
    void SubmitCube(DrawQueue& queue, const Particle& particle, Vector3 center, float size, Color color) const;
    void SubmitQuad(DrawQueue& queue, const Particle& particle, Vector3 center, float size, Color color) const;

    std::vector<Particle> _particles;
    bool _isEmitting = false;
    bool _hasBurst = false;
    /// Since the delay ended.
    float _time = 0;
    /// Until the last particle that may have been made is gone.
    float _lifeLeft = 0;
    /// The part of a particle that the rates have earned so far.
    float _due = 0;
    Vector3 _lastPosition;
};

/// Destroys its node once every particle system at or below it has finished.
class OneShotEffect : public Component {
protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    std::vector<Handle<ParticleSystem>> _systems;
};

}  // namespace tarnwick::render
