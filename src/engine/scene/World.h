#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Tween.h"
#include "engine/scene/Node.h"

namespace tarnwick {

namespace assets {
class Bundle;
}
struct Scene;

/// What a world has one of: input, physics, drawing, sound. It outlives every node. Its constructor may take the
/// World. Hooks are listed in the order of a frame; within each, systems run in the order of their creation.
class System : public Tracked {
public:
    virtual ~System() = default;

    virtual void OnBeginFrame() {}
    virtual void OnBeforePhysics() {}
    /// After the components' own step.
    virtual void OnPhysicsStep() {}
    /// Once a frame, also when no step was due.
    virtual void OnAfterPhysics() {}
    /// After updates, routines and tweens; before late updates.
    virtual void OnAnimate() {}
    virtual void OnLayout() {}
    virtual void OnDraw() {}
    virtual void OnEndFrame() {}
};

/// Everything that runs: the scene tree, its clock, routines, tweens and systems.
///
/// A process has one world at a time; statics of the game reach it through Current().
class World : public Tracked {
public:
    /// `content` is the built-in bundle.
    explicit World(assets::Ref<assets::Bundle> content = nullptr);
    World(const World&) = delete;
    ~World();

    /// Throws when there is none.
    static World& Current();

    /// Runs one frame of that length.
    void RunFrame(double seconds);

    const Clock& GetClock() const { return _clock; }
    /// For routines without an owning component.
    Scheduler& GetScheduler() { return _scheduler; }
    Tweens& GetTweens() { return _tweens; }
    const assets::Ref<assets::Bundle>& Content() const { return _content; }

    /// The world's T, made on first use.
    template <std::derived_from<System> T>
    T& Get() {
        if (T* system = Find<T>()) return *system;
        if constexpr (std::is_constructible_v<T, World&>) {
            return Add<T>(*this);
        } else {
            return Add<T>();
        }
    }

    /// Null when it was never used.
    template <std::derived_from<System> T>
    T* Find() const {
        const size_t slot = SlotOf<T>();
        return slot < _slots.size() ? static_cast<T*>(_slots[slot]) : nullptr;
    }

    /// For a system whose constructor takes arguments; before its first use.
    template <std::derived_from<System> T, class... Args>
    T& Add(Args&&... args) {
        return static_cast<T&>(Install(SlotOf<T>(), std::make_unique<T>(std::forward<Args>(args)...)));
    }

    /// The hidden parent of the top-level nodes. Search from it; never move, switch or destroy it.
    Node& Root() const { return *_root; }
    Node& CreateNode(std::string name) { return _root->CreateChild(std::move(name)); }
    /// The first T on an active node.
    template <class T>
    Handle<T> FindComponent(Include include = Include::Active) const {
        return _root->GetComponentInChildren<T>(include);
    }
    /// Changes whenever a node or component is added, removed, reordered or a node is switched.
    std::uint64_t HierarchyVersion() const { return _hierarchyVersion; }

    using SetUp = std::function<void(Node&)>;
    /// Makes a copy as the last child of `parent`, at its authored local placement. `setUp` sees it with its fields
    /// set and its controls bound, before anything in it is created. An authoring mistake throws, with the file
    /// and line, and leaves nothing behind.
    Node& Instantiate(const assets::Ref<Template>& original, const Handle<Node>& parent = nullptr,
                      const SetUp& setUp = nullptr);
    /// A top-level copy at a place.
    Node& Instantiate(const assets::Ref<Template>& original, Vector3 position, Quaternion rotation);
    /// Copies a node as it was authored, not as it is now; the copy is active even when the original is not.
    Node& Instantiate(const Node& original, const Handle<Node>& parent = nullptr, const SetUp& setUp = nullptr);

    /// At the end of the frame, destroys all that is not kept and makes the scene. A later call replaces an
    /// earlier one that still waits.
    void LoadScene(assets::Ref<Scene> scene);
    /// From the built-in bundle.
    void LoadScene(std::string_view name);
    /// The same at once, for start-up and tests. Throws for an authoring mistake.
    void LoadSceneNow(const assets::Ref<Scene>& scene);
    bool IsLoadingScene() const { return _nextScene != nullptr; }
    const std::string& SceneName() const { return _sceneName; }
    /// After the new scene's nodes are created and enabled, before they start.
    Event<const std::string&> SceneLoaded;

private:
    friend class Component;
    friend class Node;

    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }
    static size_t NextSlot();
    System& Install(size_t slot, std::unique_ptr<System> system);

    void List(Component& component);
    void StartComponents();
    void RunComponents(void (Component::*hook)());
    void RunSystems(void (System::*hook)());
    void DestroyDoomed();
    void FreeDead();

    assets::Ref<assets::Bundle> _content;
    Clock _clock;
    Scheduler _scheduler{_clock};
    Tweens _tweens;
    std::vector<std::unique_ptr<System>> _systems;
    std::vector<System*> _slots;
    std::unique_ptr<Node> _root;

    /// Components that have been enabled, in that order. Those that no longer run leave at the end of the frame.
    std::vector<Component*> _running;
    std::vector<Handle<Component>> _unstarted;
    std::vector<Handle<Node>> _doomedNodes;
    std::vector<Handle<Component>> _doomedComponents;
    std::vector<std::unique_ptr<Node>> _deadNodes;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    std::uint64_t _hierarchyVersion = 0;

    assets::Ref<Scene> _nextScene;
    std::string _sceneName;
};

}  // namespace tarnwick
