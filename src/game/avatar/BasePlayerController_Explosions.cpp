// Rockets, grenades, their explosions and medkits.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldSprites.h"
#include "engine/room/NetworkView.h"
#include "engine/scene/Template.h"
#include "game/avatar/BasePlayerController.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerController.h"
#include "game/avatar/WeaponBehaviour.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/GrenadeController.h"
#include "game/battle/NetworkUIController.h"
#include "game/battle/ProjectileController.h"
#include "game/core/AssetManager.h"
#include "game/core/AudioManager.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MyExtensions.h"

namespace tarnwick {

namespace {

/// Beyond the distance to the muzzle, for the check that the muzzle is not in a wall.
constexpr float kWallCheckMargin = 0.5f;
// It applies to the copies of other players' grenades in followGrenade; the thrower's own client
// plays the sound without a source in the world.
constexpr float kThrowHeardWithin = 100;

/// The battle's keys and buttons reach the local avatar through these.
[[maybe_unused]] const bool kServesTheBattle = [] {
    // The avatar is looked up at every press rather than once, since no battle exists yet when the
    // seams are filled and a later battle brings another avatar. Without a battle the handle is
    // empty and the key does nothing.
    const auto local = [] {
        return BattleController::Instance ? BattleController::Instance->PlayerController : Handle<PlayerController>();
    };
    BattleController::Seams.ThrowGrenade = [local] {
        if (const auto avatar = local()) avatar->SendThrowGrenade();
    };
    BattleController::Seams.UseMedkit = [local] {
        if (const auto avatar = local()) avatar->SendUseMedkit();
    };
    // The value itself is of no use: initialising the constant is what runs the lambda and fills
    // the seams.
    return true;
}();

/// A view id from a peer: one of the sender's own, and not taken here.
bool IsFreeViewOf(World& world, int viewId, const net::MemberPtr& sender) {
    // Zero means that the sender had no id to give. The copy is still made, and the callers then
    // leave its view as it is.
    if (viewId == 0) return true;
    if (!sender || viewId < 0 || !net::NetworkView::IsViewOf(viewId, *sender)) return false;
    // A view whose node is already on its way out counts as free, so an id can be used again
    // before the old node has gone.
    const auto taken = world.Get<net::RoomNetwork>().FindView(viewId);
    return !taken || taken->GetNode().IsBeingDestroyed();
}

/// A copy only follows its owner's body: it touches nothing and nothing touches it.
void MakeFollower(Node& node) {
    // A kinematic body is not moved by forces or gravity, which would otherwise pull the copy away
    // from the place its owner reports.
    if (const auto body = node.GetComponent<physics::RigidBody>()) body->IsKinematic = true;
    // Inactive children are included, or a collider on a part that is switched on later would
    // start to collide.
    for (physics::Collider* collider : node.GetComponentsInChildren<physics::Collider>(Include::Inactive)) {
        collider->SetEnabled(false);
    }
}

/// The eye that the local avatar looks through; the scene's main camera for any other.
Handle<render::Camera> EyeOf(const BasePlayerController& avatar) {
    // The result may be empty, when there is no such camera, so both callers test it before use.
    if (const auto* first = dynamic_cast<const FirstPersonController*>(&avatar)) return first->View();
    return render::Camera::Main();
}

// Call it after the node has been put in place. A trail keeps the points it has passed, and would
// otherwise draw a streak from the former position to the new one.
void ClearTrails(Node& node) {
    for (render::TrailRenderer* trail : node.GetComponentsInChildren<render::TrailRenderer>(Include::Inactive)) {
        trail->Clear();
    }
}

}  // namespace

// Rockets.

void BasePlayerController::CreateProjectileByInfo(Vector3 target, const ProjectileInfoPtr& info) {
    // Makes the rocket that counts, on the launching client: this one carries Info and
    // onCollision, which CreateProjectileRPC does not set on its copies. The muzzle must be there,
    // so the weapon model has to be attached before.
    const Node& muzzle = Muzzle();
    const Vector3 start = ApparentPosition(muzzle.Position());
    const Vector3 direction = Normalized(target - start);
    // A target exactly at the muzzle gives no direction to fly in, so nothing is made and nothing
    // is sent.
    if (direction == Vector3(0)) return;

    Node& rocket = CreateProjectileByName(info->Name);
    rocket.SetPosition(start);
    rocket.SetRotation(LookRotation(direction));
    auto& projectile = rocket.Require<ProjectileController>();
    // _OnProjectileCollision reads the radius and the damage of the explosion from here, and does
    // no damage without it.
    projectile.Info = info;
    // The avatar may be gone by the time the rocket bursts. The callback therefore holds a handle
    // and does nothing once that is empty.
    projectile.onCollision = [avatar = Handle<BasePlayerController>(*this)](
                                 ProjectileController& burst, std::optional<int> struck, bool isHeadshot) {
        if (avatar) avatar->_OnProjectileCollision(burst, struck, isHeadshot);
    };

    // A muzzle inside a wall would shoot through it: such a rocket bursts at the eye.
    if (const auto camera = EyeOf(*this)) {
        const Node& eye = camera->GetNode();
        // The ray runs from the eye to just past the muzzle's distance: with the muzzle 0.8 m away
        // it is 1.3 m long. Only the map layer counts, so players standing close do not set the
        // rocket off here.
        const float reach = glm::length(start - eye.Position()) + kWallCheckMargin;
        const auto wall =
            GetWorld().Get<physics::Physics>().Raycast({eye.Position(), eye.Forward()}, reach, LayerMask::Of({"map"}));
        if (wall) {
            projectile.ExplodeImmediately = true;
            // The eye is on the near side of the wall, so the blast is measured from the shooter's
            // side and not from within or behind it.
            rocket.SetPosition(eye.Position());
        }
    }

    // The id has to be known before the call below, because the other clients give the same one to
    // their copies, and that is what ties the copies to this rocket.
    const int viewId = GetWorld().Get<net::RoomNetwork>().AllocateViewId();
    if (const auto view = rocket.GetComponent<net::NetworkView>(); view && viewId != 0) view->SetViewId(viewId);
    rocket.Require<physics::RigidBody>().Velocity = direction * info->Speed;
    // This comes after the wall check, which may have moved the rocket a second time.
    ClearTrails(rocket);
    // Neither position nor speed is sent: each receiver starts its copy at its own view of the
    // launcher.
    networkView->Call("CreateProjectileRPC", net::Target::Others, info->Name, viewId);
}

void BasePlayerController::CreateProjectileRPC(const std::string& name, int viewId, const net::MemberPtr& sender) {
    // Bullets are no peer's to make: each client draws them from the shots it hears of.
    if (name == ProjectileInfo::Bullet->Name || !IsFreeViewOf(GetWorld(), viewId, sender)) {
        Log::Warning("A projectile of member {} was dropped", sender ? sender->ActorNumber : 0);
        return;
    }
    Node* made = nullptr;
    // A name that cannot be made raises an error. It comes from a peer, so it ends in a dropped
    // message here instead of travelling up through the call.
    try {
        made = &CreateProjectileByName(name);
    } catch (const Error&) {
        // A peer's text stays out of the log.
        Log::Warning("An unknown projectile of member {} was dropped", sender ? sender->ActorNumber : 0);
        return;
    }
    Node& rocket = *made;
    // The name may belong to something that can be made but is no projectile. It exists by now, so
    // it has to be destroyed again.
    if (!rocket.GetComponent<ProjectileController>()) {
        rocket.Destroy();
        Log::Warning("A projectile of member {} that does not fly was dropped", sender ? sender->ActorNumber : 0);
        return;
    }
    // Until its first state it stands at the launcher, which is where it is.
    const auto launcher = WeaponGO ? WeaponGO->GetComponentInChildren<WeaponBehaviour>(Include::Inactive) : nullptr;
    // Without a weapon model, or without a muzzle point on it, the hand is the nearest known
    // place.
    const Vector3 from = launcher && launcher->Fire ? launcher->Fire->Position() : HandPosition();
    rocket.SetPosition(from);
    if (const auto view = rocket.GetComponent<net::NetworkView>(); view && viewId != 0) view->SetViewId(viewId);
    MakeFollower(rocket);
    ClearTrails(rocket);
}

void BasePlayerController::_OnProjectileCollision(ProjectileController& projectile,
                                                  std::optional<int> collisionPlayerId, bool isHeadshot) {
    // The hook comes before the checks, so it hears of the burst even when the avatar has no
    // record.
    OnProjectileBurst(collisionPlayerId);
    const auto own = Model();
    if (!own || !projectile.Info) return;
    if (collisionPlayerId) {
        if (const auto struck = FindAvatar(*collisionPlayerId)) {
            // The direct hit goes first and carries no damage of its own choosing. The same id is
            // then handed to _Explode, so that the struck player is not hurt a second time by the
            // blast.
            ShowBattleActions(struck->SendOnHit(own->ActorId, *collisionPlayerId, isHeadshot, std::nullopt, false));
        }
    }
    _Explode(projectile.GetNode(), projectile.Info->ExplosionRadius, projectile.Info->BaseDamage, false,
             collisionPlayerId);
}

// Area damage.

int BasePlayerController::ExplosionDamage(float distance, float explosionRadius, float baseDamage) {
    const float beyond = std::max(0.0f, distance - kFullDamageWithin);
    // With a radius of 4 and a distance of 2.5, 2 metres lie beyond the full zone and the share is
    // 0.5; at 4.5 metres it is 0. A radius of zero is handled apart, as it cannot be divided by:
    // then only those within half a metre are hurt.
    const float share = explosionRadius > 0 ? 1 - beyond / explosionRadius : (beyond > 0 ? 0.0f : 1.0f);
    // Fractions are rounded up: 50 damage at a share of 0.875 is 43.75 and becomes 44.
    return static_cast<int>(std::ceil(Lerp(0.0f, baseDamage, share)));
}

void BasePlayerController::_Explode(const Node& expObject, float explosionRadius, float baseDamage, bool isGrenade,
                                    std::optional<int> collisionPlayerId) {
    // Rockets come this way with their node still there. Grenades call explodeAt with a saved
    // place, since their node may be gone between two ticks.
    explodeAt(expObject.Position(), expObject.Forward(), explosionRadius, baseDamage, isGrenade, collisionPlayerId);
}

void BasePlayerController::explodeAt(Vector3 position, Vector3 forward, float explosionRadius, float baseDamage,
                                     bool isGrenade, std::optional<int> collisionPlayerId) {
    // Without the shooter's record there is nobody to credit, and the blast does nothing.
    const auto source = Model();
    if (!source) return;
    const int shooterId = source->ActorId;
    const auto hits = GetWorld().Get<physics::Physics>().SphereCastAll(
        {position, forward}, explosionRadius, explosionRadius, LayerMask::Of({"Network Player", "Player"}));

    // An avatar can have several colliders and so turn up in several hits. It is remembered here
    // so that it is hurt once per blast.
    std::vector<const BasePlayerController*> handled;
    // Kills are gathered first and announced after the loop, because one kill and several at once
    // are registered differently. The shared pointers keep each record alive until then, even if a
    // newer copy replaces it.
    std::vector<std::shared_ptr<BattlePlayerModel>> killed;
    for (const physics::Hit& hit : hits) {
        if (!hit.Collider) continue;
        const Handle<BasePlayerController> avatar =
            hit.Collider->GetNode().GetComponentInParent<BasePlayerController>();
        if (!avatar || std::ranges::count(handled, avatar.Get())) continue;
        const auto target = avatar->Model();
        if (!target || (collisionPlayerId && target->ActorId == *collisionPlayerId)) continue;
        handled.push_back(avatar.Get());
        // These avatars are already marked as handled, so their other colliders are skipped
        // without asking again.
        if (target->IsDead() || (avatar->IsMain() && BattleController::DisableSelfDamage)) continue;
        if (!IsHurtByBlastOf(*avatar)) continue;

        // The distance is measured to the avatar's feet, not to the collider that was hit.
        const float distance = glm::length(avatar->GetNode().Position() - position);
        const int damage = ExplosionDamage(distance, explosionRadius, baseDamage);
        OnBlastReached(target->ActorId, distance, explosionRadius, baseDamage, damage);
        source->RegisterHit(*target, false);
        // What a blast does to its own thrower or shooter is neither damage dealt nor a kill: its death is a death.
        const bool isSelf = target->ActorId == shooterId;
        // This must be judged before SendOnCaughtInExplosion below, which lowers the same record.
        // With 50 health and 30 damage the target lives; judged afterwards, 30 against the
        // remaining 20 would count as a kill.
        if (damage >= target->Health && !isSelf) {
            killed.push_back(target);
            if (isGrenade) ++source->BattleStats.KillsGrenade;
        }
        // This statistic is for rockets, so grenade damage is left out of it.
        if (!isGrenade && !isSelf) source->BattleStats.WeaponDamageAdd(WeaponType::Heavy, damage);
        avatar->SendOnCaughtInExplosion(shooterId, target->ActorId, damage, isGrenade);
    }
    if (killed.size() == 1) {
        ShowBattleActions(source->RegisterKill(*killed.front(), false));
    } else if (killed.size() > 1) {
        std::vector<const BattlePlayerModel*> targets;
        targets.reserve(killed.size());
        // The list holds bare pointers; the records stay owned by the killed list, which outlives
        // the call.
        for (const auto& each : killed) targets.push_back(each.get());
        ShowBattleActions(source->RegisterMutlipleKills(targets));
    }
}

// The messages of an explosion.

void BasePlayerController::SendOnCaughtInExplosion(int shooterId, int targetId, int damage, bool isGrenade) {
    // Applies the blast to this client's copy at once and then tells the others. The call goes to
    // the others only, so the damage is not taken twice here.
    const auto target = Model();
    if (!target) return;
    TakeDamage(*target, damage);
    // A blast on the own avatar needs no number on a name plate; feelHit below serves it instead.
    if (!IsMain()) ShowDamage(damage, false, target->Health < 1);
    if (target->Health <= 0) {
        // The owner sees the death at once. Its own death by its own blast is its own to count, too.
        OnDeath(shooterId, isGrenade ? WeaponType::Grenade : WeaponType::Heavy);
        // When the thrower is caught in its own blast, owner and victim are the same client.
        // OnCaughtInExplosionRPC will not run here, so the death has to be registered now.
        if (IsMain()) target->RegisterDeath(FindModel(shooterId).get());
    }
    if (IsMain()) feelHit(shooterId, false);
    networkView->Call("OnCaughtInExplosionRPC", net::Target::Others, shooterId, targetId, damage, isGrenade);
}

void BasePlayerController::OnCaughtInExplosionRPC(int shooterId, int targetId, int damage, bool isGrenade,
                                                  const net::MemberPtr& sender) {
    // Only the owner of the blast tells of it, and only on the avatar that it caught.
    const auto own = Model();
    // Negative damage is refused as well, since taking it away would raise the health.
    if (!sender || sender->ActorNumber != shooterId || !own || own->ActorId != targetId || damage < 0) {
        Log::Warning("A blast on {} by {} from member {} was dropped", targetId, shooterId,
                     sender ? sender->ActorNumber : 0);
        return;
    }
    OnCaughtInExplosion(shooterId, targetId, damage, isGrenade);
}

void BasePlayerController::OnCaughtInExplosion(int shooterId, int /*targetId*/, int damage, bool isGrenade) {
    // Both records are needed: a blast whose shooter is no longer known here changes nothing.
    const auto source = FindModel(shooterId);
    const auto target = Model();
    // The dead are past hurting, and die only once.
    if (!source || !target || target->IsDead()) return;
    if (IsMain()) feelHit(shooterId, false);
    TakeDamage(*target, damage);
    target->RegisterGotHit(*source);
    // Every receiving client lowers its copy of the health, but only the victim's own goes on to
    // register the death.
    if (target->Health > 0 || !IsMain()) return;
    target->RegisterDeath(source.get());
    OnDeath(shooterId, isGrenade ? WeaponType::Grenade : WeaponType::Heavy);
}

// Grenades.

void BasePlayerController::SendThrowGrenade() {
    // It runs as a routine because launchGrenade waits for the explosion and then for its ticks,
    // long after the key was pressed.
    StartRoutine(throwGrenade());
}

Routine BasePlayerController::throwGrenade() {
    const auto model = Model();
    // Only a PlayerController has an equipped grenade to ask for, so any other avatar throws
    // nothing here.
    const auto* local = dynamic_cast<const PlayerController*>(this);
    if (!model || model->IsDead() || !local) co_return;
    const std::shared_ptr<InventoryItem> item = local->Grenade();
    if (!item || item->Quantity <= 0) co_return;
    const auto weapon = std::dynamic_pointer_cast<const ItemWeapon>(item->Item);
    const Handle<BattleController> battle = BattleController::Instance;
    const double now = GetClock().Time();
    // With a reload time of 5 seconds, a throw at 20 blocks another at 24 and allows one at 25.
    if (!weapon || now - GrenadeThrowTime < weapon->ReloadTime() || !battle || !battle->GrenadeTemplate) co_return;

    // The item is spent and the time noted before the first wait. A second press while this
    // grenade is still in the air then meets the cooldown and the lowered quantity.
    battle->SpendItem(item);
    GrenadeThrowTime = now;
    co_await launchGrenade(weapon, battle->GrenadeTemplate,
                           {.DynamicFriction = battle->GrenadeDynamicFriction,
                            .StaticFriction = battle->GrenadeStaticFriction,
                            .Move = battle->GrenadeMove,
                            .Force = battle->GrenadeForce,
                            .Angle = battle->GrenadeAngle});
}

Routine BasePlayerController::launchGrenade(std::shared_ptr<const ItemWeapon> weapon, assets::Ref<Template> body,
                                            GrenadeThrow how) {
    const auto camera = EyeOf(*this);
    const Vector3 forward = camera ? camera->GetNode().Forward() : GetNode().Forward();
    const Vector3 right = camera ? camera->GetNode().Right() : GetNode().Right();
    const Vector3 from = HandPosition();
    Node& grenade = GetWorld().Instantiate(body, from, LookRotation(forward));
    auto& rigid = grenade.Require<physics::RigidBody>();
    // This is the body that physics moves; the copies on the other clients are made kinematic by
    // MakeFollower.
    rigid.IsKinematic = false;
    if (!grenade.GetComponent<audio::AudioSource>()) grenade.AddComponent<audio::AudioSource>();
    // The grenade may be destroyed during the wait below, so the controller is held by a handle
    // that can be tested afterwards.
    const Handle<GrenadeController> controller = grenade.Require<GrenadeController>();
    controller->Drag = weapon->Drag();
    controller->FuseDelay = weapon->FuseDelay();
    if (const auto collider = grenade.GetComponentInChildren<physics::Collider>()) {
        collider->Material = {.DynamicFriction = how.DynamicFriction,
                              .StaticFriction = how.StaticFriction,
                              .Bounciness = weapon->Bounciness()};
    }
    const auto character = GetNode().GetComponent<physics::CharacterBody>();
    const Vector3 run = character ? character->Velocity() : Vector3(0);
    // Turning forward about the right axis the other way pitches it up.
    const Vector3 aim = AngleAxis(-how.Angle, right) * Normalized(forward);
    // With the default throw, a level look and a run of 6 m/s straight ahead, the grenade leaves
    // at about 17.1 m/s forward (3 from the run, 14.1 from the arm) and 5.1 m/s upward.
    rigid.Velocity = run * how.Move + aim * how.Force;

    const int viewId = GetWorld().Get<net::RoomNetwork>().AllocateViewId();
    if (const auto view = grenade.GetComponent<net::NetworkView>(); view && viewId != 0) view->SetViewId(viewId);
    AudioManager::Play([](GameAudioClips& clips) { return clips.PlayerThrow; });
    // Drag and fuse go along as numbers, so the receivers need no weapon record; the asset name
    // tells them which model to load.
    networkView->Call("ThrowGrenadeRPC", net::Target::Others, viewId, controller->Drag, controller->FuseDelay,
                      weapon->Asset);

    co_await controller->WaitUntilExplosion();
    // A grenade that was removed before it went off deals no damage.
    if (!controller) co_return;
    // The grenade goes before the last tick of a long blast; the blast stays where it was.
    const Vector3 at = grenade.Position();
    const Vector3 along = grenade.Forward();
    const Handle<BasePlayerController> struck = controller->Player;
    const bool isHeadshot = controller->IsHeadshot;
    // The id is noted now because the struck avatar may leave during the ticks, and explodeAt
    // still needs it to leave that player out.
    const std::optional<int> struckId =
        struck && struck->Model() ? std::optional(struck->Model()->ActorId) : std::nullopt;

    // The first tick comes at once. An ExplosionTime of 3 gives ticks at 0, 1 and 2 seconds, 2.5
    // gives three as well, and 0 gives none.
    for (float left = weapon->ExplosionTime(); left > 0;) {
        left -= 1;
        // The record is fetched again for each tick, since a newer copy may have replaced it
        // during the wait.
        const auto own = Model();
        if (struck && struckId && own) {
            // A head hit raises the direct damage by half, 40 to 60, and does so on every tick.
            // The area damage below stays at the plain value.
            const float damage = weapon->Damage() * (isHeadshot ? 1.5f : 1.0f);
            ShowBattleActions(struck->SendOnHit(own->ActorId, *struckId, isHeadshot, damage, true));
        }
        explodeAt(at, along, weapon->ExplosionRadius(), weapon->Damage(), true, struckId);
        co_await Seconds(1);
    }
}

void BasePlayerController::ThrowGrenadeRPC(int viewId, float drag, float fuseDelay, std::string grenadeAsset,
                                           const net::MemberPtr& sender) {
    // The name decides what gets loaded, so it is checked before the routine starts.
    if (!IsAssetName(grenadeAsset) || !IsFreeViewOf(GetWorld(), viewId, sender) || drag < 0 || fuseDelay < 0) {
        Log::Warning("A grenade of member {} was dropped", sender ? sender->ActorNumber : 0);
        return;
    }
    // The name is moved into the routine, which goes on after this call has returned.
    StartRoutine(followGrenade(viewId, drag, fuseDelay, std::move(grenadeAsset)));
}

Routine BasePlayerController::followGrenade(int viewId, float drag, float fuseDelay, std::string grenadeAsset) {
    Received<TemplateRef> model;
    co_await AssetManager::GetWeapon(grenadeAsset, model);
    // When the model does not come, there is no copy and no sound; the thrower's client still
    // deals the damage.
    if (!model || !*model) co_return;
    const auto source = GetNode().GetComponentInChildren<audio::AudioSource>(Include::Inactive);
    AudioManager::Play([](GameAudioClips& clips) { return clips.PlayerThrow; },
                       MyExtensions::SetAudioSource(source, kThrowHeardWithin, true));

    // The hand's place is read after the load, so the copy starts where the thrower is by then.
    const Vector3 from = HandPosition();
    Node& grenade = GetWorld().Instantiate(*model, from, GetNode().Rotation());
    if (!grenade.GetComponent<audio::AudioSource>()) grenade.AddComponent<audio::AudioSource>();
    const auto controller = grenade.GetComponent<GrenadeController>();
    if (!controller) {
        // The asset may be a model that is no grenade. Nothing would ever steer it, so it is
        // destroyed at once.
        grenade.Destroy();
        Log::Warning("A grenade of member {} that is none was dropped", OwnerPlayer() ? OwnerPlayer()->ActorNumber : 0);
        co_return;
    }
    controller->Drag = drag;
    controller->FuseDelay = fuseDelay;
    // The view may have been taken while the model came.
    if (!IsFreeViewOf(GetWorld(), viewId, OwnerPlayer())) {
        grenade.Destroy();
        co_return;
    }
    // The id is set only after the second check, so that two nodes never answer to the same view.
    if (const auto view = grenade.GetComponent<net::NetworkView>(); view && viewId != 0) view->SetViewId(viewId);
    MakeFollower(grenade);
}

// Medkits.

void BasePlayerController::SendUseMedkit() {
    const auto model = Model();
    const auto* local = dynamic_cast<const PlayerController*>(this);
    // Healing the dead would spend a medkit on nothing.
    if (!model || !local || model->IsDead() || model->Health >= model->MaxHealth) return;
    const std::shared_ptr<InventoryItem> item = local->Medkit();
    if (!item || item->Quantity <= 0) return;
    const auto medkit = std::dynamic_pointer_cast<const ItemConsumable>(item->Item);
    const double now = GetClock().Time();
    // The pace is kept as for grenades, but with a time of its own, so throwing does not delay
    // healing.
    if (!medkit || now - MedkitUseTime < medkit->ReloadTime) return;

    if (BattleController::Instance) BattleController::Instance->SpendItem(item);
    // The time is noted only once all checks have passed, so a refused press does not start the
    // cooldown anew.
    MedkitUseTime = now;
    const int healed = model->ChangeHealth(static_cast<int>(medkit->Value));
    if (auto* self = dynamic_cast<PlayerController*>(this)) self->MedkitEffectPlay();
    // The others are told what ChangeHealth returned, which need not be the medkit's own value.
    networkView->Call("OnUsedMedkitRpc", net::Target::Others, healed);
}

void BasePlayerController::OnUsedMedkitRpc(int value) {
    Log::Info("OnUsedMedkitRpc: {}", value);
    if (value < 0) return;
    // This only shows the heal on the puppet's display and leaves the health in the record as it
    // is. An avatar without such a display ignores the call.
    if (const auto* puppet = dynamic_cast<const NetworkPlayerController*>(this);
        puppet && puppet->NetworkUiController) {
        puppet->NetworkUiController->OnHeal(value);
    }
}

}  // namespace tarnwick
