#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

namespace tarnwick {

/// Makes live nodes from authored ones: the whole tree first, then its fields, then binding, then activation.
/// Internal to the world; one builder makes one copy.
class TreeBuilder {
public:
    explicit TreeBuilder(TemplateRef source) : _source(std::move(source)) {}

    Node& Copy(const NodeDef& definition, Node& parent, const std::function<void(Node&)>& setUp);
    void CopyChildren(const NodeDef& definition, Node& parent);

private:
    void Build(std::span<const NodeDef> definitions, Node& parent, const std::function<void(Node&)>& setUp);
    void Fill(Node& node, const NodeDef& definition);
    Handle<Node> FindFromTop(std::string_view path) const;

    TemplateRef _source;
    bool _isScene = false;
    std::vector<Node*> _tops;
    /// Children before their parents.
    std::vector<std::pair<Component*, const ElementDef*>> _components;
};

}  // namespace tarnwick
