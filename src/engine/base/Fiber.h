#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Routine.h"

namespace tarnwick {

enum class RoutinePhase { Frame, PhysicsStep, EndOfFrame };

/// One started routine with the stack of routines that it awaits. Internal to the scheduler.
///
/// Frames are resumed from a loop and never from each other, so nesting costs no machine stack, and between any two
/// resumptions the loop sees a stop or a dead object.
class Fiber : public std::enable_shared_from_this<Fiber> {
public:
    explicit Fiber(const Clock& clock) : _clock(clock) {}

    void Start(Routine routine);
    /// Goes on if the wait is over.
    void Poll(RoutinePhase phase);
    void Stop();
    /// Unwinds the outermost frame whose object is dead, and all that it awaits.
    void DropDeadFrames();

    bool IsDone() const { return _frames.empty(); }
    bool HasFailed() const { return _hasFailed; }

private:
    friend class RoutinePromise;

    void Push(Routine routine);
    void WaitFor(RoutinePhase phase, std::function<bool()> condition);
    void Run();
    void FinishTopFrame();
    size_t LivingFrames() const;
    void UnwindTo(size_t depth);

    const Clock& _clock;
    std::vector<Routine> _frames;
    /// What the top frame receives when it goes on.
    std::exception_ptr _pending;
    RoutinePhase _phase = RoutinePhase::Frame;
    std::function<bool()> _condition;
    bool _isWaiting = false;
    /// One of the frames, or their condition or a scope guard, is on the machine stack.
    bool _isBusy = false;
    bool _isStopping = false;
    bool _hasFailed = false;
};

}  // namespace tarnwick
