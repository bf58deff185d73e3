/*
 * Runs coroutines as a stack of frames in a Fiber. Each co_await goes through await_transform,
 * which records a wait on the fiber or pushes the awaited routine; Poll tests that wait in its
 * phase, and Run resumes the top frame until a wait remains or the stack is empty. An exception
 * from a finished frame travels in _pending and is rethrown by await_resume in the frame below.
 * While _isBusy is set, Poll, Stop and DropDeadFrames leave the work to the loop already running.
 */
#include "engine/base/Routine.h"

#include "engine/base/Fiber.h"
#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"

namespace tarnwick {
namespace {

/// Ends a routine that waited on the handle of a failed one. The cause is in the log already.
struct AwaitedRoutineFailed {};

void LogUnlessLogged(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const AwaitedRoutineFailed&) {  // NOLINT(bugprone-empty-catch): its cause was logged when it failed
    } catch (...) {
        Log::Exception(exception);
    }
}

}  // namespace

bool RoutineHandle::IsDone() const {
    return !_fiber || _fiber->IsDone();
}

bool RoutineHandle::HasFailed() const {
    return _fiber && _fiber->HasFailed();
}

void RoutineHandle::Stop() const {
    if (_fiber) _fiber->Stop();
}

void RoutinePromise::Wait::await_resume() const {
    if (Thread->_pending) std::rethrow_exception(std::exchange(Thread->_pending, nullptr));
}

RoutinePromise::Wait RoutinePromise::await_transform(NextFrame) {
    // Zero seconds still waits, because the condition requires a later frame number.
    return await_transform(Seconds{0});
}

RoutinePromise::Wait RoutinePromise::await_transform(EndOfFrame) {
    _fiber->WaitFor(RoutinePhase::EndOfFrame, nullptr);
    return {_fiber, false};
}

RoutinePromise::Wait RoutinePromise::await_transform(NextPhysicsStep) {
    _fiber->WaitFor(RoutinePhase::PhysicsStep, nullptr);
    return {_fiber, false};
}

RoutinePromise::Wait RoutinePromise::await_transform(Seconds seconds) {
    constexpr double kRoundingSlack = 1e-6;
    const Clock& clock = _fiber->_clock;
    const double due = clock.Time() + seconds.Duration - kRoundingSlack;
    // Seconds{0.5} awaited at time 2 in frame 10 is due at 2.499999 and tested from frame 11 on.
    // The negated comparison lets a NaN duration end at the next frame instead of never.
    _fiber->WaitFor(RoutinePhase::Frame,
                    [&clock, due, frame = clock.Frame()] { return clock.Frame() > frame && !(clock.Time() < due); });
    return {_fiber, false};
}

RoutinePromise::Wait RoutinePromise::await_transform(Until until) {
    // The condition may use an object that has died, so then it is not asked; the frame suspends
    // and Run unwinds first.
    const bool mayGoOn = !_fiber->_isStopping && _fiber->LivingFrames() == _fiber->_frames.size();
    if (mayGoOn && until.Condition()) return {_fiber, true};
    _fiber->WaitFor(RoutinePhase::Frame, std::move(until.Condition));
    return {_fiber, false};
}

RoutinePromise::Wait RoutinePromise::await_transform(Routine routine) {
    // An empty routine pushes nothing and sets no wait, so Run resumes the awaiting frame at once.
    _fiber->Push(std::move(routine));
    return {_fiber, false};
}

RoutinePromise::Wait RoutinePromise::await_transform(const RoutineHandle& handle) {
    return await_transform(Until{[handle] {
        if (handle.HasFailed()) throw AwaitedRoutineFailed{};
        return handle.IsDone();
    }});
}

void Fiber::Start(Routine routine) {
    Push(std::move(routine));
    Run();
}

void Fiber::Push(Routine routine) {
    if (!routine._frame) return;
    RoutinePromise& promise = *routine._promise;
    promise._fiber = this;
    if (promise._self) {
        auto& watchers = promise._self->Fibers;
        // Also drops this fiber's own entry, so several frames of one object leave a single
        // watcher.
        std::erase_if(watchers, [this](const std::weak_ptr<Fiber>& watcher) {
            const auto fiber = watcher.lock();
            return !fiber || fiber->IsDone() || fiber.get() == this;
        });
        watchers.push_back(weak_from_this());
    }
    _frames.push_back(std::move(routine));
}

void Fiber::WaitFor(RoutinePhase phase, std::function<bool()> condition) {
    _isWaiting = true;
    _phase = phase;
    _condition = std::move(condition);
}

void Fiber::Poll(RoutinePhase phase) {
    if (IsDone() || _isBusy || phase != _phase) return;
    try {
        // Being busy keeps a condition that stops the routine or ends its object from destroying
        // the frame beneath it; Run below acts on that afterwards.
        const auto busy = HoldFlag(_isBusy);
        if (!_condition || _condition()) _isWaiting = false;
    } catch (...) {
        _pending = std::current_exception();
        _isWaiting = false;
    }
    Run();
}

void Fiber::Run() {
    // The resumed code may drop the last other reference to this fiber.
    const auto keepAlive = shared_from_this();
    const auto busy = HoldFlag(_isBusy);
    while (!IsDone()) {
        if (const size_t depth = _isStopping ? 0 : LivingFrames(); depth < _frames.size()) {
            UnwindTo(depth);
        } else if (_isWaiting) {
            return;
        } else {
            _condition = nullptr;
            const std::coroutine_handle<> frame = _frames.back()._frame;
            frame.resume();
            if (frame.done()) FinishTopFrame();
        }
    }
}

void Fiber::FinishTopFrame() {
    // Copied out first, since unwinding destroys the promise that holds it. _pending is set only
    // afterwards, because UnwindTo would log it instead of passing it down.
    const std::exception_ptr exception = _frames.back()._promise->_exception;
    UnwindTo(_frames.size() - 1);
    _pending = exception;
    // No frame is left to receive the exception, so this call removes nothing and only records and
    // logs the failure.
    if (IsDone()) UnwindTo(0);
}

void Fiber::UnwindTo(size_t depth) {
    _condition = nullptr;
    _isWaiting = false;
    // Surviving frames get a plain frame wait, so the next Frame poll can resume them even if the
    // unwound ones waited for another phase.
    _phase = RoutinePhase::Frame;
    while (_frames.size() > depth) {
        // The frame leaves the stack before it is destroyed, so its scope guards see a consistent
        // stack.
        const Routine unwound = std::move(_frames.back());
        _frames.pop_back();
    }
    // Whoever should have received this exception is gone.
    if (_pending) {
        _hasFailed = IsDone();
        LogUnlessLogged(std::exchange(_pending, nullptr));
    }
}

size_t Fiber::LivingFrames() const {
    size_t depth = 0;
    for (; depth < _frames.size(); ++depth) {
        // Frames without an object count as living. If the second of three frames is dead the
        // result is 1, and the third goes with it.
        const auto& self = _frames[depth]._promise->_self;
        if (self && !self->IsAlive) break;
    }
    return depth;
}

void Fiber::Stop() {
    _isStopping = true;
    if (!_isBusy) Run();
}

void Fiber::DropDeadFrames() {
    if (_isBusy) return;
    const auto keepAlive = shared_from_this();
    const auto busy = HoldFlag(_isBusy);
    // A scope guard may end yet another object, or stop this routine.
    for (size_t depth; (depth = _isStopping ? 0 : LivingFrames()) < _frames.size();) UnwindTo(depth);
}

}  // namespace tarnwick
