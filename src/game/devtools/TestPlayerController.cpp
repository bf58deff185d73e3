/*
 * Runs the avatar on the weapon test stand: inherited weapon steps each frame, walking in the
 * physics step, and overrides that supply what the inherited shots, reloads and blasts ask for.
 * Actor ids resolve through the static tables of TestStand1Controller, so that stand has to
 * register its avatars first. Projectile bodies come from EffectPrefabs and are destroyed after
 * use. The per-frame work needs a weapon in the hand, while walking needs only the body and the
 * camera.
 */
#include "game/devtools/TestPlayerController.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/NodeTweens.h"
#include "engine/widgets/UiSystem.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/WeaponState.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle_ui/WeaponButtonController.h"
#include "game/core/AssetManager.h"
#include "game/core/Config.h"
#include "game/core/Item.h"
#include "game/devtools/TestDummyController.h"
#include "game/devtools/TestStand1Controller.h"

namespace tarnwick {

TARNWICK_COMPONENT(TestPlayerController);

void TestPlayerController::Describe(FieldTable& fields) {
    FirstPersonController::Describe(fields);
    fields("Prewarm", Prewarm);
    fields("AmmoText", AmmoText);
    fields("Aim", Aim);
    fields("AimGroup", AimGroup);
    fields("SniperScope", SniperScope);
    fields("ShootEffectPrefab", ShootEffectPrefab);
    fields("EffectPrefabs", EffectPrefabs);
    fields("WalkSpeed", WalkSpeed);
}

void TestPlayerController::OnCreate() {
    FirstPersonController::OnCreate();
    BasePlayerController::Init();
}

std::string_view TestPlayerController::PathToGun() const {
    return "Main Camera/model/root_bone_jnt/spine1/spine2/R_shoulder_NO_ANIM/R_arm_jnt/R_hand_jnt";
}

std::shared_ptr<BattlePlayerModel> TestPlayerController::FindModel(int actorId) const {
    return TestStand1Controller::PlayerModelGet(actorId);
}

Handle<BasePlayerController> TestPlayerController::FindAvatar(int actorId) const {
    return TestStand1Controller::PlayerControllerGet(actorId);
}

// Game keys ask this first, because a letter or space typed into a field would otherwise also
// shoot, walk or throw.
bool TestPlayerController::isTyping() const {
    const auto& selected = GetWorld().Get<widgets::UiSystem>().Selected();
    return selected && selected.As<widgets::InputField>();
}

// The base's OnUpdate is not called; its steps are run here one by one. With no weapon loaded the
// whole frame is skipped, the grenade key and the round counter included.
void TestPlayerController::OnUpdate() {
    const auto weapon = CurrentWeapon();
    if (!weapon) return;
    // A square of 33 units at rest and 33 + 13.2 = 46.2 at full spread.
    if (AimGroup) AimGroup->SetSize(Vector2(kAimSize + kAimSpread * AimDispersionRatio()));
    if (!isTyping()) UpdateTrigger();
    UpdateAutoFire();
    const bool toggles = !isTyping() && GetWorld().Get<input::Input>().GetButtonDown("Aim");
    // The inequality works as a toggle: without a press the result equals IsAiming, and a press
    // gives its opposite. If already aiming, a press gives true != true, so aiming ends.
    UpdateAiming(toggles != IsAiming);
    UpdateZoom(0, !model->IsDead());
    UpdateFireState();
    // Set every frame, so the scope also goes away when a zoomed rifle is swapped for another
    // type.
    if (SniperScope) SniperScope->SetActive(IsZoomed() && weapon->Type == WeaponType::Rifle);
    if (!isTyping() && GetWorld().Get<input::Input>().WasPressed(input::Key::G)) SendThrowGrenade();
    if (AmmoText && model->WeaponState) {
        const WeaponState& rounds = *model->WeaponState;
        AmmoText->SetText(fmt::format("{}  {}", weapon->NameLocalized(),
                                      WeaponButtonController::ClipText(weapon->Type, rounds.Count, rounds.Rest)));
    }
}

void TestPlayerController::OnPhysicsStep() {
    if (!controller || !mainCamera) return;
    const auto& input = GetWorld().Get<input::Input>();
    Vector2 wish(0);
    // While typing the wish stays zero, but the move below still runs, so an avatar in the air
    // goes on falling.
    if (!isTyping()) wish = {input.GetAxis("Horizontal"), input.GetAxis("Vertical")};
    // Two keys at once give (1, 1), of length 1.41, which would walk 41% faster; a partly pushed
    // axis stays below 1 and keeps its slower pace.
    if (glm::length(wish) > 1) wish = glm::normalize(wish);
    // Only the yaw counts, so looking up or down neither slows the walk nor lifts it off the
    // ground.
    const float yaw = mainCamera->GetNode().EulerAngles().y;
    Vector3 velocity = Euler(0, yaw, 0) * Vector3(wish.x, 0, wish.y) * WalkSpeed;
    // In the air the body's own vertical speed is carried over, so gravity adds up from step to
    // step; on the ground it starts from zero again.
    velocity.y = controller->IsGrounded() ? 0 : controller->Velocity().y;
    controller->Move((velocity + physics::kGravity * DeltaTime()) * DeltaTime());
}

void TestPlayerController::AfterLoadWeapon(const std::shared_ptr<const ItemWeapon>& weapon) {
    FirstPersonController::AfterLoadWeapon(weapon);
    if (!model->WeaponState) return;
    WeaponState& rounds = *model->WeaponState;
    // A machine gun gets the endless number straight into Count. The other types get it as their
    // reserve, which has to be set before Reload so that there are rounds to draw on.
    if (weapon->Type == WeaponType::Machine) {
        rounds.Count = kEndlessReserve;
    } else {
        rounds.Rest = kEndlessReserve;
        rounds.Reload();
    }
}

void TestPlayerController::OnReload() {
    FirstPersonController::OnReload();
    // After the base's reload, so that whatever it took from the reserve is made up before the
    // next one.
    if (model->WeaponState) model->WeaponState->Rest = kEndlessReserve;
}

Node& TestPlayerController::CreateProjectileByName(const std::string& name) {
    const auto named = [&name](const TemplateRef& body) { return body && body->Name == name; };
    const auto count = std::ranges::count_if(EffectPrefabs, named);
    // A missing body and a duplicate name both throw, since either would leave the choice of body
    // open. Empty entries in the list are not counted.
    if (count != 1) throw Error("The stand has {} projectile bodies \"{}\"", count, name);
    return GetWorld().Instantiate(*std::ranges::find_if(EffectPrefabs, named));
}

void TestPlayerController::ReleaseProjectile(Node& projectile, const std::string& /*name*/, float delay) {
    DestroyAfter(projectile, delay);
}

bool TestPlayerController::IsHurtByBlastOf(const BasePlayerController& avatar) const {
    return dynamic_cast<const TestDummyController*>(&avatar) != nullptr;
}

void TestPlayerController::OnProjectileBurst(std::optional<int> collisionPlayerId) {
    Log::Info("collisionPlayerId: {}", collisionPlayerId ? std::to_string(*collisionPlayerId) : std::string());
}

void TestPlayerController::OnBlastReached(int /*targetId*/, float distance, float explosionRadius, float baseDamage,
                                          int damage) {
    // The share is worked out for the log only; the damage arrives already decided. With a radius
    // of 4, a target 2 beyond the full-damage zone gives 1 - 2 / 4 = 0.5. A zero radius gives 0
    // instead of a division by zero.
    const float beyond = std::max(0.0f, distance - kFullDamageWithin);
    const float share = explosionRadius > 0 ? 1 - beyond / explosionRadius : 0;
    Log::Info("{} baseDamage: {} t: {}", damage, baseDamage, share);
    if (Config::IsDebug()) Log::Info("distance: {} damage: {}", beyond, damage);
}

// The pocket never empties and there is no cooldown: each G throws the chosen grenade.
Routine TestPlayerController::throwGrenade() {
    // A copy, because the stand may put another grenade in Grenade while the body is loading; this
    // throw keeps the one it began with.
    const std::shared_ptr<const ItemWeapon> grenade = Grenade;
    if (!grenade || model->IsDead()) co_return;
    Received<TemplateRef> body;
    co_await AssetManager::GetWeapon(grenade->Asset, body);
    if (!body || !*body) co_return;
    // Stamped after the load, so the time is that of the throw and not of the key press.
    GrenadeThrowTime = GetClock().Time();
    co_await launchGrenade(grenade, *body, {});
}

assets::Ref<Template> TestPlayerController::MuzzleFlashTemplate() const {
    return ShootEffectPrefab ? ShootEffectPrefab : FirstPersonController::MuzzleFlashTemplate();
}

}  // namespace tarnwick
