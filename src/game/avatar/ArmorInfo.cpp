/*
 * Registers the armour component and ties each of its pieces to the authored field of the same
 * name.
 */
#include "game/avatar/ArmorInfo.h"

#include "engine/scene/FieldTable.h"

namespace tarnwick {

TARNWICK_COMPONENT(ArmorInfo);

void ArmorInfo::Describe(FieldTable& fields) {
    fields("Head", Head);
    fields("Torso", Torso);
    fields("LeftArm", LeftArm);
    fields("RightArm", RightArm);
    fields("LeftLeg", LeftLeg);
    fields("RightLeg", RightLeg);
}

}  // namespace tarnwick
