/*
 * Registers the handles of one stat row's text and two images with the field table by name.
 */
#include "game/menus/ArsenalDescItem.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"

namespace tarnwick {

TARNWICK_COMPONENT(ArsenalDescItem);

void ArsenalDescItem::Describe(FieldTable& fields) {
    fields("Text", Text);
    fields("TypeImage", TypeImage);
    fields("CompareImage", CompareImage);
}

}  // namespace tarnwick
