/*
 * Shows a count on a badge, and switches the badge's whole node off at zero or below.
 */
#include "game/ui/BadgeController.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Text.h"

namespace tarnwick {

TARNWICK_COMPONENT(BadgeController);

void BadgeController::Describe(FieldTable& fields) {
    fields("Text", Text);
}

void BadgeController::Set(int number) {
    GetNode().SetActive(number > 0);
    Text->SetNumber(number);
}

}  // namespace tarnwick
