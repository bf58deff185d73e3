#pragma once

#include "engine/physics/Collider.h"
#include "engine/room/NetworkView.h"

namespace tarnwick {

class BasePlayerController;

/// A thrown grenade. Its fuse starts when it first touches the map, and it explodes once: when the fuse has burnt, or
/// on phones at once when it strikes another player. The thrower's copy is the real one; the other clients' copies
/// follow it through the grenade's view, start their own fuse when the thrower's starts, and explode with it. The
/// thrower deals the damage (BasePlayerController_Explosions.cpp).
class GrenadeController : public Component, public physics::ContactListener, public net::Streamed {
public:
    /// Seconds that the removal waits after the explosion.
    static constexpr float kRemoveDelay = 3;

    /// Drag and angular drag once it has touched the map.
    float Drag = 0;
    /// Seconds from the first touch of the map to the explosion.
    float FuseDelay = 0;
    /// Hidden until the explosion.
    Handle<Node> Explosion;
    /// The player that it struck, when that set it off.
    Handle<BasePlayerController> Player;
    /// That strike was on the head.
    bool IsHeadshot = false;

    /// For the weapon test stand: explode on striking a player on any build.
    static inline bool OverrideExplodeOnContact = false;
    /// On phones, or when overridden.
    static bool ExplodeOnContact();

    bool IsFuseStarted() const { return _isFuseStarted; }
    bool IsExploded() const { return _isExploded; }
    /// `co_await grenade.WaitUntilExplosion();` also ends when the grenade has gone.
    Until WaitUntilExplosion() const;

    void Serialize(net::Stream& stream) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;
    void OnCollisionEnter(const physics::Hit& hit) override;

private:
    void startFuse();
    /// Once only, whatever asks for it.
    void startExplosion();
    Routine fuse();
    /// On a copy told of the explosion: goes off once it has come to where the thrower's went off.
    Routine catchUp();
    Routine explode();

    bool _isFuseStarted = false;
    bool _isStarted = false;
    bool _isExploding = false;
    bool _isExploded = false;
};

}  // namespace tarnwick
