#pragma once

#include <string>
#include <typeinfo>

#include "engine/scene/Node.h"

namespace tarnwick {

/// An authoring aid: put on a node, it proposes the line that a controls record needs for that node.
class ControlsItem : public Component {
public:
    std::string CodeName;
    std::string Path;
    /// The widget that the field would refer to; empty for the node itself.
    Handle<tarnwick::Component> Component;
    /// How many ancestors' names go in front of CodeName.
    int IncludeParentsInCodeName = 0;

    /// "btn left" gives "BtnLeft".
    static std::string ToCamelCase(std::string_view input);
    /// Which of a node's components is most likely the one wanted.
    static int TypeOrder(const std::type_info& type);

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;

private:
    /// Nearest first, up to the component that owns a record.
    std::vector<Node*> Ancestors() const;

    int wasIncludeParentsInCodeName = 0;
};

}  // namespace tarnwick
