/*
 * Gives an avatar seen from outside its gun bone and its death pose.
 */
#include "game/avatar/ThirdPersonController.h"

#include "engine/render/Animator.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick {

std::string_view ThirdPersonController::PathToGun() const {
    // Each part has to match a node name in the model's hierarchy.
    return "model/root_bone_jnt/spine1/spine2/R_shoulder_NO_ANIM/R_arm_jnt/R_hand_jnt";
}

void ThirdPersonController::Describe(FieldTable& fields) {
    BasePlayerController::Describe(fields);
    fields("UIHolder", UIHolder);
    fields("CharModel", CharModel);
}

bool ThirdPersonController::IsPosedDead() const {
    return Animator && Animator->GetBool("dead");
}

// ShowDying holds for 0.1 + 2 = 2.1 s, even without an animator. The "dead" flag stays set
// afterwards, so IsPosedDead remains true.
Routine ThirdPersonController::ShowDeath() {
    constexpr double kFall = 0.1, kLying = 2;
    ShowDying = true;
    if (Animator) {
        Animator->SetBool("dead", true);
        Animator->SetTrigger("reset top");
    }
    co_await Seconds(kFall);
    co_await Seconds(kLying);
    ShowDying = false;
}

}  // namespace tarnwick
