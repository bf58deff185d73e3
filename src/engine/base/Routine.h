#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/base/Handle.h"

/// Routines: work that waits and goes on, on the main thread.
///
/// A function that returns Routine does nothing until it is started (Component::StartRoutine, Scheduler::Start) or
/// awaited by another routine. It can `co_await`:
///   NextFrame{}, EndOfFrame{}, NextPhysicsStep{}, Seconds{1.5}, Until{[&] { return ready; }},
///   another Routine, a RoutineHandle, and anything with IsDone() or a pointer to it (a request, a tween).
///
/// A member routine never resumes into a dead object: when the object dies its frame is unwound, with its scope
/// guards, and the routine that awaits it goes on. The compiler refuses whatever else could dangle: reference
/// parameters, capturing lambdas, and member routines of classes that are not Tracked.
///
/// An exception travels up through the awaiting routines like through calls, and is logged once at the top.
namespace tarnwick {

class Fiber;

struct NextFrame {};
struct EndOfFrame {};
struct NextPhysicsStep {};
struct Seconds {
    double Duration;
};
/// Goes on at once when the condition holds already; otherwise asks once a frame.
struct Until {
    std::function<bool()> Condition;
};

/// A started routine. Dropping the handle does not stop it. An empty handle counts as done.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<Fiber> fiber) : _fiber(std::move(fiber)) {}

    /// Finished, stopped or failed.
    bool IsDone() const;
    bool IsRunning() const { return !IsDone(); }
    bool HasFailed() const;
    /// From inside the routine itself this takes effect at its next wait.
    void Stop() const;

private:
    std::shared_ptr<Fiber> _fiber;
};

class RoutinePromise;

class [[nodiscard]] Routine {
public:
    /// A routine that is done at once.
    Routine() = default;
    Routine(Routine&& other) noexcept
        : _frame(std::exchange(other._frame, {})), _promise(std::exchange(other._promise, {})) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(_frame, other._frame);
        std::swap(_promise, other._promise);
        return *this;
    }
    ~Routine() {
        if (_frame) _frame.destroy();
    }

private:
    friend class Fiber;
    friend class RoutinePromise;
    Routine(std::coroutine_handle<> frame, RoutinePromise* promise) : _frame(frame), _promise(promise) {}

    std::coroutine_handle<> _frame;
    RoutinePromise* _promise = nullptr;
};

/// What the compiler needs to make a Routine. Game code never names it.
class RoutinePromise {
public:
    struct Wait {
        Fiber* Thread;
        bool IsOver;
        bool await_ready() const noexcept { return IsOver; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        /// Throws what the awaited routine or condition threw.
        void await_resume() const;
    };

    RoutinePromise() = default;
    template <class First, class... Rest>
    explicit RoutinePromise(First& first, Rest&...) {
        if constexpr (std::derived_from<std::remove_const_t<First>, Tracked>) _self = first.GetLife();
    }

    Routine get_return_object() { return {std::coroutine_handle<RoutinePromise>::from_promise(*this), this}; }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const {}
    void unhandled_exception() { _exception = std::current_exception(); }

    Wait await_transform(NextFrame);
    Wait await_transform(EndOfFrame);
    Wait await_transform(NextPhysicsStep);
    Wait await_transform(Seconds seconds);
    Wait await_transform(Until until);
    Wait await_transform(Routine routine);
    /// Goes on when that routine has finished or was stopped; ends silently when it failed.
    Wait await_transform(const RoutineHandle& handle);

    template <class Job>
        requires(!std::same_as<Job, RoutineHandle> && requires(Job& job) { job.IsDone(); })
    Wait await_transform(const Job& job) {
        // The operand of co_await lives until the wait is over.
        return await_transform(Until{[&job] { return const_cast<Job&>(job).IsDone(); }});
    }
    template <class Pointer>
        requires(
            !requires(Pointer& job) { job.IsDone(); } && requires(Pointer& job) { job->IsDone(); })
    Wait await_transform(const Pointer& job) {
        return await_transform(Until{[&job] { return !job || job->IsDone(); }});
    }

private:
    friend class Fiber;
    Fiber* _fiber = nullptr;
    std::shared_ptr<Life> _self;
    std::exception_ptr _exception;
};

template <class Parameter>
constexpr bool kIsOwnedByRoutine = !std::is_reference_v<Parameter> && !std::same_as<Parameter, std::string_view>;

}  // namespace tarnwick

template <>
struct std::coroutine_traits<tarnwick::Routine> {
    using promise_type = tarnwick::RoutinePromise;
};

template <class First, class... Rest>
struct std::coroutine_traits<tarnwick::Routine, First, Rest...> {
    using Object = std::remove_cvref_t<First>;
    static_assert(tarnwick::kIsOwnedByRoutine<First> || std::derived_from<Object, tarnwick::Tracked> ||
                      std::is_empty_v<Object>,
                  "A routine is a member of a Tracked class or takes its parameters by value; no capturing lambda");
    static_assert((tarnwick::kIsOwnedByRoutine<Rest> && ...), "A routine takes its parameters by value");
    using promise_type = tarnwick::RoutinePromise;
};
