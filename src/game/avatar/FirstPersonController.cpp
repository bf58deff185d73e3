/*
 * Turns trigger pulls into rays from the main camera, reports the avatars they strike, and runs
 * aiming, zoom, spread and reloading. Shoot starts a routine that must first pass pullTrigger; it
 * then announces each ray through SendOnShoot and tests it for a hit. The frame steps share state:
 * UpdateAiming sets IsAiming, UpdateZoom reads it through IsZoomed, and UpdateFireState derives
 * the shooting flag and the spread from the time of the last shot. While IsReloading is set, no
 * shot starts and the zoom is dropped.
 */
#include "game/avatar/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/ScopeGuard.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "game/avatar/CameraSettings.h"
#include "game/avatar/ThirdPersonController.h"
#include "game/avatar/WeaponState.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleMechanics.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/core/Consts.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/MyExtensions.h"

namespace tarnwick {

namespace {

constexpr float kRifleHipSpread = 0.7f;
constexpr double kMeleeSwing = 0.3;
constexpr float kAimZoom = 20;
// Where a ray that meets nothing is said to end, measured from the camera.
constexpr float kMissReach = 100;
const Color kEnemyCrosshair{1, 0, 0, 1};

// These fire again and again while the button is down; other types need a new press for each shot.
bool IsHeld(WeaponType type) {
    return type == WeaponType::Assault || type == WeaponType::Machine || type == WeaponType::Melee;
}

}  // namespace

void FirstPersonController::Describe(FieldTable& fields) {
    BasePlayerController::Describe(fields);
    fields("WeaponCamera", WeaponCamera);
    fields("CharModel", CharModel);
}

void FirstPersonController::OnCreate() {
    controller = GetNode().Require<physics::CharacterBody>();
    // A camera found by name from this node comes first; the general main camera is only the
    // fallback.
    if (const Handle<Node> view = GetNode().Find("Main Camera")) mainCamera = view->GetComponent<render::Camera>();
    if (!mainCamera) mainCamera = render::Camera::Main();
}

void FirstPersonController::SetMoving(bool value) {
    // Stamped only when the value flips, so repeating the same value keeps the time of the last
    // change.
    if (value != isMoving) timeMovingChanged = GetClock().Time();
    isMoving = value;
}

void FirstPersonController::Teleport(Vector3 position) {
    GetNode().SetPosition(position);
}

void FirstPersonController::Face(Vector3 point) {
    Node& view = mainCamera->GetNode();
    const Vector3 towards = point - view.Position();
    const float yaw = glm::degrees(std::atan2(towards.x, towards.z));
    // Negated because a positive pitch looks down: a point one up and one ahead, (0, 1, 1), gives
    // yaw 0 and pitch -45.
    const float pitch = -glm::degrees(std::atan2(towards.y, glm::length(Vector2(towards.x, towards.z))));
    // In the world: the avatar's node may stand turned, as a spawn point leaves it.
    view.SetRotation(Euler(pitch, yaw, 0));
}

Vector3 FirstPersonController::ApplyDispersionAngle(Vector3 direction, float dispersionAngle) const {
    const Node& view = mainCamera->GetNode();
    const Quaternion away = AngleAxis(Random::Range(0.0f, dispersionAngle), view.Right());
    // Turning about the forward axis keeps the angle to that axis, so a view direction tilted by 3
    // degrees stays 3 degrees off, whichever side it lands on.
    const Quaternion around = AngleAxis(static_cast<float>(Random::Range(0, 360)), view.Forward());
    return around * (away * direction);
}

Vector3 FirstPersonController::ApparentPosition(Vector3 point) const {
    // The weapon is drawn by its own camera: where it appears on the screen is where the world's camera sees it.
    if (!WeaponCamera || !mainCamera) return point;
    const Vector3 screen = WeaponCamera->WorldToScreenPoint(point);
    return mainCamera->ScreenToWorldPoint(screen);
}

// Runs for a newly loaded weapon and again from UpdateZoom when the arms reappear. Either way it
// ends aiming and sets the spin-up slider to 0.
void FirstPersonController::AfterLoadWeapon(const std::shared_ptr<const ItemWeapon>& weapon) {
    BasePlayerController::AfterLoadWeapon(weapon);
    const CameraSettings& setUp = CameraSettings::Of(weapon->Settings->Camera);
    if (WeaponCamera) {
        WeaponCamera->GetNode().SetLocalPosition(setUp.Position);
        WeaponCamera->GetNode().SetLocalEulerAngles(setUp.EulerAngles);
        WeaponCamera->FieldOfView = setUp.FOV;
    }
    weaponFovWorld = setUp.FOVWorld;
    if (const auto model = Model()) model->SelectWeapon(*weapon);
    if (const auto slider = SpinUpSlider()) {
        slider->GetNode().SetActive(weapon->Type == WeaponType::Machine);
        slider->SetValue(0);
    }
    IsAiming = false;
    // Keeps UpdateZoom from snapping the field of view for a rifle or melee weapon until the next
    // zoomed frame.
    aimingChangedWeapon = true;
}

// The trigger.

void FirstPersonController::Shoot() {
    StartRoutine(shoot());
}

// Decides whether a shot may leave now and, if so, records its time. A refused pull can still have
// effects: the spin-up slider moves and the attempt is stamped.
bool FirstPersonController::pullTrigger() {
    const auto model = Model();
    if (!model || model->IsDead() || IsReloading || !model->WeaponState || !model->Weapon) return false;
    if (!GameController::IsMobile() && !GetWorld().Get<input::Device>().IsCursorCaptured) return false;
    const double now = GetClock().Time();
    // Below 1 the weapon is still spinning up: 0.4 sends the slider to 0.4 and stamps the attempt,
    // but nothing is fired.
    const float spinUp = model->WeaponState->CheckPrewarm(now);
    if (const auto slider = SpinUpSlider()) {
        MyExtensions::ToValue(*slider, std::min(1.0f, spinUp), 0, false);
    }
    if (spinUp > 0) _shootAttemptTime = now;
    if (spinUp < 1) return false;
    // The exact opposite of the time test in UpdateFireState, so the shooting flag cannot outlast
    // the delay between shots.
    if (now - _shotTime <= model->Weapon->ShootDelay()) return false;
    _shotTime = now;
    return true;
}

float FirstPersonController::DispersionAngleGet(const ItemWeapon& weapon) const {
    if (weapon.Type == WeaponType::Rifle) return IsAiming ? 0 : kRifleHipSpread;
    if (weapon.Type == WeaponType::Pistol && GameController::IsMobile()) return Consts::PistolDispersionMobile();
    // A negative chip offset may outweigh the base angle: 1 and -1.5 give 0, not -0.5.
    float angle = std::max(
        0.0f, BattleMechanics::AngleAccuracyGet(weapon.Type, weapon.Accuracy()) + weapon.ChipDispersionOffset());
    // Other weapons open up with sustained fire: a base of 4 degrees at a spread of 0.25 gives 1.
    // A shotgun keeps its full angle from the first shot.
    if (weapon.Type != WeaponType::Shotgun) angle *= _shootingDispersion;
    return angle;
}

bool FirstPersonController::AllowsAutoFire(const ItemWeapon& weapon) const {
    return weapon.AllowAutoShootForMobile();
}

physics::Ray FirstPersonController::viewRay() const {
    const Node& view = mainCamera->GetNode();
    return {view.Position(), view.Forward()};
}

Routine FirstPersonController::shoot() {
    if (!pullTrigger()) co_return;
    // The routine holds its own reference, so the weapon stays valid and the same through the
    // melee wait, even if the model changes weapons.
    const std::shared_ptr<const ItemWeapon> weapon = Model()->Weapon;
    const int rays = std::max(1, weapon->BulletCount());
    auto& physics = GetWorld().Get<physics::Physics>();
    for (int ray = 0; ray < rays; ++ray) {
        if (!mainCamera) co_return;
        physics::Ray aim = viewRay();
        if (const float angle = DispersionAngleGet(*weapon); angle != 0) {
            aim.Direction = ApplyDispersionAngle(aim.Direction, angle);
        }
        const auto wall = physics.Raycast(aim);
        const Vector3 target = wall ? wall->Point : aim.Origin + aim.Direction * kMissReach;
        // With a single ray both flags are true. A refused send ends the whole pull, and a Heavy
        // weapon stops here too, without a hit test.
        if (!SendOnShoot(target, ray == 0, ray == rays - 1) || weapon->Type == WeaponType::Heavy) co_return;
        OnRayFired(*weapon);
        if (weapon->Type == WeaponType::Melee) {
            co_await Seconds(kMeleeSwing);
            // The camera may have gone during the wait, so the handle is tested again before use.
            if (!mainCamera) co_return;
            // The strike starts from where the camera is now but keeps the direction chosen before
            // the swing.
            aim = {mainCamera->GetNode().Position(), aim.Direction};
        }
        testHit(aim, weapon->Distance());
    }
}

std::optional<physics::Hit> FirstPersonController::firstHitOnAvatar(const physics::Ray& ray, float distance,
                                                                    bool wantsHitBox) const {
    static const Layer kSelf("Player"), kOthers("Network Player");
    // The answer is right only if the hits come nearest first: the first one that is neither the
    // player nor another avatar ends the search.
    for (const physics::Hit& hit : GetWorld().Get<physics::Physics>().RaycastAll(ray, distance)) {
        const Layer layer = hit.Collider->GetNode().GetLayer();
        if (layer == kSelf) continue;
        // Walls stop the ray.
        if (layer != kOthers) return std::nullopt;
        // The body that pushes a puppet about is no hit box.
        if (wantsHitBox && hit.Collider->GetNode().GetComponent<physics::RigidBody>()) continue;
        return hit;
    }
    return std::nullopt;
}

void FirstPersonController::testHit(const physics::Ray& ray, float distance) {
    const auto hit = firstHitOnAvatar(ray, distance, true);
    if (!hit) return;
    const Node& struck = hit->Collider->GetNode();
    // The ray strikes a single collider of the avatar, so the controller is looked for upwards
    // from there.
    const auto target = struck.GetComponentInParent<ThirdPersonController>();
    const auto own = Model();
    const auto record = target ? target->Model() : nullptr;
    if (!target || !record || record->IsDead() || !own) return;
    // Team mates are spared only while this setting is on; otherwise they are hit like enemies.
    if (BattleController::DisableSelfDamage && record->TeamId == own->TeamId) return;
    // A headshot goes by the node's name, so a head collider must sit on a node called exactly
    // "head".
    OnRayHit(*target, struck.Name == "head");
}

void FirstPersonController::OnRayHit(ThirdPersonController& target, bool headshot) {
    target.SendOnHit(Model()->ActorId, target.Model()->ActorId, headshot, std::nullopt, false);
}

bool FirstPersonController::CkeckAutoShooting() const {
    const auto own = Model();
    if (!own || !own->Weapon || !mainCamera) return false;
    // Here a collider with a rigid body counts too, while testHit skips it, so a positive answer
    // does not promise a hit.
    const auto hit = firstHitOnAvatar(viewRay(), own->Weapon->Distance(), false);
    if (!hit) return false;
    const auto target = hit->Collider->GetNode().GetComponentInParent<ThirdPersonController>();
    const auto record = target ? target->Model() : nullptr;
    return record && record->Health >= 1 && record->TeamId != own->TeamId;
}

// The steps of a frame.

void FirstPersonController::UpdateTrigger() {
    const auto& input = GetWorld().Get<input::Input>();
    // Comes before the mobile check, so the button reloads on both platforms.
    if (input.GetButtonDown("Reload")) SendOnReload();
    if (GameController::IsMobile()) return;
    const auto weapon = CurrentWeapon();
    if (!weapon) return;
    // A held button calls Shoot on each update; pullTrigger spaces the shots.
    if ((input.GetButton("Shoot Weapon") && IsHeld(weapon->Type)) || input.GetButtonDown("Shoot Weapon")) Shoot();
}

void FirstPersonController::UpdateAutoFire() {
    const bool foundEnemy = CkeckAutoShooting();
    for (const Handle<widgets::Image>& image : Crosshair()) {
        if (image) image->SetColor(foundEnemy ? kEnemyCrosshair : Colors::White);
    }
    const auto weapon = CurrentWeapon();
    if (foundEnemy && GameController::IsMobile() && weapon && AllowsAutoFire(*weapon)) Shoot();
}

void FirstPersonController::UpdateAiming(bool wantsAim) {
    const auto weapon = CurrentWeapon();
    const auto model = Model();
    // During a reload the wish is ignored and IsAiming keeps its value; IsZoomed suppresses the
    // zoom meanwhile.
    if (weapon && weapon->Type != WeaponType::Melee && !IsReloading) IsAiming = wantsAim;
    if (!weapon || weapon->Type == WeaponType::Melee || !model || model->IsDead()) IsAiming = false;
}

void FirstPersonController::UpdateZoom(float narrowing, bool showsArms) {
    const double now = GetClock().Time();
    const bool isZoomed = IsZoomed();
    // Each flip, in or out, restarts the transition.
    if (isZoomed != wasAiming) aimingStartTime = now;
    wasAiming = isZoomed;

    const auto weapon = CurrentWeapon();
    if (!mainCamera || !weapon) return;
    const CameraSettings& setUp = CameraSettings::Of(weapon->Settings->Camera);
    const float world = weaponFovWorld - narrowing;
    // With AimingTime at 0.2, t is 0.5 a tenth of a second after the flip. It goes on growing past
    // 1.
    const auto t = static_cast<float>((now - aimingStartTime) / AimingTime);
    // Read before SetActive below, or the change from hidden to shown could not be noticed.
    const bool wasShown = CharModel && CharModel->IsActive();
    bool shows = true;
    float weaponFov = setUp.FOV;
    if (!isZoomed) {
        // A rifle or melee weapon returns to the full field at once. Others widen over AimingTime:
        // with world at 60 the field goes from 40 through 50 to 60.
        const bool snaps =
            (weapon->Type == WeaponType::Rifle || weapon->Type == WeaponType::Melee) && !aimingChangedWeapon;
        mainCamera->FieldOfView = snaps ? world : Lerp(world - kAimZoom, world, t);
        weaponFov = snaps ? setUp.FOV : Lerp(setUp.FOV - kAimZoom, setUp.FOV, t);
        shows = showsArms;
    } else {
        aimingChangedWeapon = false;
        // The ratio is held at 1 or more, so a scope never widens the view: 60 degrees at a ratio
        // of 4 gives 15.
        if (weapon->Type == WeaponType::Rifle) {
            // Through the scope.
            mainCamera->FieldOfView = world / std::max(1.0f, weapon->AimingRatio());
            shows = false;
        } else {
            mainCamera->FieldOfView = Lerp(world, world - kAimZoom, t);
            weaponFov = Lerp(setUp.FOV, setUp.FOV - kAimZoom, t);
        }
    }
    // While the scope hides the arms, the weapon camera keeps its last field of view.
    if (WeaponCamera && (shows || !isZoomed)) WeaponCamera->FieldOfView = weaponFov;
    if (!CharModel) return;
    CharModel->SetActive(shows);
    if (!wasShown && shows) {
        // The model's animation starts anew when it reappears, so the pose and the cameras are set again.
        AfterLoadWeapon(weapon);
        // AfterLoadWeapon has just set this flag; clearing it lets a rifle stay snapped on the
        // following frames instead of easing.
        aimingChangedWeapon = false;
    }
}

void FirstPersonController::UpdateFireState() {
    const auto model = Model();
    const auto weapon = CurrentWeapon();
    const double now = GetClock().Time();
    const bool shooting = !IsReloading && weapon && model->WeaponState && now - _shotTime <= weapon->ShootDelay() &&
                          !model->WeaponState->EmptyCage();
    if (shooting != isShooting) timeShootingChanged = now;
    isShooting = shooting;

    const float delta = DeltaTime();
    if (weapon && weapon->HasShootingDispersion()) {
        // Full spread takes 0.8 seconds of fire to build and 1.6 seconds to fade: a frame of 0.016
        // seconds adds 0.02 or takes away 0.01.
        _shootingDispersion = isShooting ? std::min(1.0f, _shootingDispersion + delta / ShootingDispersionGainTime)
                                         : std::max(0.0f, _shootingDispersion - delta / ShootingDispersionFadeTime);
    } else {
        _shootingDispersion = 0;
    }
    // Half a second after the last attempt the slider eases back to 0. Clearing the stamp makes
    // this happen once per spin-up.
    if (weapon && weapon->Type == WeaponType::Machine && _shootAttemptTime && now - *_shootAttemptTime > 0.5) {
        _shootAttemptTime.reset();
        if (const auto slider = SpinUpSlider()) MyExtensions::ToValue(*slider, 0, 0.3f, true, Ease::OutCubic);
    }
}

// Reloading.

void FirstPersonController::OnReload() {
    if (IsReloading) return;
    // The handle is kept so that CancelReload can stop the routine.
    _reload = StartRoutine(ReloadAsync());
}

Routine FirstPersonController::ReloadAsync() {
    {
        // Held for this block only: the flag covers the wait but not the WeaponState call after
        // it.
        const auto busy = HoldFlag(IsReloading);
        co_await EndOfFrame{};
        BasePlayerController::OnReload();
        const auto weapon = CurrentWeapon();
        if (weapon) co_await Seconds(weapon->ReloadTime());
    }
    // The model is fetched again because it may have changed during the wait. A reload cancelled
    // before this point leaves WeaponState as it was.
    if (const auto model = Model(); model && model->WeaponState) model->WeaponState->Reload();
}

}  // namespace tarnwick
