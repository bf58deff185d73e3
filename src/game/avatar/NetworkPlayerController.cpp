/*
 * Drives the figure of another player from two sources: the PlayerState component on its node and
 * the battle record that Model() looks up by actor id. Init registers the figure and starts
 * dressing it, and until both sources exist the per-step code does nothing. The physics step
 * decides what is visible, feeds the animator and swaps the weapon, while the frame update eases
 * the facing in between. Both share _look, which is empty while the state is inactive, so a
 * reappearing figure snaps to its facing instead of swinging round.
 */
#include "game/avatar/NetworkPlayerController.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldTable.h"
#include "game/avatar/ArmorInfo.h"
#include "game/avatar/PlayerState.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayerModel.h"
#include "game/battle/NetworkUIController.h"
#include "game/core/AssetManager.h"
#include "game/core/Item.h"
#include "game/core/MyExtensions.h"
#include "game/core/Singleton.h"

namespace tarnwick {

TARNWICK_COMPONENT(NetworkPlayerController);

namespace {

// The three joints that SetTilt bends. The head and arm bones in wearArmor hang below them, so
// worn pieces tilt along.
constexpr std::string_view kNeck = "model/root_bone_jnt/spine1/spine2/neck_NO_ANIM";
constexpr std::string_view kRightShoulder = "model/root_bone_jnt/spine1/spine2/R_shoulder_NO_ANIM";
constexpr std::string_view kLeftShoulder = "model/root_bone_jnt/spine1/spine2/L_shoulder_NO_ANIM";

/// How fast the shown facing follows the stream's, per second: it closes most of a tick's turn within a tick.
constexpr float kLookFollowRate = 25;

// Maps an angle from 0..360 to a signed one, so that scaling and easing take the short way: 350
// becomes -10, and 20 stays 20.
float SignedPitch(float angle) {
    return angle > 180 ? angle - 360 : angle;
}

}  // namespace

void NetworkPlayerController::Describe(FieldTable& fields) {
    ThirdPersonController::Describe(fields);
    fields("MarkerHolder", MarkerHolder);
}

void NetworkPlayerController::OnCreate() {
    _playerState = GetNode().GetComponent<PlayerState>();
    _neck = GetNode().Find(kNeck);
    _rightArm = GetNode().Find(kRightShoulder);
    _leftArm = GetNode().Find(kLeftShoulder);
}

std::shared_ptr<BattlePlayerModel> NetworkPlayerController::Model() const {
    return FindModel(_actorId);
}

RoutineHandle NetworkPlayerController::Init(int actorId) {
    BasePlayerController::Init();
    _actorId = actorId;
    if (BattleController::Instance) BattleController::Instance->PlayerControllers[actorId] = *this;
    // Dressed as the player's own record says: the skin, and the armour in the routine.
    if (const auto model = Model(); model && !model->Inventory.SkinAsset.empty()) {
        ApplySkin(model->Inventory.SkinAsset);
    }
    // The avatar table entry and the skin are set before this, so callers can find the figure
    // while its armour still loads.
    return StartRoutine(wearArmor());
}

Routine NetworkPlayerController::wearArmor() {
    struct Piece {
        TemplateRef ArmorInfo::* Part;
        std::string_view Bone;
    };
    static constexpr Piece kPieces[] = {
        {&ArmorInfo::Torso, "model/root_bone_jnt/torso_jnt"},
        {&ArmorInfo::Head, "model/root_bone_jnt/spine1/spine2/neck_NO_ANIM/head_jnt"},
        {&ArmorInfo::LeftArm, "model/root_bone_jnt/spine1/spine2/L_shoulder_NO_ANIM/L_arm_jnt"},
        {&ArmorInfo::RightArm, "model/root_bone_jnt/spine1/spine2/R_shoulder_NO_ANIM/R_arm_jnt"},
        {&ArmorInfo::LeftLeg, "model/root_bone_jnt/L_leg_jnt"},
        {&ArmorInfo::RightLeg, "model/root_bone_jnt/R_leg_jnt"},
    };
    // Holding the record in the routine keeps it alive while the armour loads.
    const auto model = Model();
    if (!model || !model->Inventory.ArmorAsset || model->Inventory.ArmorAsset->empty()) co_return;
    Received<TemplateRef> armor;
    co_await AssetManager::GetArmor(*model->Inventory.ArmorAsset, armor);
    if (!armor || !*armor) co_return;

    // The holder is instantiated only to read its ArmorInfo. The part templates are read from it
    // in the loop, so it is destroyed after the last piece.
    Node& holder = GetWorld().Instantiate(*armor);
    const auto info = holder.GetComponent<ArmorInfo>();
    const Handle<Node> torso = GetNode().Find(kPieces[0].Bone);
    // The pieces take the torso bone's layer, which ties this to the torso staying first in the
    // table. Without that bone the figure's own layer serves.
    const Layer layer = torso ? torso->GetLayer() : GetNode().GetLayer();
    for (const Piece& piece : kPieces) {
        const TemplateRef& part = info ? (*info).*piece.Part : nullptr;
        const Handle<Node> bone = GetNode().Find(piece.Bone);
        // An armour set may leave parts out, and a figure may lack a bone; such pieces are skipped
        // and the rest are still worn.
        if (!part || !bone) continue;
        Node& worn = GetWorld().Instantiate(part, bone);
        SceneUtil::SetLayer(worn, layer);
        ArmorGO.push_back(worn);
    }
    holder.Destroy();
}

void NetworkPlayerController::AfterLoadWeapon(const std::shared_ptr<const ItemWeapon>& weapon) {
    ThirdPersonController::AfterLoadWeapon(weapon);
    // OnPhysicsStep compares this id with the record's, so a weapon already in hand is not loaded
    // again on each step.
    _weaponId = weapon->Id;
}

void NetworkPlayerController::ShowDamage(int damage, bool headshot, bool isDead) {
    if (NetworkUiController) NetworkUiController->OnDamage(damage, headshot, isDead);
}

void NetworkPlayerController::OnPhysicsStep() {
    const auto model = Model();
    if (!_playerState || !model) return;
    const PlayerState& state = *_playerState;
    if (CharModel) CharModel->SetActive(state.Active || ShowDying);
    if (NetworkUiController && !NetworkUiController->Visible) NetworkUiController->Visible = state.Active;
    if (!state.Active) {
        // Forgetting the facing makes animate take the stream's angles whole when the figure is
        // next active.
        _look.reset();
        return;
    }
    animate(model->IsDead());
    if (model->Weapon && model->Weapon->Id != _weaponId) LoadWeapon(model->Weapon->Id);
    const bool showsArmor = IsArmorActive();
    for (const Handle<Node>& piece : ArmorGO) {
        if (piece) piece->SetActive(showsArmor);
    }
}

void NetworkPlayerController::animate(bool isDead) {
    const PlayerState& state = *_playerState;
    if (Animator && Animator->GetNode().IsActive()) {
        // A dead figure counts as grounded and standing still, whatever the stream still reports.
        Animator->SetBool("grounded", isDead || state.Grounded);
        Animator->SetFloat("velocity", isDead ? 0 : glm::length(state.Velocity));
        Animator->SetBool("run", !isDead && state.IsRunning);
        if (!isDead) Animator->SetFloat("side", state.Side);
    }
    if (isDead) {
        // OnUpdate leaves the dead alone, so the pitch is levelled here. The yaw is kept, and
        // easing resumes from it if the figure lives again.
        _look = Vector2(0, _look ? _look->y : GetNode().LocalEulerAngles().y);
        SetTilt(0);
        return;
    }
    // The yaw is shown at once when the figure appears, and eases towards each new tick's after that.
    if (!_look) _look = Vector2(state.CameraXAngle, state.EulerAngles.y);
}

void NetworkPlayerController::OnUpdate() {
    if (!_playerState || !_look || !_playerState->Active) return;
    const auto model = Model();
    if (!model || model->IsDead()) return;
    // The exponential makes the easing independent of the frame rate: a 0.02 s frame closes about
    // 39% of the gap, and two 0.01 s frames close the same amount together.
    const float share = 1 - std::exp(-kLookFollowRate * DeltaTime());
    const float pitch = SignedPitch(_playerState->CameraXAngle);
    // Both pitches are made signed first. From 350 to 10 the head then passes through 0 over 20
    // degrees, not back through 180.
    _look = Vector2(Lerp(SignedPitch(_look->x), pitch, share), LerpAngle(_look->y, _playerState->EulerAngles.y, share));
    GetNode().SetLocalEulerAngles({0, _look->y, 0});
    SetTilt(_look->x);
}

void NetworkPlayerController::SetTilt(float angle) {
    const float pitch = SignedPitch(angle);
    // The neck takes only part of the pitch: a view angle of 340 is -20, which bends the neck by
    // -13 and the right arm by the full -20.
    if (_neck) _neck->SetLocalEulerAngles({pitch * 0.65f, 0, 0});
    const auto tilt = [](const Handle<Node>& shoulder, float value) {
        if (!shoulder) return;
        const Vector3 angles = shoulder->LocalEulerAngles();
        shoulder->SetLocalEulerAngles({value, angles.y, angles.z});
    };
    tilt(_rightArm, pitch);
    const auto weapon = CurrentWeapon();
    const bool isOneHanded = weapon && (weapon->Type == WeaponType::Pistol || weapon->Type == WeaponType::Melee);
    // With a pistol or a melee weapon the left arm does not follow the aim.
    tilt(_leftArm, isOneHanded ? 0 : pitch);
}

void NetworkPlayerController::SetEmission(std::optional<Color> color) {
    for (render::MeshRenderer* renderer : GetNode().GetComponentsInChildren<render::MeshRenderer>()) {
        if (renderer->IsSkinned()) MyExtensions::Highlight(*renderer, color);
    }
}

void NetworkPlayerController::OnDeath(std::optional<int> shooterId, std::optional<WeaponType> weaponType) {
    ThirdPersonController::OnDeath(shooterId, weaponType);
    if (IsPosedDead()) return;
    SetEmission(std::nullopt);
    _death = StartRoutine(ShowDeath());
    // No shooter, or id 0, means there is nobody to turn towards, and the figure keeps its facing.
    if (!shooterId || *shooterId == 0) return;
    if (const auto shooter = FindAvatar(*shooterId); shooter && shooter.Get() != this) {
        const Vector3 towards = shooter->GetNode().Position() - GetNode().Position();
        // With no horizontal distance there is no direction to face.
        if (towards.x != 0 || towards.z != 0) {
            // Yaw 0 looks along +z, so a shooter straight along +x gives 90. The height difference
            // is ignored to keep the figure upright.
            GetNode().SetLocalEulerAngles({0, glm::degrees(std::atan2(towards.x, towards.z)), 0});
            // Keeps the remembered yaw equal to the node's, so later easing starts from the pose
            // on screen.
            if (_look) _look->y = GetNode().LocalEulerAngles().y;
        }
    }
}

}  // namespace tarnwick
