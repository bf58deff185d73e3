/*
 * Keeps the scene tree, in which a node owns its children and components and activity comes down
 * from the parent. Hooks may change the tree again, so flags and links are set before hooks run,
 * and the loops around hooks walk copies or check their bounds afresh. Destroy only queues a node;
 * DestroyNow ends the lives in its subtree and hands the memory to the world's dead list. Changes
 * to activity, to components or announced through Notify raise _hierarchyVersion.
 */
#include "engine/scene/Node.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/World.h"

namespace tarnwick {

void Node::SetActive(bool isActive) {
    if (_isActive == isActive) return;
    _isActive = isActive;
    RefreshActivity();
    if (_parent) _parent->Notify(&Component::OnChildrenChanged);
}

void Node::RefreshActivity() {
    // Every flag is right before the first hook runs. A hook may switch anything again: Refresh looks afresh.
    std::vector<Component*> affected;
    MarkActivity(affected);
    for (Component* component : affected) component->Refresh();
}

void Node::MarkActivity(std::vector<Component*>& affected) {
    const bool isActive =
        _isActive && !_isUnderConstruction && !_isFinishing && _parent && _parent->_isActiveInHierarchy;
    // A child's activity depends on its parent's, so where this flag does not change, nothing
    // below needs a visit.
    if (isActive == _isActiveInHierarchy) return;
    _isActiveInHierarchy = isActive;
    ++_world._hierarchyVersion;
    for (const auto& component : _components) affected.push_back(component.get());
    for (const auto& child : _children) child->MarkActivity(affected);
}

void Node::Notify(void (Component::*hook)()) {
    ++_world._hierarchyVersion;
    // The size and both flags are read on every round, since a hook may add or remove components
    // or finish this node.
    for (size_t i = 0; i < _components.size() && !_isUnderConstruction && !_isFinishing; ++i) {
        RunGuarded([&] { (*_components[i].*hook)(); });
    }
}

void Node::Destroy() {
    // The exchange queues a node only once, however often it is destroyed.
    if (!std::exchange(_isDoomed, true)) _world._doomedNodes.emplace_back(this);
}

void Node::DestroyNow() {
    if (_isFinishing) return;
    // The whole subtree is marked before any hook runs. A hook that calls Destroy on one of these
    // nodes then queues nothing, and SetParent on one does nothing.
    Walk(Include::Inactive, [](Node& node) { node._isDoomed = node._isFinishing = true; });
    RefreshActivity();
    // RefreshActivity has already disabled the components that were running, so OnDisable reaches
    // the whole subtree before the first OnDestroy.
    for (Component* component : GetComponentsInChildren<Component>(Include::Inactive)) component->Finish();

    // Ending a life unwinds routines, whose scope guards may still add to this tree.
    for (bool isSettled = false; !std::exchange(isSettled, true);) {
        // The nodes are collected anew on each pass to include those added meanwhile. A pass that
        // meets a live node asks for another, so a live tree takes at least two: one to end it and
        // one that finds nothing alive.
        std::vector<Node*> nodes;
        Walk(Include::Inactive, [&nodes](Node& node) { nodes.push_back(&node); });
        for (Node* node : nodes) {
            for (size_t i = 0; i < node->_components.size(); ++i) node->_components[i]->EndLife();
            if (node->IsAlive()) isSettled = false;
            node->_isDoomed = node->_isFinishing = true;
            node->EndLife();
        }
    }

    // Detach clears _parent, so the parent is remembered for the notification. The node itself
    // stays in memory on the dead list, which lets the code that is running on it return.
    if (Node* parent = _parent) {
        _world._deadNodes.push_back(Detach());
        parent->Notify(&Component::OnChildrenChanged);
    }
}

void Node::KeepAcrossScenes() {
    Node* top = this;
    while (top->Parent()) top = top->_parent;
    top->_isKept = true;
}

Handle<Node> Node::Parent() const {
    // The world's root is not shown to callers: a top-level node reports no parent.
    return _parent == &_world.Root() ? nullptr : _parent;
}

void Node::SetParent(const Handle<Node>& parent, Keep keep) {
    Node& target = parent ? *parent : _world.Root();
    if (&target == _parent || _isFinishing) return;
    // Such a move would make a cycle that hangs on nothing but itself.
    if (target.IsWithin(*this)) throw Error("\"{}\" cannot become a child of itself", Path());

    // Read before the move, because the same local values mean another place under the new parent.
    const Vector3 position = Position(), scale = WorldScale();
    const Quaternion rotation = Rotation();
    Node& previous = *_parent;
    target.Adopt(Detach());
    if (keep == Keep::World) {
        SetPosition(position);
        SetRotation(rotation);
        // A world scale of 2 under a target of scale 4 becomes a local 0.5. A target with a zero
        // axis gives infinity or NaN, and the local scale is then left as it was.
        if (const Vector3 local = scale / target.WorldScale(); IsFinite(local)) SetLocalScale(local);
    }

    // Collected first, so that OnParentChanged may rearrange the children without upsetting the
    // walk.
    std::vector<Node*> moved;
    Walk(Include::Inactive, [&moved](Node& node) { moved.push_back(&node); });
    for (Node* node : moved) node->Notify(&Component::OnParentChanged);
    RefreshActivity();
    previous.Notify(&Component::OnChildrenChanged);
    target.Notify(&Component::OnChildrenChanged);
}

Node& Node::Adopt(std::unique_ptr<Node> child) {
    if (!IsAlive()) throw Error("\"{}\" is destroyed and can take no child", Name);
    child->_parent = this;
    child->InvalidatePlacement();
    return *_children.emplace_back(std::move(child));
}

std::unique_ptr<Node> Node::Detach() {
    auto& siblings = _parent->_children;
    // The place is searched by pointer, so it has to be found before the slot is moved from.
    const auto place = siblings.begin() + SiblingIndex();
    std::unique_ptr<Node> self = std::move(*place);
    siblings.erase(place);
    _parent = nullptr;
    return self;
}

Node& Node::Child(int index) const {
    if (index < 0 || index >= ChildCount()) throw Error("\"{}\" has no child {}", Path(), index);
    return *_children[index];
}

std::vector<Node*> Node::Children() const {
    std::vector<Node*> children;
    children.reserve(_children.size());
    for (const auto& child : _children) children.push_back(child.get());
    return children;
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<Node>::get) - siblings.begin());
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    const auto first = _parent->_children.begin();
    const int from = SiblingIndex(), to = std::clamp(index, 0, _parent->ChildCount() - 1);
    if (from == to) return;
    if (from < to) {
        // Moving A from 0 to 2 in A B C D rotates the first three and gives B C A D. The other
        // branch, moving D from 3 to 1, gives A D B C. The nodes between shift by one and keep
        // their order.
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    _parent->Notify(&Component::OnChildrenChanged);
}

bool Node::IsWithin(const Node& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsWithin(ancestor));
}

Node& Node::CreateChild(std::string name) {
    Node& child = Adopt(std::make_unique<Node>(_world, std::move(name)));
    child._layer = _layer;
    child.RefreshActivity();
    Notify(&Component::OnChildrenChanged);
    return child;
}

Node* Node::Follow(std::string_view path) const {
    const Node* node = this;
    while (node && !path.empty()) {
        const std::string_view name = path.substr(0, path.find('/'));
        // The slash goes along with the name, except after the last name, where there is none:
        // "a/b" loses 2 characters, then "b" loses min(2, 1) = 1.
        path.remove_prefix(std::min(name.size() + 1, path.size()));
        if (name == "..") {
            // Above the root this is null, which ends the loop, and the path leads nowhere.
            node = node->_parent;
        } else if (name != ".") {
            const auto child = std::ranges::find_if(node->_children, [name](auto& c) { return c->Name == name; });
            node = child == node->_children.end() ? nullptr : child->get();
        }
    }
    return const_cast<Node*>(node);
}

Handle<Node> Node::Find(std::string_view path) const {
    Node* found = Follow(path);
    if (found) return found;
    // A real path wins over an alias; aliases are tried only when no node stands there, in this
    // node's subtree and on inactive nodes too.
    Walk(Include::Inactive, [&](Node& node) {
        for (const std::string& alias : node._aliases) {
            // An alias also stands for the paths below it.
            if (found || !path.starts_with(alias)) continue;
            if (path.size() == alias.size()) found = &node;
            // With the alias "arm", "arm/hand" looks for "hand" below the aliased node, while
            // "army" is refused for want of a slash. If nothing is found there, the search goes on
            // to other aliases.
            if (!found && path[alias.size()] == '/') found = node.Follow(path.substr(alias.size() + 1));
        }
    });
    return found;
}

Node& Node::Get(std::string_view path) const {
    const Handle<Node> node = Find(path);
    if (!node) throw Error("\"{}\" has no node at \"{}\"", Path(), path);
    return *node;
}

std::string Node::Path() const {
    // The root's name is left out, so a path begins with the top-level node.
    return _parent && _parent->_parent ? _parent->Path() + '/' + Name : Name;
}

void Node::Walk(Include include, const std::function<void(Node&)>& visit) const {
    visit(const_cast<Node&>(*this));
    for (const auto& child : _children) {
        // An inactive child is skipped with all that is below it, but the node where the walk
        // starts is visited whatever its state.
        if (child->_isActive || include == Include::Inactive) child->Walk(include, visit);
    }
}

Component& Node::Attach(std::unique_ptr<Component> component) {
    if (!IsAlive()) throw Error("\"{}\" is destroyed and can take no component", Name);
    component->_node = this;
    ++_world._hierarchyVersion;
    return *_components.emplace_back(std::move(component));
}

void Node::BindAndRefresh(Component& component) {
    component.OnBind();
    component.Refresh();
}

void Node::Remove(Component& component) {
    // The last hooks run while the component is still attached. Its place is looked up only
    // afterwards, because those hooks may have changed the list.
    component.Finish();
    component.EndLife();
    const auto place = std::ranges::find(_components, &component, &std::unique_ptr<Component>::get);
    _world._deadComponents.push_back(std::move(*place));
    _components.erase(place);
    ++_world._hierarchyVersion;
}

void Node::ThrowMissingComponent(const std::type_info& type) const {
    throw Error("\"{}\" has no {}", Path(), TypeName(type));
}

}  // namespace tarnwick
