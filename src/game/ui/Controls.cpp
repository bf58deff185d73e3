/*
 * Fills a component's record by walking the fields that registered themselves, finding each path
 * from the component's node and letting the field's own callback store the handle; a missing
 * optional node leaves its field empty.
 */
#include "game/ui/Controls.h"

#include "engine/base/Error.h"

namespace tarnwick {

void ControlsMonoBehavior::OnBind() {
    ControlsBinder::Bind(*this);
}

void ControlsBinder::Bind(ControlsMonoBehavior& component) {
    for (const ControlsRecord::Field& field : component.GetControls()._fields) {
        const Handle<Node> node = component.GetNode().Find(field.Path.Name);
        if (node) {
            field.Bind(field.Address, *node);
        } else if (!field.IsOptional) {
            throw Error("the control \"{}\" is no node below \"{}\"", field.Path.Name, component.GetNode().Path());
        }
    }
}

}  // namespace tarnwick
