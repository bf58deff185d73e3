/*
 * Runs a component's life. Refresh compares the node's activity and the component's own switch
 * with the hooks run so far and calls those that are due; Finish ends the life through the same
 * path. The registry at the end maps class names to the factories that build components from
 * content files.
 */
#include "engine/scene/Component.h"

#include <unordered_map>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/World.h"

namespace tarnwick {

World& Component::GetWorld() const {
    return _node->GetWorld();
}

const Clock& Component::GetClock() const {
    return GetWorld().GetClock();
}

Tweens& Component::GetTweens() const {
    return GetWorld().GetTweens();
}

void Component::SetEnabled(bool isEnabled) {
    _isEnabled = isEnabled;
    Refresh();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_isFinishing || !_node->IsActiveInHierarchy()) {
        Log::Warning("A routine of {} does not start: \"{}\" is inactive", TypeName(typeid(*this)), _node->Path());
        return {};
    }
    return GetWorld().GetScheduler().Start(std::move(routine), _routines);
}

void Component::StopAllRoutines() {
    // The list is emptied before the first Stop, so code that a stopping routine runs cannot
    // change the vector being walked.
    for (const RoutineHandle& routine : std::exchange(_routines, {})) routine.Stop();
}

void Component::DestroyComponent() {
    GetWorld()._doomedComponents.emplace_back(this);
}

void Component::Refresh() {
    // Asked afresh at each use, because OnCreate or an unwinding routine may switch the node off.
    const auto isActive = [this] { return !_isFinishing && _node->IsActiveInHierarchy(); };
    if (isActive() && !_isCreated) {
        _isCreated = true;
        RunGuarded([this] { OnCreate(); });
    }
    if (!isActive()) StopAllRoutines();

    const bool shouldRun = isActive() && _isEnabled;
    if (shouldRun == _isRunning) return;
    // Set before the hook runs: a SetEnabled(false) inside OnEnable then finds the component
    // running and calls OnDisable at once. Set afterwards, it would stay marked as running while
    // switched off.
    _isRunning = shouldRun;
    if (shouldRun) GetWorld().List(*this);
    RunGuarded([&] { shouldRun ? OnEnable() : OnDisable(); });
}

void Component::Finish() {
    if (std::exchange(_isFinishing, true)) return;
    // With _isFinishing set this can only wind down, so routines stop and OnDisable comes before
    // OnDestroy.
    Refresh();
    if (_isCreated) RunGuarded([this] { OnDestroy(); });
}

namespace ComponentRegistry {
namespace {

std::unordered_map<std::string, Factory>& Factories() {
    static std::unordered_map<std::string, Factory> factories;
    return factories;
}

}  // namespace

bool Add(const std::type_info& type, Factory factory) {
    if (!Factories().emplace(TypeName(type), factory).second) {
        throw Error("Two components are named {}", TypeName(type));
    }
    return true;
}

std::unique_ptr<Component> Create(const std::string& name) {
    const auto found = Factories().find(name);
    return found == Factories().end() ? nullptr : found->second();
}

}  // namespace ComponentRegistry
}  // namespace tarnwick
