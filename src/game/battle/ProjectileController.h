#pragma once

#include <functional>
#include <optional>

#include "engine/physics/Collider.h"
#include "game/battle/ProjectileInfo.h"

namespace tarnwick {

/// A rocket in flight. It explodes on its first contact, or at once when told to, and is gone 2.5 s after its
/// explosion and in any case 10 s after its launch. The shooter's copy is the real one: it tells the other copies of
/// its explosion ("ExplodeRPC" on its own view) and hands the damage to the shooter's avatar through onCollision.
class ProjectileController : public Component, public physics::ContactListener {
public:
    /// Seconds.
    static constexpr float kLifetime = 10, kExplosionShown = 2.5f;

    /// The body that flies; hidden by the explosion.
    Handle<Node> Model;
    /// Hidden until the explosion.
    Handle<Node> Explosion;
    Handle<physics::Collider> Collider;
    ProjectileInfoPtr Info;
    /// On the shooter's copy: the rocket, the actor whom it struck if any, and whether on the head.
    std::function<void(ProjectileController&, std::optional<int>, bool)> onCollision;
    /// Explode as soon as it starts.
    bool ExplodeImmediately = false;

    /// For the weapon test stand: nothing is told to other clients.
    static inline bool IsOfflineMode = false;

    bool IsArmed() const { return _isArmed; }
    bool IsExploded() const { return _isExploded; }

    /// Here, and on the other clients unless offline. Only the first explosion counts.
    void Explode(std::optional<int> actorId, bool isHeadshot);
    /// A copy, which is shown a little behind its owner, bursts once it has come to where the owner's burst.
    void ExplodeRPC(std::optional<int> actorId, bool isHeadshot);

protected:
    void Describe(FieldTable& fields) override;
    void OnStart() override;
    void OnCollisionEnter(const physics::Hit& hit) override;

private:
    Routine removeLater();
    Routine catchUp(std::optional<int> actorId, bool isHeadshot);
    void explode(std::optional<int> actorId, bool isHeadshot);

    bool _isArmed = true;
    bool _isExploded = false;
    bool _isCatchingUp = false;
};

}  // namespace tarnwick
