/*
 * Holds each started routine in a shared fiber, polls the fibers in starting order for the phase
 * given, and drops finished ones at the next Run.
 */
#include "engine/base/Scheduler.h"

namespace tarnwick {

RoutineHandle Scheduler::Start(Routine routine) {
    std::vector<RoutineHandle> untracked;
    return Start(std::move(routine), untracked);
}

RoutineHandle Scheduler::Start(Routine routine, std::vector<RoutineHandle>& track) {
    const auto fiber = std::make_shared<Fiber>(_clock);
    _fibers.push_back(fiber);
    std::erase_if(track, [](const RoutineHandle& handle) { return handle.IsDone(); });
    track.emplace_back(fiber);
    fiber->Start(std::move(routine));
    return RoutineHandle(fiber);
}

void Scheduler::Run(RoutinePhase phase) {
    std::erase_if(_fibers, [](const auto& fiber) { return fiber->IsDone(); });
    // What starts during the pass has had its step.
    for (size_t i = 0, count = _fibers.size(); i < count; ++i) _fibers[i]->Poll(phase);
}

void Scheduler::StopAll() {
    // By index, since a Start during a stop may grow the vector; what it adds is then stopped too.
    for (size_t i = 0; i < _fibers.size(); ++i) _fibers[i]->Stop();
}

}  // namespace tarnwick
