#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace tarnwick {

struct NodeDef;
struct Template;

enum class Include { Active, Inactive };
/// Which placement a node keeps when it gets another parent.
enum class Keep { Local, World };

/// A named place in the scene tree. Its parent owns it; it owns its children and components.
///
/// It may be created, moved, switched and destroyed from inside any hook or listener. A `Node&` or `Node*` is good
/// until the end of the frame; keep a Handle for longer. Lookups return handles, empty when there is nothing.
class Node final : public Tracked {
public:
    Node(World& world, std::string name) : Name(std::move(name)), _world(world) {}
    Node(const Node&) = delete;

    std::string Name;
    std::string Tag;

    World& GetWorld() const { return _world; }
    Layer GetLayer() const { return _layer; }
    void SetLayer(Layer layer) { _layer = layer; }

    bool IsActive() const { return _isActive; }
    bool IsActiveInHierarchy() const { return _isActiveInHierarchy; }
    /// Runs OnCreate and OnEnable, or OnDisable, of everything that it affects inside this call.
    void SetActive(bool isActive);

    /// Takes effect at the end of the frame.
    void Destroy();
    void DestroyNow();
    bool IsBeingDestroyed() const { return _isDoomed; }
    /// Makes this node's top-level ancestor survive scene loads.
    void KeepAcrossScenes();

    // The tree.

    /// Empty for a top-level node.
    Handle<Node> Parent() const;
    /// Becomes the last child. An empty parent makes it a top-level node.
    void SetParent(const Handle<Node>& parent, Keep keep = Keep::Local);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Node& Child(int index) const;
    /// A snapshot, so the tree may change while it is walked.
    std::vector<Node*> Children() const;
    int SiblingIndex() const;
    /// Clamped to the range of the siblings.
    void SetSiblingIndex(int index);
    /// True for the node itself too.
    bool IsWithin(const Node& ancestor) const;
    Node& CreateChild(std::string name);

    /// Follows names joined by "/", each to the first such child, inactive ones included. ".." is the parent, and
    /// "" or "." this node. Failing that, finds the descendant that carries the path as an alias.
    Handle<Node> Find(std::string_view path) const;
    /// The same, but throws when there is none.
    Node& Get(std::string_view path) const;
    /// The names from the top level down to this node.
    std::string Path() const;
    /// Visits this node and its descendants, parents first. `visit` must not change the tree.
    void Walk(Include include, const std::function<void(Node&)>& visit) const;

    // Placement. Setting the present value again costs nothing.

    Vector3 LocalPosition() const { return _position; }
    Quaternion LocalRotation() const { return _rotation; }
    Vector3 LocalScale() const { return _scale; }
    Vector3 LocalEulerAngles() const { return tarnwick::EulerAngles(_rotation); }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalScale(Vector3 scale);
    void SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(Euler(angles)); }

    Vector3 Position() const { return WorldMatrix()[3]; }
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return tarnwick::EulerAngles(Rotation()); }
    /// The length of each axis in the world.
    Vector3 WorldScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 angles) { SetRotation(Euler(angles)); }
    void LookAt(Vector3 point, Vector3 up = kUp);
    /// Turns about its own axes.
    void Rotate(Vector3 angles) { SetLocalRotation(glm::normalize(_rotation * Euler(angles))); }

    Vector3 Forward() const { return Rotation() * kForward; }
    Vector3 Right() const { return Rotation() * kRight; }
    Vector3 Up() const { return Rotation() * kUp; }
    Vector3 TransformPoint(Vector3 local) const { return WorldMatrix() * Vector4(local, 1); }
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 direction) const { return glm::conjugate(Rotation()) * direction; }
    const Matrix& WorldMatrix() const;
    /// Differs from an earlier reading when the world placement may have changed since.
    std::uint32_t PlacementVersion() const { return WorldMatrix(), _placementVersion; }

    // Components. T may also be an interface that components implement, in the forms that return pointers.

    /// Binds it, and creates and enables it if the node is active. `setUp` runs before all that.
    template <class T>
    T& AddComponent(const std::function<void(T&)>& setUp = nullptr) {
        T& component = static_cast<T&>(Attach(std::make_unique<T>()));
        if (setUp) setUp(component);
        BindAndRefresh(component);
        return component;
    }

    /// In their order. Do not add or remove any while walking this.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T>
    T* FindComponent() const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }

    template <class T>
    Handle<T> GetComponent() const {
        return FindComponent<T>();
    }

    /// Throws when there is none.
    template <class T>
    T& Require() const {
        T* component = FindComponent<T>();
        if (!component) ThrowMissingComponent(typeid(T));
        return *component;
    }

    /// On this node and below it, parents first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(Include include = Include::Active) const {
        std::vector<T*> found;
        Walk(include, [&found](Node& node) {
            for (const auto& component : node._components) {
                if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
            }
        });
        return found;
    }

    template <class T>
    Handle<T> GetComponentInChildren(Include include = Include::Active) const {
        const std::vector<T*> found = GetComponentsInChildren<T>(include);
        return found.empty() ? nullptr : found.front();
    }

    /// On this node or the nearest ancestor that has one.
    template <class T>
    Handle<T> GetComponentInParent() const {
        for (const Node* node = this; node; node = node->_parent) {
            if (T* component = node->FindComponent<T>()) return component;
        }
        return nullptr;
    }

private:
    friend class TreeBuilder;
    friend class World;

    Component& Attach(std::unique_ptr<Component> component);
    void BindAndRefresh(Component& component);
    void Remove(Component& component);
    Node& Adopt(std::unique_ptr<Node> child);
    std::unique_ptr<Node> Detach();
    void RefreshActivity();
    void MarkActivity(std::vector<Component*>& affected);
    void Notify(void (Component::*hook)());
    void InvalidatePlacement();
    Node* Follow(std::string_view path) const;
    [[noreturn]] void ThrowMissingComponent(const std::type_info& type) const;

    World& _world;
    /// Null only for the world's hidden root, and once destroyed.
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::string> _aliases;
    /// Where it was authored, if it was: `_definition` lies within `_template`.
    assets::Ref<Template> _template;
    const NodeDef* _definition = nullptr;

    Vector3 _position{0};
    Quaternion _rotation = kNoRotation;
    Vector3 _scale{1};
    mutable Matrix _worldMatrix{1};
    mutable std::uint32_t _placementVersion = 0;
    /// When set, it is set on every descendant too.
    mutable bool _isPlacementStale = true;

    Layer _layer;
    bool _isActive = true;
    bool _isActiveInHierarchy = false;
    /// Keeps a new tree inactive until it is complete.
    bool _isUnderConstruction = false;
    bool _isKept = false;
    bool _isDoomed = false;
    bool _isFinishing = false;
};

}  // namespace tarnwick
