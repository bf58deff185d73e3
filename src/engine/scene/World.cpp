/*
 * Runs the frame: systems, components, routines and tweens are called in a fixed order, while
 * deferred destruction and scene changes wait for set points in it. Nodes hang below a hidden
 * root, and TreeBuilder makes the copies of templates. Hooks may add to the lists while they are
 * walked, so the loops read the size afresh or swap the list out first.
 */
#include "engine/scene/World.h"

#include "engine/base/Error.h"
#include "engine/scene/TreeBuilder.h"

namespace tarnwick {
namespace {

World* current = nullptr;

}  // namespace

World::World(assets::Ref<assets::Bundle> content)
    : _content(content ? std::move(content)
                       : std::make_shared<assets::Bundle>("core", assets::BundleEntries{}, nullptr)),
      _root(std::make_unique<Node>(*this, "")) {
    if (current) throw Error("There is a world already");
    current = this;
    _root->_isActiveInHierarchy = true;
}

World::~World() {
    _scheduler.StopAll();
    // Kept nodes go last: the others may still call on them. A farewell hook may leave new nodes behind.
    for (Node* node : _root->Children()) {
        if (!node->_isKept) node->DestroyNow();
    }
    _root->DestroyNow();
    _scheduler.StopAll();
    EndLife();
    FreeDead();
    _root.reset();
    while (!_systems.empty()) {
        // Systems go in reverse order of installation. This pointer lives until the slot is
        // cleared, so a system is out of both lists when its destructor runs.
        const std::unique_ptr<System> last = std::move(_systems.back());
        _systems.pop_back();
        std::ranges::replace(_slots, last.get(), nullptr);
    }
    current = nullptr;
}

World& World::Current() {
    if (!current) throw Error("There is no world");
    return *current;
}

size_t World::NextSlot() {
    static size_t count = 0;
    return count++;
}

System& World::Install(size_t slot, std::unique_ptr<System> system) {
    // Slot numbers are counted per process, so one may lie past the end: slot 5 in a list of 2
    // grows it to 6, with null in the gaps.
    if (slot >= _slots.size()) _slots.resize(slot + 1);
    if (_slots[slot]) throw Error("A system is added after its first use");
    _slots[slot] = system.get();
    return *_systems.emplace_back(std::move(system));
}

void World::RunFrame(double seconds) {
    _clock.Advance(seconds);
    RunSystems(&System::OnBeginFrame);
    StartComponents();

    RunSystems(&System::OnBeforePhysics);
    while (_clock.NextPhysicsStep()) {
        RunComponents(&Component::OnPhysicsStep);
        RunSystems(&System::OnPhysicsStep);
        _scheduler.Run(RoutinePhase::PhysicsStep);
    }
    RunSystems(&System::OnAfterPhysics);

    RunComponents(&Component::OnUpdate);
    _scheduler.Run(RoutinePhase::Frame);
    _tweens.Advance(_clock.DeltaTime());
    RunSystems(&System::OnAnimate);
    RunComponents(&Component::OnLateUpdate);

    // What was destroyed this frame is not drawn beside its replacement.
    DestroyDoomed();
    RunSystems(&System::OnLayout);
    RunSystems(&System::OnDraw);

    _scheduler.Run(RoutinePhase::EndOfFrame);
    DestroyDoomed();
    // The request is taken out before the load, so a LoadScene call made during it stands for the
    // next frame.
    if (_nextScene) RunGuarded([this] { LoadSceneNow(std::exchange(_nextScene, nullptr)); });
    RunSystems(&System::OnEndFrame);
    FreeDead();
}

void World::List(Component& component) {
    if (!component._isStarted) _unstarted.emplace_back(component);
    if (!std::exchange(component._isListed, true)) _running.push_back(&component);
}

void World::StartComponents() {
    // OnStart may list further components, which this same pass still reaches. The flag is set
    // before the hook, so an entry listed twice starts once. One that is not running is dropped
    // and must be listed again to start.
    for (size_t i = 0; i < _unstarted.size(); ++i) {
        Component* component = _unstarted[i].Get();
        if (!component || !component->_isRunning || std::exchange(component->_isStarted, true)) continue;
        RunGuarded([component] { component->OnStart(); });
    }
    _unstarted.clear();
}

void World::RunComponents(void (Component::*hook)()) {
    StartComponents();
    for (size_t i = 0; i < _running.size(); ++i) {
        Component* component = _running[i];
        // A component that a hook lists during this pass, not yet started, is skipped until the
        // next StartComponents.
        if (component->_isRunning && component->_isStarted) RunGuarded([&] { (component->*hook)(); });
    }
}

void World::RunSystems(void (System::*hook)()) {
    for (size_t i = 0; i < _systems.size(); ++i) RunGuarded([&] { (*_systems[i].*hook)(); });
}

void World::DestroyDoomed() {
    // Destroying may doom more, so this repeats until both lists stay empty.
    while (!_doomedNodes.empty() || !_doomedComponents.empty()) {
        for (const Handle<Component>& component : std::exchange(_doomedComponents, {})) {
            if (component) component->GetNode().Remove(*component);
        }
        for (const Handle<Node>& node : std::exchange(_doomedNodes, {})) {
            if (node) node->DestroyNow();
        }
    }
}

void World::FreeDead() {
    // The predicate stores as it tests: a component that no longer runs loses _isListed along with
    // its place, so List can add it again. It reads raw pointers and so comes before the dead are
    // freed.
    std::erase_if(_running, [](Component* component) { return !(component->_isListed = component->_isRunning); });
    _deadComponents.clear();
    _deadNodes.clear();
}

Node& World::Instantiate(const TemplateRef& original, const Handle<Node>& parent, const SetUp& setUp) {
    if (!original) throw Error("There is no template to copy");
    return TreeBuilder(original).Copy(original->Root, parent ? *parent : *_root, setUp);
}

Node& World::Instantiate(const TemplateRef& original, Vector3 position, Quaternion rotation) {
    // This runs before activation, so OnCreate already sees the placement.
    return Instantiate(original, nullptr, [&](Node& node) {
        node.SetLocalPosition(position);
        node.SetLocalRotation(rotation);
    });
}

Node& World::Instantiate(const Node& original, const Handle<Node>& parent, const SetUp& setUp) {
    if (!original._definition) throw Error("\"{}\" comes from no content file and cannot be copied", original.Path());
    return TreeBuilder(original._template).Copy(*original._definition, parent ? *parent : *_root, [&](Node& node) {
        // The copy follows the authored definition, not the original's present state, and starts
        // switched on even if authored inactive, unless setUp turns it off.
        node._isActive = true;
        if (setUp) setUp(node);
    });
}

void World::LoadScene(assets::Ref<Scene> scene) {
    if (!scene) throw Error("There is no scene to load");
    _nextScene = std::move(scene);
}

void World::LoadScene(std::string_view name) {
    LoadScene(_content->Get<Scene>(name));
}

void World::LoadSceneNow(const assets::Ref<Scene>& scene) {
    for (Node* node : _root->Children()) {
        if (!node->_isKept) node->DestroyNow();
    }
    _sceneName = scene->Name;
    TreeBuilder(scene).CopyChildren(scene->Root, *_root);
    SceneLoaded(scene->Name);
}

}  // namespace tarnwick
