#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/net/Room.h"
#include "engine/scene/Node.h"
#include "game/avatar/AvatarEnums.h"
#include "game/backend/Enums.h"
#include "game/battle/ProjectileInfo.h"

namespace tarnwick {

namespace audio {
class AudioSource;
}
namespace net {
class NetworkView;
}
namespace render {
class Animator;
}
class BattlePlayerModel;
class ItemWeapon;
class ProjectileController;
enum class BattleActions;

/// What every avatar has: a weapon in its hand, an animator, a network view and the combat messages.
///
/// The shooter's client works out a hit's damage, the victim's client decides the death, and the shooter's client
/// registers the kill. A handler runs on every client that its call goes to, and picks its side by IsMain. Outside a
/// room the view keeps all calls here, so the same code serves the weapon test stand.
///
/// Ids are actor numbers. The node stands at the avatar's feet.
class BasePlayerController : public Component {
public:
    /// Game time before anything happened: no cooldown reaches back to it.
    static constexpr double kLongAgo = -100;

    /// The weapon model in the hand.
    Handle<Node> WeaponGO;
    /// The hand bone; found by PathToGun unless it is authored.
    Handle<Node> WeaponConnect;
    Handle<net::NetworkView> networkView;
    Handle<render::Animator> Animator;
    double GrenadeThrowTime = kLongAgo;
    double MedkitUseTime = kLongAgo;
    /// A carried flag follows it.
    Handle<Node> FlagHolder;
    Handle<audio::AudioSource> FootStepsAudioSource;

    virtual std::string_view PathToGun() const = 0;
    /// Null while a puppet's record has not arrived. A newer copy may replace it between two frames.
    virtual std::shared_ptr<BattlePlayerModel> Model() const = 0;
    /// Whether this is the battle avatar that this client steers.
    virtual bool IsMain() const { return false; }
    /// Whether this client steers it, and so launches its rockets: the battle's own avatar, or the test stand's.
    virtual bool IsSteeredHere() const { return IsMain(); }
    /// Null when the owner has left.
    net::MemberPtr OwnerPlayer() const;
    bool IsArmorActive() const;

    // The weapon and the skin.

    /// Attaches the model once it has arrived. Ignored for the attached weapon, and while another load runs.
    virtual void LoadWeapon(const std::string& weaponId);
    /// The name is only ever an asset's, never an address.
    RoutineHandle ApplySkin(const std::string& assetName);
    /// Null for a weapon that launches nothing.
    static ProjectileInfoPtr ProjectileInfoGet(const ItemWeapon& weapon);

    // Combat: senders.

    /// One ray of a shot. False when the magazine is empty.
    bool SendOnShoot(Vector3 target, bool firstInBurst, bool lastInBurst);
    void SendOnReload();
    /// Called on the target's avatar, on the shooter's client. Returns what the hit scored.
    virtual std::vector<BattleActions> SendOnHit(int shooterId, int targetId, bool headshot,
                                                 std::optional<float> damageOverride, bool isGrenade);
    void SendOnDeath(int shooterId, WeaponType weaponType);
    /// Called on the shooter's avatar, on the victim's client.
    void SendRegisterKill(int targetId, bool headShot);
    /// Throws on any avatar but the main one.
    void SendOnRespawn();
    /// As often as one likes: it keeps to the pace of footsteps.
    void SendOnMoved();
    void SendOnLanded();
    void SendOnJumped();

    // Combat: reactions.

    virtual void OnDeath(std::optional<int> shooterId, std::optional<WeaponType> weaponType);
    virtual void OnRespawn();
    /// Whether the pickup was used.
    virtual bool OnPickup(PickupType type);

    // Combat: remote calls.

    void OnShootRPC(Vector3 target, Vector3 startPoint, bool firstInBurst);
    void OnReloadRpc();
    void OnHitRpc(int shooterId, int targetId, bool headshot, int damage, bool isGrenade, const net::MemberPtr& sender);
    void OnDeathRPC(int shooterId, WeaponType weaponType);
    void RegisterKillRPC(int targetId, bool headShot, const net::MemberPtr& sender);
    void OnMovedRPC();
    void OnLandedRPC();
    void OnJumpedRPC();
    void OnPickupRPC(PickupType type);

    // Rockets, grenades and medkits: BasePlayerController_Explosions.cpp. The owner of a rocket or a grenade works
    // out the damage of its explosion; each victim's own client decides its death.

    /// Launches a rocket from the local avatar's muzzle towards the target.
    virtual void CreateProjectileByInfo(Vector3 target, const ProjectileInfoPtr& info);
    /// The other clients' copy of a rocket that this avatar launched.
    void CreateProjectileRPC(const std::string& name, int viewId, const net::MemberPtr& sender);
    /// On the shooter's client, when its rocket has burst.
    void _OnProjectileCollision(ProjectileController& projectile, std::optional<int> collisionPlayerId,
                                bool isHeadshot);
    /// The area damage of an explosion where `expObject` is, on its owner's client. The avatar struck directly takes
    /// none of it.
    void _Explode(const Node& expObject, float explosionRadius, float baseDamage, bool isGrenade,
                  std::optional<int> collisionPlayerId);
    /// Called on the victim's avatar, on the owner's client.
    virtual void SendOnCaughtInExplosion(int shooterId, int targetId, int damage, bool isGrenade);
    void OnCaughtInExplosionRPC(int shooterId, int targetId, int damage, bool isGrenade, const net::MemberPtr& sender);
    virtual void OnCaughtInExplosion(int shooterId, int targetId, int damage, bool isGrenade);
    /// Throws the equipped grenade, unless the avatar is dead, has none left or waits for its cooldown.
    void SendThrowGrenade();
    void ThrowGrenadeRPC(int viewId, float drag, float fuseDelay, std::string grenadeAsset,
                         const net::MemberPtr& sender);
    /// Heals with the equipped medkit, unless the avatar is dead or whole, has none left or waits for its cooldown.
    void SendUseMedkit();
    void OnUsedMedkitRpc(int value);

    /// Metres from an explosion within which it deals its whole damage.
    static constexpr float kFullDamageWithin = 0.5f;
    /// Damage at a distance from an explosion: whole within half a metre, falling to none at the radius beyond that.
    static int ExplosionDamage(float distance, float explosionRadius, float baseDamage);

protected:
    void Describe(FieldTable& fields) override;
    void OnDestroy() override;

    /// The common part of every kind's set-up at spawn.
    void Init();
    /// Sets the pose.
    virtual void AfterLoadWeapon(const std::shared_ptr<const ItemWeapon>& weapon);
    virtual void OnReload();
    virtual void OnAfterHit(int /*shooterId*/, int /*targetId*/, bool /*headshot*/) {}
    /// To every client, this one included.
    void CallRpc(std::string_view name, const std::vector<net::Value>& args = {});

    // Where the avatar fights. These ask the battle object; the weapon test stand's avatars have their own.

    virtual std::shared_ptr<BattlePlayerModel> FindModel(int actorId) const;
    virtual Handle<BasePlayerController> FindAvatar(int actorId) const;
    virtual Node& CreateProjectileByName(const std::string& name);
    /// Hands it back after that many seconds, also when the avatar has gone by then.
    virtual void ReleaseProjectile(Node& projectile, const std::string& name, float delay);
    virtual assets::Ref<Template> MuzzleFlashTemplate() const;
    /// Whether this avatar's explosions hurt that avatar, who stands within their reach.
    virtual bool IsHurtByBlastOf(const BasePlayerController& /*avatar*/) const { return true; }
    /// On the owner's client: a rocket of this avatar has burst, struck player first; the weapon test stand logs it.
    virtual void OnProjectileBurst(std::optional<int> /*collisionPlayerId*/) {}
    /// On the owner's client: a blast of this avatar reaches a player `distance` metres away, who takes `damage`.
    virtual void OnBlastReached(int /*targetId*/, float /*distance*/, float /*explosionRadius*/, float /*baseDamage*/,
                                int /*damage*/) {}

    // Grenades.

    /// How a grenade leaves the hand: the friction of its surface, and the share of the thrower's own speed, the
    /// speed along the eye (metres a second) and the degrees above it.
    struct GrenadeThrow {
        float DynamicFriction = 10, StaticFriction = 0.6f, Move = 0.5f, Force = 15, Angle = 20;
    };
    /// The routine that SendThrowGrenade starts: the checks, then launchGrenade.
    virtual Routine throwGrenade();
    /// Throws a body of this grenade from the hand along the eye and tells the other clients of it; once it has
    /// exploded, deals its damage once a second for the grenade's ExplosionTime. The caller has checked and spent it.
    Routine launchGrenade(std::shared_ptr<const ItemWeapon> weapon, assets::Ref<Template> body, GrenadeThrow how);

    // What differs between the first and the third person.

    /// While this is true, a shot shows no flash.
    virtual bool IsLookingThroughSights() const { return false; }
    /// The place in the world where a point of the weapon model appears to be.
    virtual Vector3 ApparentPosition(Vector3 point) const { return point; }
    /// On the name plate, if there is one.
    virtual void ShowDamage(int /*damage*/, bool /*headshot*/, bool /*isDead*/) {}

    /// The record's weapon; null without either.
    std::shared_ptr<const ItemWeapon> CurrentWeapon() const;
    /// The muzzle point of the weapon model, which must be there.
    Node& Muzzle() const;
    /// Where the hand bone is; about the shoulders of a figure without one.
    Vector3 HandPosition() const;
    /// On the heads-up display, when there is one. Nothing for none.
    static void ShowBattleActions(const std::vector<BattleActions>& actions);
    /// Whether a name from a record or a call is one of an asset in a bundle: never an address, a path or anything
    /// else.
    static bool IsAssetName(std::string_view name);
    /// Lowers this client's copy of the record. A puppet's copy keeps its change counter, or the owner's next
    /// records would not count as newer.
    void TakeDamage(BattlePlayerModel& record, int damage) const;
    /// Plays the hurt sound from where the avatar stands.
    void PlayHitSound();
    /// Whether a load of this weapon was the last one, and came to nothing.
    bool HasFailedToLoad(const std::string& weaponId) const { return _failedWeaponId == weaponId; }
    /// Gives up a running load, and lets the next one attach its model anew.
    void ForgetWeapon();

private:
    Routine loadWeapon(std::string weaponId);
    Routine applySkin(std::string assetName);
    void attachWeapon(const assets::Ref<Template>& model);
    void showMuzzleFlash(const ItemWeapon& weapon);
    void playShot(const ItemWeapon& weapon);
    void CreateProjectile(Vector3 target, const ProjectileInfoPtr& info);
    void feelHit(int shooterId, bool headshot);
    Routine followGrenade(int viewId, float drag, float fuseDelay, std::string grenadeAsset);
    void explodeAt(Vector3 position, Vector3 forward, float explosionRadius, float baseDamage, bool isGrenade,
                   std::optional<int> collisionPlayerId);

    RoutineHandle _weaponLoad;
    bool _isLoadingWeapon = false;
    std::string _loadedWeaponId;
    std::optional<std::string> _failedWeaponId;
    double movedTime = kLongAgo;
};

}  // namespace tarnwick
