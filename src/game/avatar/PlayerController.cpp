/*
 * Runs the local player's avatar: it ties the battle record, the movement component, the cameras
 * and the HUD together. A static initializer hands the battle object its entry points, through
 * which the avatar is set up, fires, reloads and changes weapon. Each frame publishes the avatar's
 * PlayerState, then handles the trigger, respawn timer, aim, zoom, weapon wheel and camera roll.
 * Death takes the avatar out of play, stamps _deathTime and switches to the death camera; once the
 * delay has passed the frame update asks for a respawn, and a routine undoes those steps.
 */
#include "game/avatar/PlayerController.h"

#include "game/battle_ui/TouchControls.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/CharacterBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/NodeTweens.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/UiSystem.h"
#include "game/avatar/NetworkPlayerController.h"
#include "game/avatar/PlayerMove.h"
#include "game/avatar/PlayerState.h"
#include "game/avatar/WeaponState.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/NetworkUIController.h"
#include "game/battle_ui/BattleIngameScreenTab.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/core/AudioManager.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/MyExtensions.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(PlayerController);

namespace {

constexpr int kMedkitPickup = 40;
constexpr double kDeadArmsShown = 3;
constexpr float kHealingShown = 2;

// Reads the character's own inventory, not the battle record. Null when no character is loaded.
std::shared_ptr<InventoryItem> Equipped(ItemSlot slot) {
    const auto& character = GameController::Instance().Character;
    return character ? character->Inventory.ItemByQuickSlot(slot) : nullptr;
}

/// What the battle object asks of the avatars. The records and the seams are defined before this, in the headers
/// above, so they are set up by the time this runs.
[[maybe_unused]] const bool kServesTheBattle = [] {
    // The record builds its weapon states through this hook, so it needs no knowledge of the
    // WeaponState class.
    BattlePlayerModel::MakeWeaponState = [](std::shared_ptr<const ItemWeapon> weapon) {
        return std::make_shared<WeaponState>(std::move(weapon));
    };
    BattleSeams& seams = BattleController::Seams;
    seams.InitLocalAvatar = [](Node& node, const BattlePlayerModelPtr& model) {
        const auto avatar = node.GetComponent<PlayerController>();
        if (!avatar) return;
        avatar->IsActive = true;
        // The arms wear the player's skin; the template's own stays without one.
        if (!model->Inventory.SkinAsset.empty()) avatar->ApplySkin(model->Inventory.SkinAsset);
        // Init comes before the weapon because it stores the record that the rest of the avatar
        // works from. LoadWeapon comes last, once the battle object also knows this avatar.
        avatar->Init(model);
        if (BattleController::Instance) BattleController::Instance->PlayerController = avatar;
        avatar->LoadWeapon(model->WeaponId);
    };
    seams.InitPuppet = [](Node& node, int actorId) -> RoutineHandle {
        const auto puppet = node.GetComponent<NetworkPlayerController>();
        // A node without a puppet gives an empty handle, so there is no routine to wait for.
        if (!puppet) return {};
        RoutineHandle ready = puppet->Init(actorId);
        // The name plate follows its puppet, and goes when the puppet goes.
        const Handle<BattleController>& battle = BattleController::Instance;
        if (battle && battle->NetworkUITemplate && battle->NetworkUIHolder) {
            node.GetWorld().Instantiate(battle->NetworkUITemplate, battle->NetworkUIHolder, [&puppet](Node& made) {
                made.Require<NetworkUIController>().PlayerController = puppet;
            });
        }
        // Ends with the armour routine; the name plate is already requested by then.
        return ready;
    };
    // Looks the avatar up at each call instead of keeping it. The hooks are set once for the whole
    // program, while battles and avatars come and go; with neither present, they do nothing.
    const auto local = [] {
        return BattleController::Instance ? BattleController::Instance->PlayerController : Handle<PlayerController>();
    };
    seams.Shoot = [local] {
        if (const auto avatar = local()) avatar->Shoot();
    };
    seams.Reload = [local] {
        if (const auto avatar = local()) avatar->SendOnReload();
    };
    seams.LoadWeaponInSlot = [local](ItemSlot slot) {
        if (const auto avatar = local()) avatar->LoadWeaponInSlot(slot);
    };
    // The value carries no meaning. It only gives the constant an initializer, which is what makes
    // this block run.
    return true;
}();

}  // namespace

void PlayerController::Describe(FieldTable& fields) {
    FirstPersonController::Describe(fields);
    fields("Bottom", Bottom);
    fields("HealingFX", HealingFX);
    fields("DeathCam", DeathCam);
}

void PlayerController::OnCreate() {
    FirstPersonController::OnCreate();
    _playerState = GetNode().GetComponent<PlayerState>();
    _move = GetNode().GetComponent<PlayerMove>();
    // Without a movement component there is nothing to hook up, and the rest of the avatar copes
    // with _move being empty.
    if (!_move) return;
    // The movement code asks and reports through these callbacks, so it depends on neither the
    // battle nor the record. Before Init there is no record, and the avatar counts as alive.
    _move->Avatar = {
        .IsDead = [this] { return _model && _model->IsDead(); },
        .CarriesHeavyWeapon =
            [this] {
                const auto weapon = CurrentWeapon();
                return weapon && (weapon->Type == WeaponType::Heavy || weapon->Type == WeaponType::Machine);
            },
        .Walked =
            [this](Vector3 walk, bool walking) {
                // UpdateVisuals later projects this vector on the view's right to get the strafe
                // for the camera roll.
                MovementVector = walk;
                SetMoving(walking);
            },
        .Moved = [this] { SendOnMoved(); },
        .Jumped = [this] { SendOnJumped(); },
        .Landed = [this] { SendOnLanded(); },
        .IsJumping = [] { return BattleController::Instance && BattleController::Instance->IsJumping; },
    };
}

void PlayerController::OnDestroy() {
    FirstPersonController::OnDestroy();
}

std::string_view PlayerController::PathToGun() const {
    return "Main Camera/model/root_bone_jnt/spine1/spine2/R_shoulder_NO_ANIM/R_arm_jnt/R_hand_jnt";
}

// Needs a record, which is dereferenced at once. It must run before the frame update does any
// work, since that returns early while _model is empty.
void PlayerController::Init(std::shared_ptr<BattlePlayerModel> model) {
    BasePlayerController::Init();
    _model = std::move(model);
    if (BattleController::Instance) BattleController::Instance->PlayerControllers[_model->ActorId] = *this;
    // Only worn armour changes the record: it starts with full defence and full durability.
    // Without armour the record's own values stand.
    if (const auto armor = Armor() ? Armor()->Armor() : nullptr) {
        _model->MaxArmor = armor->Defense;
        _model->ArmorDurability = _model->MaxArmorDurability = armor->Durability;
        _model->Armor = _model->MaxArmor;
        _model->ArmorAbsorbtion = armor->Absorbtion;
    }
    if (mainCamera) {
        const MapInfo& map = BattleController::MapInfo;
        // A map value of 0 or less leaves the camera's own far plane in place.
        if (map.FarClipPlane > 0) mainCamera->FarClipPlane = static_cast<float>(map.FarClipPlane);
        // An empty entry and "skybox" both draw the sky; other text is read as a background
        // colour.
        if (!map.Clear.empty() && map.Clear != "skybox") {
            mainCamera->Clear = render::ClearMode::Color;
            mainCamera->Background = MyExtensions::ToColor(map.Clear);
        } else {
            mainCamera->Clear = render::ClearMode::Sky;
        }
    }
    levelView();
}

// Drops pitch and roll but keeps the yaw, so the player starts level and still faces the same way.
void PlayerController::levelView() {
    if (!mainCamera) return;
    Node& view = mainCamera->GetNode();
    const Vector3 angles = view.LocalEulerAngles();
    view.SetLocalEulerAngles({0, angles.y, 0});
}

std::shared_ptr<InventoryItem> PlayerController::Grenade() const {
    return Equipped(ItemSlot::Grenade);
}
std::shared_ptr<InventoryItem> PlayerController::Medkit() const {
    return Equipped(ItemSlot::Medkit);
}
std::shared_ptr<InventoryItem> PlayerController::Armor() const {
    return Equipped(ItemSlot::Armor);
}

int PlayerController::RespawnIn() const {
    if (!_deathTime) return 0;
    // Rounds up for a countdown: 2.2 seconds left reads as 3, and it shows 1 until the delay is
    // over.
    return static_cast<int>(std::ceil(kRespawnDelay - (GetClock().Time() - *_deathTime)));
}

void PlayerController::LoadWeapon(const std::string& weaponId) {
    // A reload blocks each weapon change made through here, including those by slot and by wheel.
    if (IsReloading) return;
    BasePlayerController::LoadWeapon(weaponId);
}

// An empty slot leaves the current weapon in hand. Two weapons for one slot is a data error and
// throws, since either choice would be arbitrary.
void PlayerController::LoadWeaponInSlot(ItemSlot slot) {
    if (!_model) return;
    std::shared_ptr<const ItemWeapon> found;
    for (const auto& weapon : _model->Inventory.EquippedWeapons()) {
        if (weapon->DesignatedQuickSlot() != slot) continue;
        if (found) throw Error("Two weapons are meant for slot {}", static_cast<int>(slot));
        found = weapon;
    }
    if (found) LoadWeapon(found->Id);
}

// The frame.

void PlayerController::OnUpdate() {
    if (!_model) return;
    // Written even while dead, because the inactive state must be published too.
    writeState();
    const float speed = glm::length(controller->Velocity());
    if (Animator && Animator->GetNode().IsActive()) Animator->SetBool("run", speed > 0);
    UpdateTrigger();
    if (GameController::IsMobile()) checkDoubleTap();

    if (_deathTime && _model->IsDead() && GetClock().Time() - *_deathTime > kRespawnDelay) {
        // Cleared before the request so that it goes out once per death, not on each frame until
        // the respawn arrives.
        _deathTime.reset();
        SendOnRespawn();
    }
    UpdateAutoFire();

    const auto& battle = BattleController::Instance;
    // On a phone the battle object holds the aim as a state. On the desktop a press flips it:
    // pressed while aiming gives true != true, so the aim ends; not pressed gives false != true,
    // so it stays.
    const bool wantsAim = GameController::IsMobile() ? battle && battle->IsAiming
                                                     : GetWorld().Get<input::Input>().GetButtonDown("Aim") != IsAiming;
    UpdateAiming(wantsAim);
    // The arms stay for the first seconds after a death, then are hidden until the respawn.
    const bool armsShown = !_model->IsDead() || (_deathTime && GetClock().Time() - *_deathTime < kDeadArmsShown);
    UpdateZoom(_roll.Narrowing(), armsShown);
    UpdateFireState();
    if (const auto hud = Hud()) hud->AimDispersionRatio = ShootingDispersion();

    const float wheel = GetWorld().Get<input::Input>().Wheel();
    if (const int notches = static_cast<int>(std::ceil(wheel)); notches != 0 && !_model->IsDead()) {
        const std::string next = _model->RelativeWeaponGet(notches);
        // An empty id means the wheel leads to no other weapon.
        if (!next.empty()) LoadWeapon(next);
    }
    if (!_model->IsDead()) UpdateVisuals(DeltaTime());
}

void PlayerController::writeState() {
    if (!_playerState) return;
    PlayerState& state = *_playerState;
    const Vector3 velocity = controller->Velocity();
    // A ladder counts as ground, although the body itself may not be touching any.
    state.Grounded = controller->IsGrounded() || (_move && _move->LadderState == PlayerLadderState::OnLadder);
    // Only the direction is published here: a velocity of (3, 0, 4) becomes (0.6, 0, 0.8). Side
    // and IsRunning below use the unscaled one.
    state.Velocity = Normalized(velocity);
    // The remaining fields are written only with a camera, since most of them are taken from the
    // view.
    if (!mainCamera) return;
    const Node& view = mainCamera->GetNode();
    // Sideways speed without its sign: moving at (3, 0, 4) with the view's right along x gives 3,
    // and so does (-3, 0, 4).
    state.Side = std::abs(glm::dot(velocity, view.Right()));
    state.Position = Bottom ? Bottom->Position() : GetNode().Position();
    state.EulerAngles = view.EulerAngles();
    state.IsRunning = glm::length(velocity) > 0;
    state.Active = IsActive;
    // The local pitch in the engine's raw range; whoever scales or eases it has to make it signed
    // first.
    state.CameraXAngle = view.LocalEulerAngles().x;
}

void PlayerController::checkDoubleTap() {
    // A second tap soon after the first, near it and not on a control, flips the aim.
    constexpr double kTapGap = 0.3;
    constexpr float kTapSpread = 60;
    const auto& battle = BattleController::Instance;
    for (const input::Touch& touch : GetWorld().Get<input::Input>().Touches()) {
        if (touch.Phase != input::TouchPhase::Began) continue;
        const double now = GetClock().Time();
        // Taps at 1.0 s and 1.2 s close together make a pair. The pair clears the stored time, so
        // a third tap at 1.4 s starts a new one instead of flipping the aim back.
        const bool isSecond = _lastTapTime && now - *_lastTapTime <= kTapGap &&
                              glm::length(touch.Position - _lastTapPosition) < kTapSpread;
        _lastTapTime = isSecond ? std::nullopt : std::optional(now);
        _lastTapPosition = touch.Position;
        if (!isSecond || !battle) continue;
        bool onControl = false;
        for (const Handle<Node>& node : GetWorld().Get<widgets::UiSystem>().Raycast(touch.Position)) {
            // The raycast may return several nodes, and a single control among them is enough to
            // spoil the gesture.
            onControl = onControl || (node && (node->GetComponent<TouchButton>() || node->GetComponent<TouchHold>() ||
                                               node->GetComponent<TouchToggle>()));
        }
        if (!onControl) battle->IsAiming = !battle->IsAiming;
    }
}

void PlayerController::UpdateVisuals(float timeDelta) {
    if (!mainCamera) return;
    const auto weapon = CurrentWeapon();
    const Node& view = mainCamera->GetNode();
    const Vector3 right = view.Right();
    CameraRoll::Frame frame{.Time = GetClock().Time(),
                            .DeltaTime = timeDelta,
                            .IsMoving = IsMoving(),
                            .MovingChangedTime = timeMovingChanged,
                            .Strafe = glm::dot(MovementVector, right),
                            .HasFireRoll = weapon && weapon->Type != WeaponType::Melee &&
                                           weapon->Type != WeaponType::Rifle && weapon->Type != WeaponType::Heavy,
                            .IsShooting = IsShooting()};
    // Melee weapons, rifles, heavy weapons and empty hands give no roll from firing.
    const float roll = _roll.Advance(frame);
    Node& camera = mainCamera->GetNode();
    const Vector3 angles = camera.LocalEulerAngles();
    // Only the roll is replaced. Pitch and yaw belong to the look controls and must pass through
    // unchanged.
    camera.SetLocalEulerAngles({angles.x, angles.y, roll});
}

// What the first person supplies.

Handle<BattleIngameScreenTab> PlayerController::Hud() {
    const Handle<GameController>& root = GameController::Existing();
    if (!root || !root->ScreenManager) return {};
    const auto screen = root->ScreenManager->Screens.Battle.As<BattleScreen>();
    return screen ? Handle<BattleIngameScreenTab>(screen->Controls.InGameTab) : Handle<BattleIngameScreenTab>();
}

std::vector<Handle<widgets::Image>> PlayerController::Crosshair() const {
    const auto hud = Hud();
    if (!hud) return {};
    return {hud->Controls.Aim.begin(), hud->Controls.Aim.end()};
}

Handle<widgets::Slider> PlayerController::SpinUpSlider() const {
    const auto hud = Hud();
    return hud ? Handle<widgets::Slider>(hud->Controls.Prewarm) : Handle<widgets::Slider>();
}

void PlayerController::AfterLoadWeapon(const std::shared_ptr<const ItemWeapon>& weapon) {
    FirstPersonController::AfterLoadWeapon(weapon);
    _roll.OnWeaponChanged();
    // On a phone OnUpdate takes the aim from this flag, so without the reset a new weapon would
    // come up already aiming.
    if (BattleController::Instance) BattleController::Instance->IsAiming = false;
}

void PlayerController::OnAfterHit(int shooterId, int targetId, bool headshot) {
    FirstPersonController::OnAfterHit(shooterId, targetId, headshot);
    _roll.OnHit(GetClock().Time());
}

void PlayerController::OnRayHit(ThirdPersonController& target, bool headshot) {
    const auto record = target.Model();
    ShowBattleActions(target.SendOnHit(_model->ActorId, record->ActorId, headshot, std::nullopt, false));
}

void PlayerController::OnRayFired(const ItemWeapon& weapon) {
    // A rifle fired from the hip gives no sniper kick; only an aimed one does.
    if (weapon.Type == WeaponType::Rifle && IsAiming) _roll.OnSniperShot(GetClock().Time());
}

bool PlayerController::CkeckAutoShooting() const {
    // Holds automatic fire back until the respawn routine has moved the avatar and cleared the
    // flag.
    return !IsRespawning && FirstPersonController::CkeckAutoShooting();
}

// Pickups.

bool PlayerController::OnPickup(PickupType type) {
    if (!_model) return false;
    const bool used = usePickup(type);
    if (used || type != PickupType::Armor) _model->UpdateIteration();
    // The base class hears only of pickups that had an effect, and false tells the caller that
    // this one had none.
    return used && BasePlayerController::OnPickup(type);
}

// Returns whether the pickup was used. Sound and statistics follow only a real gain, so full
// health, ammunition or armour leaves both alone.
bool PlayerController::usePickup(PickupType type) {
    BattlePlayerModel& model = *_model;
    switch (type) {
        case PickupType::Med:
            if (model.Health >= model.MaxHealth) return false;
            model.ChangeHealth(kMedkitPickup);
            AudioManager::Play([](GameAudioClips& clips) { return clips.PlayerPickupHealth; });
            ++model.BattleStats.PickupMedkit;
            return true;
        case PickupType::Ammo: {
            bool taken = false;
            // AddPickupAmmo must stand before "|| taken". The other way round, the first weapon to
            // take ammunition would end the evaluation and the rest would get none. Empty weapon
            // entries are skipped.
            for (const auto& state : model.Weapons) taken = (state && state->AddPickupAmmo()) || taken;
            if (!taken) return false;
            AudioManager::Play([](GameAudioClips& clips) { return clips.PlayerPickupAmmo; });
            ++model.BattleStats.PickupAmmo;
            return true;
        }
        case PickupType::Armor:
            // Refused without worn armour, or when both armour and durability are full.
            if (!Armor() || (model.Armor >= model.MaxArmor && model.ArmorDurability >= model.MaxArmorDurability)) {
                return false;
            }
            // The armour is refilled first and durability only after that, one point at a time. At
            // 20 of 50 a pickup gives 50 and leaves durability alone; the next one raises
            // durability from 3 to 4. The check above keeps that step within the maximum.
            if (model.Armor < model.MaxArmor) {
                model.Armor = model.MaxArmor;
            } else {
                ++model.ArmorDurability;
            }
            AudioManager::Play([](GameAudioClips& clips) { return clips.PlayerPickupArmor; });
            ++model.BattleStats.PickupArmor;
            return true;
        // Other types change nothing here but count as used, so they still reach the base class.
        default: return true;
    }
}

void PlayerController::MedkitEffectPlay() {
    // Stops the earlier run so that it cannot hide the new effect early. With medkits at 0 s and
    // 1.5 s, the first run would switch the effect off at 2 s; now it stays until 3.5 s.
    _healing.Stop();
    _healing = StartRoutine(showHealing());
}

Routine PlayerController::showHealing() {
    if (!HealingFX) co_return;
    HealingFX->SetActive(true);
    if (const auto effect = HealingFX->GetComponentInChildren<render::ParticleSystem>()) effect->Play();
    co_await Seconds(kHealingShown);
    // Checked again because the node may have gone during the wait.
    if (HealingFX) HealingFX->SetActive(false);
}

// Death and respawn.

void PlayerController::setInPlay(bool isInPlay) {
    IsActive = isInPlay;
    controller->SetEnabled(isInPlay);
    if (_move) _move->SetEnabled(isInPlay);
}

void PlayerController::OnDeath(std::optional<int> shooterId, std::optional<WeaponType> weaponType) {
    FirstPersonController::OnDeath(shooterId, weaponType);
    // Starts the clock that RespawnIn, the arms and the respawn request in OnUpdate all read.
    _deathTime = GetClock().Time();
    setInPlay(false);
    LastKiller = shooterId ? FindAvatar(*shooterId) : Handle<BasePlayerController>();
    if (BattleController::Seams.UpdateState && BattleController::Instance) {
        BattleController::Seams.UpdateState(BattleController::Instance->GetRoomState(),
                                            BattleController::Instance->State());
    }
    if (BattleController::Instance && LastKiller) {
        // LastKiller is only set when there was a shooter id, so the fallback to that id always
        // has a value.
        const int killer = LastKiller->Model() ? LastKiller->Model()->ActorId : *shooterId;
        // A death with a known weapon is reported as such. One without is reported only if the
        // player caused it, and then as melee.
        if (weaponType) {
            BattleController::Instance->SendKillEvent(killer, _model->ActorId, *weaponType);
        } else if (LastKiller.Get() == this) {
            BattleController::Instance->SendKillEvent(_model->ActorId, _model->ActorId, WeaponType::Melee);
        }
    }
    if (Animator) {
        Animator->SetBool("dead", true);
        Animator->SetTrigger("reset top");
    }
    startDeathCamera();
    _model->UpdateIteration();
}

void PlayerController::startDeathCamera() {
    // Without a death camera the main one stays on, so there is still a picture.
    if (!mainCamera || !DeathCam) return;
    Node& view = mainCamera->GetNode();
    const Vector3 angles = view.LocalEulerAngles();
    // Levels the pitch now, so the view does not come back looking at the floor or sky after the
    // respawn.
    view.SetLocalEulerAngles({0, angles.y, angles.z});
    mainCamera->SetEnabled(false);
    if (WeaponCamera) WeaponCamera->SetEnabled(false);
    Node& death = DeathCam->GetNode();
    // The previous death's tweens left this camera moved back and rolled over, so it starts again
    // from its authored parent.
    death.SetLocalEulerAngles(Vector3(0));
    death.SetLocalPosition(Vector3(0));
    DeathCam->SetEnabled(true);
    constexpr float kSeconds = 3, kBack = 2;
    TweenLocalPosition(death, {0, 0, -kBack}, kSeconds);
    // Falls over to a random side while drawing back.
    TweenLocalRotation(death, {0, 0, Random::Range(0, 2) == 0 ? -90.0f : 90.0f}, kSeconds);
}

void PlayerController::endDeathCamera() {
    if (DeathCam) DeathCam->SetEnabled(false);
}

void PlayerController::OnRespawn() {
    // Set before the routine starts, so automatic fire is already blocked.
    IsRespawning = true;
    StartRoutine(respawn());
}

// Reverses the steps of the death. The main camera is enabled before the wait and the death camera
// disabled after it, so the change leaves no frame without an enabled camera.
Routine PlayerController::respawn() {
    FirstPersonController::OnRespawn();
    setInPlay(true);
    if (Animator) Animator->SetBool("dead", false);
    if (BattleController::Seams.UpdateWeaponButtons) BattleController::Seams.UpdateWeaponButtons();
    if (BattleController::Seams.UpdateState && BattleController::Instance) {
        BattleController::Seams.UpdateState(BattleController::Instance->GetRoomState(),
                                            BattleController::Instance->State());
    }
    if (mainCamera) mainCamera->SetEnabled(true);
    if (WeaponCamera) WeaponCamera->SetEnabled(true);
    co_await EndOfFrame{};
    endDeathCamera();
    // Tested again after the wait, as the battle may have ended in the meantime.
    if (BattleController::Instance) BattleController::Instance->MovePlayerOnRespawn(GetNode());
    // Cleared last, once the avatar stands at its new place.
    IsRespawning = false;
}

}  // namespace tarnwick
