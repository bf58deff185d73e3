#include "engine/scene/FieldTable.h"
#include "engine/scene/World.h"

namespace tarnwick {

/// `<TemplateInstance Template="name"/>` puts a copy of a template below its node: the way for a scene to hold one
/// that the content compiler generates, and that it therefore cannot include.
class TemplateInstance : public Component {
    void Describe(FieldTable& fields) override { fields("Template", _original); }
    void OnCreate() override { GetWorld().Instantiate(_original, GetNode()); }

    TemplateRef _original;
};

TARNWICK_COMPONENT(TemplateInstance);

}  // namespace tarnwick
