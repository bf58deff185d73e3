#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Handle.h"
#include "engine/base/Routine.h"

namespace tarnwick {

class FieldTable;
class Node;
class Tweens;
class World;

/// Behaviour on a node, which owns it. Others hold it through a Handle.
///
/// Hooks, in order: Describe and OnBind (when the tree is made, active or not); OnCreate (the first time the node is
/// active in the hierarchy); OnEnable; OnStart (before its first update); OnPhysicsStep, OnUpdate and OnLateUpdate;
/// OnDisable; OnDestroy (if it was created). An exception ends that one hook and goes to the log. The constructor
/// runs before there is a node.
///
/// A destroyed component is dead at once, but its memory stays until the frame ends: code that destroys its own
/// node can return safely.
class Component : public Tracked {
public:
    Component() = default;
    Component(const Component&) = delete;
    virtual ~Component() = default;

    Node& GetNode() const { return *_node; }
    World& GetWorld() const;
    const Clock& GetClock() const;
    Tweens& GetTweens() const;
    float DeltaTime() const { return GetClock().DeltaTime(); }

    /// Its own switch, authored as `Enabled="false"`. Switching it off does not stop its routines.
    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool isEnabled);
    /// Between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return _isRunning; }

    /// Runs the first step inside this call. The routine stops when this component's node is deactivated or
    /// destroyed; on an inactive node it does not start, and a warning is logged.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Removes this component alone, at the end of the frame.
    void DestroyComponent();

protected:
    /// Names the fields that content files may set: `fields("Speed", Speed);`. The whole tree exists by then.
    virtual void Describe(FieldTable& /*fields*/) {}
    /// Every field in the new tree is set, and nothing in it has been created yet. Children are bound before their
    /// parents. An exception here is an authoring error.
    virtual void OnBind() {}
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnUpdate() {}
    /// After every update, routine, tween and animator.
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// The node or one of its ancestors got another parent.
    virtual void OnParentChanged() {}
    /// A direct child was added, removed, moved in the order, or switched on or off.
    virtual void OnChildrenChanged() {}

private:
    friend class Node;
    friend class TreeBuilder;
    friend class World;

    /// Runs the hooks that bring it in line with its node and its own switch.
    void Refresh();
    void Finish();

    Node* _node = nullptr;
    std::vector<RoutineHandle> _routines;
    bool _isEnabled = true;
    bool _isCreated = false;
    bool _isRunning = false;
    bool _isStarted = false;
    bool _isListed = false;
    bool _isFinishing = false;
};

/// The classes that content files can name.
namespace ComponentRegistry {
using Factory = std::unique_ptr<Component> (*)();
bool Add(const std::type_info& type, Factory factory);
/// Null for an unknown name.
std::unique_ptr<Component> Create(const std::string& name);
}  // namespace ComponentRegistry

/// In a class's .cpp file: lets content files use the class, by its name without namespaces.
#define TARNWICK_COMPONENT(Type)                                                                 \
    [[maybe_unused]] static const bool kIsRegistered##Type = ::tarnwick::ComponentRegistry::Add( \
        typeid(Type), []() -> std::unique_ptr<::tarnwick::Component> { return std::make_unique<Type>(); })

}  // namespace tarnwick
