#pragma once

#include <memory>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Fiber.h"
#include "engine/base/Routine.h"

namespace tarnwick {

/// Resumes routines, in the order in which they were started. Those still waiting are stopped with it.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : _clock(clock) {}
    Scheduler(const Scheduler&) = delete;
    ~Scheduler() { StopAll(); }

    /// Runs the first step inside this call.
    RoutineHandle Start(Routine routine);
    /// The same, but `track` gets the handle before the first step, which may already lead to a stop.
    RoutineHandle Start(Routine routine, std::vector<RoutineHandle>& track);

    void Run(RoutinePhase phase);
    void StopAll();

private:
    const Clock& _clock;
    std::vector<std::shared_ptr<Fiber>> _fibers;
};

}  // namespace tarnwick
