/*
 * Turns authored definitions into live nodes in passes over the whole copy. Fill creates nodes and
 * attaches components; Build then reads the component fields, binds, runs setUp and activates
 * last. The split lets a field name a node anywhere in the copy, because all of them exist by
 * then. _tops and _components carry the work between passes and are not cleared, so a builder
 * serves for one copy.
 */
#include "engine/scene/TreeBuilder.h"

#include "engine/base/Error.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick {
namespace {

/// Puts the file, the line and the element in front of whatever goes wrong.
template <class Step>
void At(const ElementDef& element, Step&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        throw Error("{}: {}: {}", element.Origin, element.Tag, error.what());
    }
}

}  // namespace

Node& TreeBuilder::Copy(const NodeDef& definition, Node& parent, const std::function<void(Node&)>& setUp) {
    Build({&definition, 1}, parent, setUp);
    return *_tops.front();
}

void TreeBuilder::CopyChildren(const NodeDef& definition, Node& parent) {
    _isScene = true;
    Build(definition.Children, parent, nullptr);
}

void TreeBuilder::Build(std::span<const NodeDef> definitions, Node& parent, const std::function<void(Node&)>& setUp) {
    try {
        for (const NodeDef& definition : definitions) {
            // The top is recorded before it is filled, so the catch below can destroy it when Fill
            // throws halfway.
            Node& top = *_tops.emplace_back(&parent.Adopt(std::make_unique<Node>(parent.GetWorld(), "")));
            top._isUnderConstruction = true;
            Fill(top, definition);
        }
        for (const auto& [component, element] : _components) {
            At(*element, [this, component = component, element = element] {
                FieldTable fields(*element, _source->Source.get(), &component->GetNode(),
                                  [this](std::string_view path) { return FindFromTop(path); });
                fields("Enabled", component->_isEnabled);
                component->Describe(fields);
                fields.RequireAllUsed();
            });
        }
        // Binding waits until the fields of all components are read, so OnBind may rely on those
        // of its neighbours.
        for (const auto& [component, element] : _components)
            At(*element, [component = component] { component->OnBind(); });
        // CopyChildren passes no setUp, so front() is not reached for a scene without nodes.
        if (setUp) setUp(*_tops.front());
    } catch (...) {
        for (Node* top : _tops) top->DestroyNow();
        throw;
    }

    std::vector<Component*> activated;
    // Construction ends for all tops before the first Refresh, so a hook run from there does not
    // meet a sibling top that is still under construction.
    for (Node* top : _tops) {
        top->_isUnderConstruction = false;
        top->MarkActivity(activated);
    }
    for (Component* component : activated) component->Refresh();
    parent.Notify(&Component::OnChildrenChanged);
}

void TreeBuilder::Fill(Node& node, const NodeDef& definition) {
    node._template = _source;
    node._definition = &definition;
    // Set ahead of the fields, so an authored layer replaces the inherited one.
    node._layer = node._parent->_layer;
    At(definition.Self, [&] {
        FieldTable fields(definition.Self);
        fields("name", node.Name);
        fields("tag", node.Tag);
        fields("active", node._isActive);
        fields("layer", node._layer);
        fields("alias", node._aliases);
        fields("position", node._position);
        fields("rotation", node._rotation);
        fields("scale", node._scale);
        fields.RequireAllUsed();
    });

    for (const NodeDef& child : definition.Children) {
        Fill(node.Adopt(std::make_unique<Node>(node.GetWorld(), "")), child);
    }
    for (const ElementDef& element : definition.Components) {
        std::unique_ptr<Component> component = ComponentRegistry::Create(element.Tag);
        if (!component) throw Error("{}: there is no component named {}", element.Origin, element.Tag);
        _components.emplace_back(&node.Attach(std::move(component)), &element);
    }
}

Handle<Node> TreeBuilder::FindFromTop(std::string_view path) const {
    if (!_isScene) return _tops.front()->Find(path);
    // A node that was kept from the scene before may have the same name as one of these.
    const std::string_view first = path.substr(0, path.find('/'));
    for (Node* top : _tops) {
        // For "Menu/Title" the name takes 4 characters and the search goes on from 5 with "Title".
        // For "Menu" alone, min gives 4 and the rest is "", which finds the top itself.
        if (top->Name == first) return top->Find(path.substr(std::min(first.size() + 1, path.size())));
    }
    return nullptr;
}

}  // namespace tarnwick
