/*
 * Runs what avatars share in a battle: loading weapon and skin, shots, reloads, hits, deaths,
 * respawns and their sounds. Many actions pair a Send method, run by the acting member, with a
 * remote call that repeats the effect on the other members' copies of the avatar. Health and
 * ammunition live in the player's record, which is looked up on use and may be absent. A hit goes
 * from SendOnHit at the shooter to OnHitRpc, where the victim's own machine decides on death, and
 * from there to RegisterKillRPC back at the shooter.
 */
#include "game/avatar/BasePlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldSprites.h"
#include "engine/room/NetworkView.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/Template.h"
#include "game/avatar/BulletWhizzingController.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerMarkerController.h"
#include "game/avatar/ShootEffectController.h"
#include "game/avatar/WeaponBehaviour.h"
#include "game/avatar/WeaponState.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleMechanics.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/core/AssetManager.h"
#include "game/core/AudioManager.h"
#include "game/core/Consts.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/MyExtensions.h"
#include "game/core/Singleton.h"

namespace tarnwick {

// The avatar's remote calls, each with who may send it: its owner, or anyone in the room (a hit or a blast comes
// from the shooter, a kill from the victim; their handlers check the sender).
TARNWICK_REMOTE_CALL(BasePlayerController, OnShootRPC, Owner);
TARNWICK_REMOTE_CALL(BasePlayerController, OnReloadRpc, Owner);
TARNWICK_REMOTE_CALL(BasePlayerController, OnHitRpc, Anyone);
TARNWICK_REMOTE_CALL(BasePlayerController, OnDeathRPC, Owner);
TARNWICK_REMOTE_CALL(BasePlayerController, RegisterKillRPC, Anyone);
TARNWICK_REMOTE_CALL(BasePlayerController, OnMovedRPC, Owner);
TARNWICK_REMOTE_CALL(BasePlayerController, OnLandedRPC, Owner);
TARNWICK_REMOTE_CALL(BasePlayerController, OnJumpedRPC, Owner);
TARNWICK_REMOTE_CALL(BasePlayerController, OnPickupRPC, Owner);
TARNWICK_REMOTE_CALL(BasePlayerController, CreateProjectileRPC, Owner);
TARNWICK_REMOTE_CALL(BasePlayerController, OnCaughtInExplosionRPC, Anyone);
TARNWICK_REMOTE_CALL(BasePlayerController, ThrowGrenadeRPC, Owner);
TARNWICK_REMOTE_CALL(BasePlayerController, OnUsedMedkitRpc, Owner);

namespace {

// The length of the ray that looks for what a bullet meets. A bullet that meets nothing is
// released after kBulletFlight seconds.
constexpr float kBulletReach = 120;
constexpr float kBulletFlight = 0.7f;
constexpr float kShotHeardWithin = 30;
constexpr float kPickupHeardWithin = 20;

// The value for the animator's "weapon type" parameter. Types without a case of their own, such as
// Shotgun and Rifle, share 2.
int PoseOf(WeaponType type) {
    switch (type) {
        case WeaponType::Melee: return 0;
        case WeaponType::Pistol: return 1;
        case WeaponType::Heavy: return 3;
        default: return 2;
    }
}

/// Plays a sound from a place of the world, on a node of its own that outlives the avatar.
void PlayAt(World& world, Vector3 position, const AudioManager::Selector& clip, float maxDistance, float seconds) {
    Node& node = world.CreateNode("sound");
    node.SetPosition(position);
    auto& source = node.AddComponent<audio::AudioSource>();
    AudioManager::Play(clip, MyExtensions::SetAudioSource(source, maxDistance, true));
    // The node goes after this time whether or not the clip has ended, so `seconds` has to cover
    // the clip.
    DestroyAfter(node, seconds);
}

/// On the battle object, so that a bullet goes back to its pool also when its shooter has gone.
Routine ReturnProjectile(Handle<Node> projectile, std::string name, float delay) {
    co_await Seconds(delay);
    // Both are tested after the wait, since the bullet or the battle may have gone in the
    // meantime.
    if (projectile && BattleController::Instance) BattleController::Instance->DestroyProjectile(*projectile, name);
}

}  // namespace

void BasePlayerController::Describe(FieldTable& fields) {
    fields("WeaponConnect", WeaponConnect);
    fields("FlagHolder", FlagHolder);
    fields("FootStepsAudioSource", FootStepsAudioSource);
}

// Accepts 1 to 64 ASCII letters, digits, '_' and '-'. Without dots or slashes a name cannot act as
// a path: "skin_01" passes, while "a/b" and an empty name do not.
bool BasePlayerController::IsAssetName(std::string_view name) {
    constexpr size_t kLongest = 64;
    return !name.empty() && name.size() <= kLongest && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

net::MemberPtr BasePlayerController::OwnerPlayer() const {
    return networkView ? networkView->Owner() : nullptr;
}

// Either value is enough: armour with no points but some durability left still counts.
bool BasePlayerController::IsArmorActive() const {
    const auto model = Model();
    return model && (model->Armor > 0 || model->ArmorDurability > 0);
}

// Has to run before the Send methods and CallRpc, which use networkView without a test. Animator
// may stay empty; its users check it.
void BasePlayerController::Init() {
    networkView = GetNode().GetComponent<net::NetworkView>();
    Animator = GetNode().GetComponentInChildren<render::Animator>(Include::Inactive);
    GrenadeThrowTime = MedkitUseTime = kLongAgo;
}

void BasePlayerController::OnDestroy() {
    const auto& battle = BattleController::Instance;
    const auto model = Model();
    if (battle && model) battle->ForgetAvatar(model->ActorId, *this);
}

// The shared pointer keeps the item alive for the caller even if the record changes its weapon
// meanwhile.
std::shared_ptr<const ItemWeapon> BasePlayerController::CurrentWeapon() const {
    const auto model = Model();
    return model ? model->Weapon : nullptr;
}

// The weapon and the skin.

void BasePlayerController::LoadWeapon(const std::string& weaponId) {
    // Can be called repeatedly: a weapon that is in hand or that failed last time is not loaded
    // again. While a load runs, a request for another weapon is dropped and not queued, so the
    // caller has to ask again.
    if (_loadedWeaponId == weaponId || _isLoadingWeapon || HasFailedToLoad(weaponId)) return;
    // Set before the routine starts. Should the routine end at once, its guard clears the flag;
    // setting it afterwards would then block later loads.
    _isLoadingWeapon = true;
    _weaponLoad = StartRoutine(loadWeapon(weaponId));
}

// Makes the next LoadWeapon start afresh, even for the same weapon. The stop comes first: if it
// ends a running load, the guard in loadWeapon marks that weapon as failed, and the reset below
// wipes the mark. The other way round, the mark would stay and the weapon would be refused.
void BasePlayerController::ForgetWeapon() {
    _weaponLoad.Stop();
    _isLoadingWeapon = false;
    _loadedWeaponId.clear();
    _failedWeaponId.reset();
}

// The id is taken by value, because the routine can outlive the caller's string.
Routine BasePlayerController::loadWeapon(std::string weaponId) {
    // Whatever stops the load, the next request for another weapon is heard. The same one is not asked again.
    bool isAttached = false;
    // The guard runs on success, on an early return, on a throw and when the routine is destroyed.
    // It reads isAttached by reference, so that variable has to be declared before it.
    const ScopeGuard done([this, &isAttached, weaponId] {
        _isLoadingWeapon = false;
        if (!isAttached) _failedWeaponId = weaponId;
    });

    const auto& catalogue = GameController::Instance().Weapons;
    const auto matches = std::ranges::count_if(catalogue, [&](const ItemWeaponPtr& w) { return w->Id == weaponId; });
    // A duplicate id is refused just like an unknown one, instead of taking the first match.
    if (matches != 1) throw Error("The catalogue has {} weapons \"{}\"", matches, weaponId);
    const ItemWeaponPtr weapon =
        *std::ranges::find_if(catalogue, [&](const ItemWeaponPtr& w) { return w->Id == weaponId; });
    // An authored hand wins. One found by its path is kept, so later loads skip the search.
    if (!WeaponConnect) WeaponConnect = GetNode().Find(PathToGun());
    if (!WeaponConnect) throw Error("\"{}\" has no hand at {}", GetNode().Name, PathToGun());
    // The old model goes before the new one has arrived, so code that runs during the wait below
    // must cope with an empty hand, as OnShootRPC does.
    if (WeaponGO) WeaponGO->Destroy();

    Received<TemplateRef> model;
    co_await AssetManager::GetWeapon(weapon->Asset, model);
    if (!model || !*model) {
        Log::Warning("The model of the weapon \"{}\" did not come", weaponId);
        co_return;
    }
    attachWeapon(*model);
    AfterLoadWeapon(weapon);
    _loadedWeaponId = weaponId;
    _failedWeaponId.reset();
    // Only now does the guard see a success; whatever ends the routine earlier leaves the weapon
    // marked as failed.
    isAttached = true;
}

void BasePlayerController::attachWeapon(const assets::Ref<Template>& model) {
    Node& weapon = GetWorld().Instantiate(model);
    // The hand is emptied before the new model is put there; in the other order the new model
    // would be destroyed with the rest.
    for (Node* child : WeaponConnect->Children()) child->Destroy();
    SceneUtil::SetParent(weapon, WeaponConnect);
    SceneUtil::SetLayer(weapon, GetNode().GetLayer());
    WeaponGO = weapon;
}

void BasePlayerController::AfterLoadWeapon(const std::shared_ptr<const ItemWeapon>& weapon) {
    if (!Animator) return;
    // The pose is set before the trigger, so that a transition started by the trigger finds the
    // new weapon type.
    Animator->SetInteger("weapon type", PoseOf(weapon->Type));
    Animator->SetTrigger("reset top");
}

// A bad name is logged and gives an empty handle without starting a load. The name is checked
// here, before it reaches the asset manager.
RoutineHandle BasePlayerController::ApplySkin(const std::string& assetName) {
    if (!IsAssetName(assetName)) {
        Log::Error("\"{}\" is no skin", assetName);
        return {};
    }
    return StartRoutine(applySkin(assetName));
}

Routine BasePlayerController::applySkin(std::string assetName) {
    Received<AssetManager::TextureRef> texture;
    co_await AssetManager::GetSkin(assetName, texture);
    // When the texture does not come, the avatar keeps the one it has.
    if (!texture || !*texture) co_return;
    for (render::MeshRenderer* renderer : GetNode().GetComponentsInChildren<render::MeshRenderer>(Include::Inactive)) {
        // Rigid meshes below the avatar, such as a weapon model without skinning, keep their own
        // texture.
        if (renderer->IsSkinned()) renderer->MainTexture = *texture;
    }
}

// Bullet weapons share the one ProjectileInfo::Bullet object, and OnShootRPC recognises a bullet
// by comparing that pointer, so a copy would be taken for a rocket. A rocket's info is built from
// the weapon's own figures. Types that fire nothing, such as Melee, give null.
ProjectileInfoPtr BasePlayerController::ProjectileInfoGet(const ItemWeapon& weapon) {
    switch (weapon.Type) {
        case WeaponType::Pistol:
        case WeaponType::Shotgun:
        case WeaponType::Machine:
        case WeaponType::Assault:
        case WeaponType::Rifle: return ProjectileInfo::Bullet;
        case WeaponType::Heavy:
            return std::make_shared<ProjectileInfo>(
                ProjectileInfo{"launcher_rocket", weapon.FlightSpeed(), weapon.ExplosionRadius(), weapon.Damage()});
        default: return nullptr;
    }
}

// Target::All includes the caller's own machine, so the handler does the work here as well and
// callers must not do it beforehand.
void BasePlayerController::CallRpc(std::string_view name, const std::vector<net::Value>& args) {
    networkView->CallWith(name, net::Target::All, args);
}

// Where the avatar fights.

std::shared_ptr<BattlePlayerModel> BasePlayerController::FindModel(int actorId) const {
    return BattleController::PlayerModelGet(actorId);
}

Handle<BasePlayerController> BasePlayerController::FindAvatar(int actorId) const {
    return BattleController::PlayerControllerGet(actorId);
}

// The projectile has to go back through ReleaseProjectile under the same name, which is what the
// battle is given on its return.
Node& BasePlayerController::CreateProjectileByName(const std::string& name) {
    if (!BattleController::Instance) throw Error("A projectile outside a battle");
    return BattleController::Instance->CreateProjectile(name);
}

void BasePlayerController::ReleaseProjectile(Node& projectile, const std::string& name, float delay) {
    // Without a battle there is nowhere to return it to, so it is destroyed at once and the delay
    // is ignored.
    if (!BattleController::Instance) return projectile.Destroy();
    BattleController::Instance->StartRoutine(ReturnProjectile(projectile, name, delay));
}

assets::Ref<Template> BasePlayerController::MuzzleFlashTemplate() const {
    return GetWorld().Content()->Get<Template>("shoot_effect");
}

// Needs a weapon in hand, since WeaponGO is not tested. A model without a WeaponBehaviour or
// without its Fire node is an error.
Node& BasePlayerController::Muzzle() const {
    const auto behaviour = WeaponGO->GetComponentInChildren<WeaponBehaviour>(Include::Inactive);
    if (!behaviour || !behaviour->Fire) throw Error("The weapon model \"{}\" has no muzzle", WeaponGO->Name);
    return *behaviour->Fire;
}

void BasePlayerController::ShowBattleActions(const std::vector<BattleActions>& actions) {
    // The hook is optional; while none is set, the actions are not shown.
    if (BattleController::Seams.ShowBattleActions) BattleController::Seams.ShowBattleActions(actions);
}

// Gives a usable point even when no hand is found: an avatar at (2, 0, 3) then answers (2, 1.5,
// 3).
Vector3 BasePlayerController::HandPosition() const {
    constexpr float kShoulderHeight = 1.5f;
    const Handle<Node> hand = WeaponConnect ? WeaponConnect : GetNode().Find(PathToGun());
    return hand ? hand->Position() : GetNode().Position() + kUp * kShoulderHeight;
}

// The road of a shot.

bool BasePlayerController::SendOnShoot(Vector3 target, bool firstInBurst, bool lastInBurst) {
    const auto model = Model();
    const auto weapon = CurrentWeapon();
    // The result tells the caller whether a shot was sent; a missing record, weapon or ammunition
    // state counts as no shot.
    if (!model || !weapon || !model->WeaponState) return false;
    WeaponState& ammunition = *model->WeaponState;
    const bool isMelee = weapon->Type == WeaponType::Melee;
    // An empty magazine sends no shot. Only the first shot of a burst asks for the reload, so a
    // burst of several does not ask repeatedly.
    if (ammunition.EmptyCage() && !isMelee) {
        if (firstInBurst) SendOnReload();
        return false;
    }
    // A melee weapon counts its swings below zero.
    if (lastInBurst) --ammunition.Count;
    // A burst costs one round, taken with its last shot. This line therefore reloads only after a
    // single shot, which is both first and last, such as the one that takes the count from 1 to 0.
    // A burst of five empties the magazine on its fifth shot, where firstInBurst is false, and the
    // reload waits for the next burst.
    if (ammunition.EmptyCage() && !isMelee && firstInBurst) SendOnReload();
    const auto camera = render::Camera::Main();
    const Vector3 start = camera ? camera->GetNode().Position() : GetNode().Position();
    networkView->Call("OnShootRPC", net::Target::All, target, start, firstInBurst);
    return true;
}

// Runs for each shot of a burst on each member's machine, the shooter's included. A weapon model
// that is still loading means that nothing is shown.
void BasePlayerController::OnShootRPC(Vector3 target, Vector3 /*startPoint*/, bool firstInBurst) {
    const auto weapon = CurrentWeapon();
    if (!WeaponGO || !weapon) return;
    if (firstInBurst) {
        if (weapon->Type == WeaponType::Melee) {
            if (Animator) Animator->SetTrigger("shoot");
            return;
        }
        if (const auto hooks = WeaponGO->GetComponentInChildren<WeaponBehaviour>()) hooks->OnFire();
    }
    showMuzzleFlash(*weapon);

    if (const ProjectileInfoPtr info = ProjectileInfoGet(*weapon)) {
        // Each member makes its own bullet. A rocket is made only where the avatar is steered, or
        // there would be one for each member.
        if (info == ProjectileInfo::Bullet) {
            CreateProjectile(target, info);
        } else if (IsSteeredHere()) {
            CreateProjectileByInfo(target, info);
        }
    }
    // Once for a burst, however many shots it holds.
    if (firstInBurst) playShot(*weapon);
}

void BasePlayerController::showMuzzleFlash(const ItemWeapon& weapon) {
    const auto particles = WeaponGO->GetComponentInChildren<render::ParticleSystem>(Include::Inactive);
    // The particles are moved first, because the flash further down takes its position from them.
    if (particles) particles->GetNode().SetLocalPosition(weapon.Settings->Position);
    // The player's own flash is left out while looking through the sights; the other members still
    // see it.
    if (IsMain() && IsLookingThroughSights()) return;
    const assets::Ref<Template> flash = MuzzleFlashTemplate();
    if (!flash) return;
    Node& node = GetWorld().Instantiate(flash, WeaponGO, [&weapon](Node& made) {
        if (auto effect = made.GetComponent<ShootEffectController>()) effect->RandomDelta = weapon.Settings->ShootDelta;
    });
    node.SetLocalScale(Vector3(weapon.Settings->ShootScale));
    if (!IsMain()) SceneUtil::SetLayer(node, Layer("Default"));
    // Set last, in world space, after the flash has its parent and scale. Without particles it
    // needs the muzzle, and Muzzle throws if the model has none.
    node.SetPosition(particles ? particles->GetNode().Position() : Muzzle().Position());
}

void BasePlayerController::playShot(const ItemWeapon& weapon) {
    if (Animator) {
        if (weapon.Type == WeaponType::Assault) Animator->Play("gun.recoil", "top");
        if (weapon.Type == WeaponType::Pistol) Animator->Play("pistol.recoil", "top");
    }
    // The selector keeps copies of the name and the type instead of a reference to the weapon, so
    // it stays valid however late it is called.
    const std::string asset = weapon.Asset;
    const AudioManager::Selector clip = [asset, isHeavy = weapon.Type == WeaponType::Heavy](GameAudioClips& clips) {
        return isHeavy ? clips.LauncherShoot : clips.RandomWeapon(asset);
    };
    // Through the sights the player hears the shot without a source in the world; otherwise it
    // comes from the weapon model.
    if (IsMain() && IsLookingThroughSights()) return AudioManager::Play(clip);
    const auto source = WeaponGO->GetComponentInChildren<audio::AudioSource>(Include::Inactive);
    AudioManager::Play(clip, MyExtensions::SetAudioSource(source, kShotHeardWithin, !IsMain()));
}

void BasePlayerController::CreateProjectile(Vector3 target, const ProjectileInfoPtr& info) {
    const Node& muzzle = Muzzle();
    const Vector3 start = ApparentPosition(muzzle.Position());
    const Vector3 direction = Normalized(target - start);
    // A target right at the start gives no direction. This is tested before a bullet is taken, so
    // there is none to give back.
    if (direction == Vector3(0)) return;

    Node& bullet = CreateProjectileByName(info->Name);
    auto& body = bullet.Require<physics::RigidBody>();
    // A bullet from the pool still carries the state of its last flight, so its place, rotation,
    // velocity and whizzing are set anew each time.
    bullet.SetPosition(start);
    bullet.SetRotation(muzzle.Rotation());
    body.UseGravity = false;
    // The player's own bullets do not whizz past the player.
    if (const auto whizz = bullet.GetComponent<BulletWhizzingController>()) whizz->SetEnabled(!IsMain());
    body.Velocity = direction * kBulletReach * 3.0f;
    // Cleared after the move; otherwise the trail could draw a streak from where the bullet last
    // was to the muzzle.
    if (const auto trail = bullet.GetComponent<render::TrailRenderer>()) trail->Clear();

    // The ray only decides how long the bullet stays. Health is not touched here but in SendOnHit
    // and OnHitRpc.
    const auto hit = GetWorld().Get<physics::Physics>().Raycast({muzzle.Position(), direction}, kBulletReach);
    // A hit 60 away gives 0.7 * 60 / 120 = 0.35 seconds; with no hit the bullet keeps the full
    // 0.7.
    ReleaseProjectile(bullet, info->Name, hit ? kBulletFlight * hit->Distance / kBulletReach : kBulletFlight);
}

// Reloads.

void BasePlayerController::SendOnReload() {
    const auto model = Model();
    if (!model || !model->WeaponState) return;
    // Sent only when the magazine has room and the reserve is not 0. The test is for 0 alone, so a
    // negative Rest passes.
    if (!model->WeaponState->FullCage() && model->WeaponState->Rest != 0) CallRpc("OnReloadRpc");
}

// Reached through Target::All, so the reloading player's machine runs it too and gets its
// ammunition there, in OnReload.
void BasePlayerController::OnReloadRpc() {
    OnReload();
    const auto weapon = CurrentWeapon();
    if (!weapon || !WeaponGO) return;
    // A pointer to a member names the clip; the selector below reads it from the clips once
    // AudioManager passes them in.
    audio::ClipRef GameAudioClips::* clip = nullptr;
    switch (weapon->Type) {
        case WeaponType::Pistol: clip = &GameAudioClips::PiReload; break;
        case WeaponType::Shotgun: clip = &GameAudioClips::ShReload; break;
        case WeaponType::Assault: clip = &GameAudioClips::AvReload; break;
        case WeaponType::Rifle: clip = &GameAudioClips::SnReload; break;
        case WeaponType::Heavy: clip = &GameAudioClips::HeReload; break;
        // Types without a case reload without a sound.
        default: return;
    }
    AudioManager::Play([clip](GameAudioClips& clips) { return clips.*clip; },
                       WeaponGO->GetComponent<audio::AudioSource>());
}

void BasePlayerController::OnReload() {
    const auto model = Model();
    if (!model) return;
    // Only the player's own machine counts the rounds; the other copies merely show the reload.
    if (IsMain() && model->WeaponState) model->WeaponState->Reload();
    if (Animator && Animator->GetNode().IsActive()) Animator->SetTrigger("reload");
    if (WeaponGO) {
        if (const auto hooks = WeaponGO->GetComponentInChildren<WeaponBehaviour>()) hooks->OnReload();
    }
}

// The road of a hit.

void BasePlayerController::TakeDamage(BattlePlayerModel& record, int damage) const {
    const int counter = record.UpdateIterator;
    record.ChangeHealth(-damage);
    // On the record of another player the counter is put back, so that a change made here does not
    // pass for an update in its own right.
    if (!IsMain()) record.UpdateIterator = counter;
}

void BasePlayerController::PlayHitSound() {
    constexpr float kHeardWithin = 10;
    const auto source = GetNode().GetComponent<audio::AudioSource>();
    // Without a source on the avatar, the sound gets a node of its own for 2 seconds.
    if (!source) return PlayAt(GetWorld(), GetNode().Position(), &GameAudioClips::RandomPlayerDamage, kHeardWithin, 2);
    AudioManager::Play(&GameAudioClips::RandomPlayerDamage, MyExtensions::SetAudioSource(source, kHeardWithin, true));
}

std::vector<BattleActions> BasePlayerController::SendOnHit(int shooterId, int targetId, bool headshot,
                                                           std::optional<float> damageOverride, bool isGrenade) {
    const auto source = FindModel(shooterId);
    const auto target = FindModel(targetId);
    // Called at the shooter, on the avatar that was hit: OnHitRpc accepts the message only if the
    // sender is shooterId and the avatar belongs to targetId. Without a record of the target
    // nothing happens and nothing is sent.
    if (!target) return {};
    // Without a record of the shooter the damage is 0, unless an override is given.
    int damage = source ? BattleMechanics::CalcDamage(*source, *target, headshot) : 0;
    // The override replaces the calculated damage and loses its fraction: 49.9 becomes 49.
    if (damageOverride) damage = static_cast<int>(std::trunc(*damageOverride));
    TakeDamage(*target, damage);
    if (source) {
        source->BattleStats.WeaponDamageAdd(isGrenade ? WeaponType::Grenade : source->Weapon->Type, damage);
        source->RegisterHit(*target, headshot);
    }
    // Health is read after TakeDamage, so the hit that kills is shown as such. Damage to the
    // player's own avatar is not shown.
    if (!IsMain()) ShowDamage(damage, headshot, target->Health < 1);
    PlayHitSound();
    // Goes to the others only, since the damage was already taken off here. The amount travels
    // along, so that the receivers subtract the same number and do not calculate their own.
    networkView->Call("OnHitRpc", net::Target::Others, shooterId, targetId, headshot, damage, isGrenade);
    OnAfterHit(shooterId, targetId, headshot);
    return {};
}

void BasePlayerController::OnHitRpc(int shooterId, int targetId, bool headshot, int damage, bool isGrenade,
                                    const net::MemberPtr& sender) {
    // Only the shooter tells of its hit, and only on the avatar that it hit.
    const auto own = Model();
    // Negative damage is dropped too, because TakeDamage would turn it into added health.
    if (!sender || sender->ActorNumber != shooterId || !own || own->ActorId != targetId || damage < 0) {
        Log::Warning("A hit on {} by {} from member {} was dropped", targetId, shooterId,
                     sender ? sender->ActorNumber : 0);
        return;
    }
    // Sound and marker come before the tests below, so a hit on someone already dead is still
    // heard.
    feelHit(shooterId, headshot);

    const auto target = FindModel(targetId);
    const auto source = FindModel(shooterId);
    // A second hit that arrives after death stops here; otherwise it would report another death
    // and another kill.
    if (!target || target->IsDead() || !source) return;
    TakeDamage(*target, damage);
    // Each receiver lowers the health, but only the victim's own machine decides on death, so the
    // death is announced once.
    if (IsMain()) {
        target->RegisterGotHit(*source);
        if (target->Health <= 0) {
            const WeaponType type = isGrenade        ? WeaponType::Grenade
                                    : source->Weapon ? source->Weapon->Type
                                                     : WeaponType::Melee;
            // The death is sent before the kill, because RegisterKillRPC drops a kill whose target
            // is not dead yet in the shooter's records.
            SendOnDeath(shooterId, type);
            // Sent through the shooter's avatar, so that the message arrives at the shooter's own
            // controller.
            if (const auto shooter = FindAvatar(shooterId)) shooter->SendRegisterKill(targetId, headshot);
            target->RegisterDeath(source.get());
        }
    }
    OnAfterHit(shooterId, targetId, headshot);
}

void BasePlayerController::feelHit(int shooterId, bool headshot) {
    // Onlookers hear the hit from the avatar; only the player who was hit gets the marker and the
    // direction.
    if (!IsMain()) return PlayHitSound();
    AudioManager::Play(&GameAudioClips::RandomPlayerDamage);
    if (BattleController::Seams.ShowHit) BattleController::Seams.ShowHit(headshot);
    const auto shooter = FindAvatar(shooterId);
    // No arrow for a hit of one's own, and none without a battle, whose UI holder is the arrow's
    // parent.
    if (!shooter || shooter.Get() == this || shooter->IsMain() || !BattleController::Instance) return;
    const auto marker = GetWorld().Content()->Find<Template>("player_marker");
    if (!marker) return;
    GetWorld().Instantiate(marker, BattleController::Instance->NetworkUIHolder, [&shooter](Node& made) {
        if (auto arrow = made.GetComponent<PlayerMarkerController>()) {
            // Null when the shooter's avatar is not a NetworkPlayerController.
            arrow->PlayerController = dynamic_cast<NetworkPlayerController*>(shooter.Get());
        }
    });
}

// Deaths and kills.

void BasePlayerController::SendOnDeath(int shooterId, WeaponType weaponType) {
    // Done here at once; the message goes to the others only, so the death is not handled twice on
    // this machine.
    OnDeath(shooterId, weaponType);
    networkView->Call("OnDeathRPC", net::Target::Others, shooterId, weaponType);
}

void BasePlayerController::OnDeathRPC(int shooterId, WeaponType weaponType) {
    OnDeath(shooterId, weaponType);
}

void BasePlayerController::OnDeath(std::optional<int> /*shooterId*/, std::optional<WeaponType> /*weaponType*/) {
    constexpr float kHeardWithin = 12, kSeconds = 3;
    if (const auto model = Model()) model->State = PlayerGameState::Dead;
    // The player's own death sounds without a place in the world; that of another player comes
    // from where the avatar stood.
    if (IsMain()) return AudioManager::Play([](GameAudioClips& clips) { return clips.PlayerDeath; });
    PlayAt(
        GetWorld(), GetNode().Position(), [](GameAudioClips& clips) { return clips.PlayerDeath; }, kHeardWithin,
        kSeconds);
}

void BasePlayerController::SendRegisterKill(int targetId, bool headShot) {
    // Called on the shooter's avatar at the victim. The others all receive it, but only the
    // shooter's machine acts on it.
    networkView->Call("RegisterKillRPC", net::Target::Others, targetId, headShot);
}

void BasePlayerController::RegisterKillRPC(int targetId, bool headShot, const net::MemberPtr& sender) {
    // On the remaining members this avatar is somebody else's, and the kill is not theirs to
    // count.
    if (!IsMain()) return;
    // Only the victim reports its death.
    if (!sender || sender->ActorNumber != targetId) {
        Log::Warning("A kill of {} reported by member {} was dropped", targetId, sender ? sender->ActorNumber : 0);
        return;
    }
    const auto model = Model();
    const auto target = FindModel(targetId);
    // The victim's death message comes before its kill message, so its record here is dead by now.
    if (!model || !target || !target->IsDead()) {
        Log::Warning("A kill of {}, who is not dead here, was dropped", targetId);
        return;
    }
    ShowBattleActions(model->RegisterKill(*target, headShot));
}

// Respawns.

void BasePlayerController::SendOnRespawn() {
    if (!IsMain()) throw Error("SendOnRespawn not main");
    OnRespawn();
}

void BasePlayerController::OnRespawn() {
    const auto model = Model();
    if (!model) return;
    model->PrepareForRound(false);
    if (IsMain()) {
        // A copy, taken before ForgetWeapon clears the loaded id. If no weapon was loaded yet, the
        // record's own id is used.
        const std::string held = _loadedWeaponId.empty() ? model->WeaponId : _loadedWeaponId;
        // Without this LoadWeapon would ignore the request, since the same weapon still counts as
        // loaded or as failed.
        ForgetWeapon();
        LoadWeapon(held);
    }
    model->State = PlayerGameState::None;
}

// Footsteps, landings, jumps and pickups.

void BasePlayerController::SendOnMoved() {
    const auto weapon = CurrentWeapon();
    // Heavy weapons slow the steps only on mobile; elsewhere the usual delay applies.
    const bool isHeavy = weapon && (weapon->Type == WeaponType::Heavy || weapon->Type == WeaponType::Machine);
    const double delay =
        GameController::IsMobile() && isHeavy ? Consts::WalkAudioDelayHeavy() : Consts::WalkAudioDelay();
    const double now = GetClock().Time();
    // The delay limits both the sound and the messages. With a delay of 0.5 and a step at 10.0, a
    // call at 10.2 does nothing and one at 10.5 is the next step.
    if (now - movedTime < delay) return;
    movedTime = now;
    AudioManager::Play(&GameAudioClips::RandomFootSteps);
    // To the others only, since the player has just heard the step directly.
    networkView->Call("OnMovedRPC", net::Target::Others);
}

void BasePlayerController::SendOnLanded() {
    AudioManager::Play([](GameAudioClips& clips) { return clips.PlayerLand; });
    networkView->Call("OnLandedRPC", net::Target::Others);
}

void BasePlayerController::SendOnJumped() {
    AudioManager::Play([](GameAudioClips& clips) { return clips.PlayerJump; });
    networkView->Call("OnJumpedRPC", net::Target::Others);
}

void BasePlayerController::OnMovedRPC() {
    // Steps carry 12 units and landings and jumps 15, each from the source at the avatar's feet.
    AudioManager::Play(&GameAudioClips::RandomFootSteps, MyExtensions::SetAudioSource(FootStepsAudioSource, 12, true));
}

void BasePlayerController::OnLandedRPC() {
    AudioManager::Play([](GameAudioClips& clips) { return clips.PlayerLand; },
                       MyExtensions::SetAudioSource(FootStepsAudioSource, 15, true));
}

void BasePlayerController::OnJumpedRPC() {
    AudioManager::Play([](GameAudioClips& clips) { return clips.PlayerJump; },
                       MyExtensions::SetAudioSource(FootStepsAudioSource, 15, true));
}

bool BasePlayerController::OnPickup(PickupType type) {
    // Only the other members play the pickup's sound through this call; nothing is played here.
    // The result is true for each type.
    networkView->Call("OnPickupRPC", net::Target::Others, type);
    return true;
}

void BasePlayerController::OnPickupRPC(PickupType type) {
    audio::ClipRef GameAudioClips::* clip = nullptr;
    switch (type) {
        case PickupType::Med: clip = &GameAudioClips::PlayerPickupHealth; break;
        case PickupType::Ammo: clip = &GameAudioClips::PlayerPickupAmmo; break;
        case PickupType::Armor: clip = &GameAudioClips::PlayerPickupArmor; break;
        // A type without a clip plays nothing.
        default: return;
    }
    // Inactive nodes are searched as well, so a hidden part of the avatar can supply the source.
    const auto source = GetNode().GetComponentInChildren<audio::AudioSource>(Include::Inactive);
    AudioManager::Play([clip](GameAudioClips& clips) { return clips.*clip; },
                       MyExtensions::SetAudioSource(source, kPickupHeardWithin, true));
}

}  // namespace tarnwick
