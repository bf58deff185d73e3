#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace tarnwick {

/// On the root of an armour asset: its pieces, each optional. A dresser puts each on its bone of a figure:
/// Torso on torso_jnt, Head on head_jnt, the arms on L_arm_jnt and R_arm_jnt, the legs on L_leg_jnt and R_leg_jnt.
/// A piece's template is placed in that bone's space.
class ArmorInfo : public Component {
public:
    TemplateRef Head, Torso, LeftArm, RightArm, LeftLeg, RightLeg;

protected:
    void Describe(FieldTable& fields) override;
};

}  // namespace tarnwick
