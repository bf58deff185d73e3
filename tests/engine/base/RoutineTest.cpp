/*
 * Checks when coroutines run by a component end: with their owner, with the component whose member
 * function they run in, by an exception, or by Stop. The routine bodies write their progress to a
 * shared Trace, and all but AwaitHandle hold a scope guard that counts the unwinding of their
 * frame. A test starts routines, advances the world by seconds or frames, and then compares the
 * steps, the guard count and the handle's state.
 */
#include "engine/base/Routine.h"

#include "engine/base/ScopeGuard.h"
#include "engine/scene/Component.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

/// What a routine reached, and how it left: shared, so that it can be read after the owner is gone.
struct Trace {
    std::vector<std::string> Steps;
    int GuardsRun = 0;

    void Reach(std::string step) { Steps.push_back(std::move(step)); }
};
using TraceRef = std::shared_ptr<Trace>;

class Worker : public Component {
public:
    Routine WaitSeconds(TraceRef trace, double seconds) {
        // The guard lives in the coroutine's frame, so it runs when the body finishes and also
        // when the frame is destroyed at a wait. It holds its own reference to the trace, which
        // may outlive the worker.
        const ScopeGuard guard([trace] { ++trace->GuardsRun; });
        trace->Reach("before");
        co_await Seconds{seconds};
        // This reads the node through `this`, so resuming here after the worker is gone would
        // touch a dead object.
        trace->Reach(fmt::format("after {}", GetNode().Name));
    }

    Routine SwitchOwnNodeOff(TraceRef trace) {
        const ScopeGuard guard([trace] { ++trace->GuardsRun; });
        // Switching the node off ends the routine, but a running coroutine can't be cut short in
        // the middle: the body goes on to its next co_await and ends there.
        GetNode().SetActive(false);
        trace->Reach("after switching off");
        co_await NextFrame{};
        trace->Reach("after the wait");
    }

    /// Throws at the innermost of `depth` routines, each awaiting the next.
    Routine Nest(TraceRef trace, int depth, int catchesAt) {
        const ScopeGuard guard([trace] { ++trace->GuardsRun; });
        // Waiting a frame at each level makes the exception come out of a resumed routine, and not
        // straight out of StartRoutine.
        co_await NextFrame{};
        if (depth == 1) throw Error("deep trouble");
        // A catchesAt of 0 matches no depth, so nothing is caught. With depth 3 and catchesAt 2,
        // level 3 awaits level 2, which catches what level 1 throws.
        if (depth != catchesAt) {
            co_await Nest(trace, depth - 1, catchesAt);
        } else {
            try {
                co_await Nest(trace, depth - 1, catchesAt);
            } catch (const Error&) {
                trace->Reach(fmt::format("caught at {}", depth));
            }
        }
        trace->Reach(fmt::format("after {}", depth));
    }
};

/// Awaits another component's member routine: the usual shape of work started on the root object.
class Keeper : public Component {
public:
    Routine AwaitOther(TraceRef trace, Handle<Worker> other) {
        const ScopeGuard guard([trace] { ++trace->GuardsRun; });
        // The inner routine belongs to `other`. When that component is destroyed, the wait ends as
        // if the inner routine had finished, and this body continues without an exception.
        co_await other->WaitSeconds(trace, 1);
        trace->Reach("keeper goes on");
        co_await NextFrame{};
        trace->Reach("keeper done");
    }

    Routine AwaitHandle(TraceRef trace, RoutineHandle handle) {
        // Waits for a routine that was started separately. If that one fails, this one ends here
        // too and the step below is never noted.
        co_await handle;
        trace->Reach("handle waiter goes on");
    }
};

struct RoutineTest : testing::Test {
    Worker& MakeWorker(const std::string& name) { return World.CreateNode(name).AddComponent<Worker>(); }

    TestWorld World;
    // The member hides the type of the same name inside this struct, so the type has to be
    // qualified.
    TraceRef Trace = std::make_shared<tarnwick::Trace>();
};

TEST_F(RoutineTest, EndsWithItsOwnerWhenTheOwnerGoesMidWait) {
    for (const bool isDestroyed : {true, false}) {
        // Each round gets a fresh trace, as the steps and guard counts of the first would
        // otherwise add to those of the second.
        const auto trace = std::make_shared<tarnwick::Trace>();
        Worker& worker = MakeWorker("worker");
        const RoutineHandle handle = worker.StartRoutine(worker.WaitSeconds(trace, 1));
        World.RunFor(0.5);
        if (isDestroyed) {
            worker.GetNode().Destroy();
        } else {
            worker.GetNode().SetActive(false);
        }
        World.RunFor(1);
        EXPECT_TRUE(handle.IsDone());
        EXPECT_FALSE(handle.HasFailed());
        EXPECT_THAT(trace->Steps, testing::ElementsAre("before"));
        EXPECT_EQ(trace->GuardsRun, 1);
        if (!isDestroyed) {
            // Switching the node on again does not bring the routine back.
            worker.GetNode().SetActive(true);
            // Longer than the whole one-second wait, so a routine that had only been paused would
            // have gone on by now.
            World.RunFor(1.5);
            EXPECT_THAT(trace->Steps, testing::ElementsAre("before"));
        }
    }
}

TEST_F(RoutineTest, OneThatSwitchesOffItsOwnNodeEndsAtItsNextWait) {
    Worker& worker = MakeWorker("worker");
    const RoutineHandle handle = worker.StartRoutine(worker.SwitchOwnNodeOff(Trace));
    // No frame has run yet: StartRoutine itself runs the body up to its first wait.
    EXPECT_THAT(Trace->Steps, testing::ElementsAre("after switching off"));
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(Trace->GuardsRun, 1);
    World.RunFrames(3);
    EXPECT_THAT(Trace->Steps, testing::ElementsAre("after switching off"));
}

TEST_F(RoutineTest, ARoutineOnAnotherOwnerNeverResumesIntoADestroyedThis) {
    Keeper& keeper = World.CreateNode("root object").AddComponent<Keeper>();
    Worker& worker = MakeWorker("worker");
    // Started on the keeper, running in the worker's member function.
    const RoutineHandle direct = keeper.StartRoutine(worker.WaitSeconds(Trace, 1));
    const RoutineHandle nested = keeper.StartRoutine(keeper.AwaitOther(Trace, worker));
    World.RunFor(0.5);
    // Takes effect at once, so the handles can be checked before another frame runs.
    worker.GetNode().DestroyNow();
    EXPECT_TRUE(direct.IsDone());
    EXPECT_FALSE(nested.IsDone());
    World.RunFor(2);

    // The worker's frames were unwound, with their guards; the keeper's routine went on past them.
    EXPECT_THAT(Trace->Steps, testing::ElementsAre("before", "before", "keeper goes on", "keeper done"));
    // Two guards come from the WaitSeconds frames that were unwound, and one from AwaitOther,
    // which ran to its end.
    EXPECT_EQ(Trace->GuardsRun, 3);
    EXPECT_TRUE(nested.IsDone());
    EXPECT_FALSE(nested.HasFailed());
}

TEST_F(RoutineTest, AnExceptionEndsEveryRoutineThatWaitsOnItAndIsLoggedOnce) {
    Worker& worker = MakeWorker("worker");
    Keeper& keeper = World.CreateNode("root object").AddComponent<Keeper>();
    const RoutineHandle failing = worker.StartRoutine(worker.Nest(Trace, 3, 0));
    keeper.StartRoutine(keeper.AwaitHandle(Trace, failing));
    World.RunFrames(5);

    EXPECT_TRUE(failing.HasFailed());
    EXPECT_THAT(Trace->Steps, testing::IsEmpty());
    EXPECT_EQ(Trace->GuardsRun, 3);
    // The failure passes through three nested routines and reaches the keeper's waiter too, yet it
    // leaves a single log entry.
    EXPECT_THAT(World.TakeErrors(), testing::ElementsAre(testing::HasSubstr("deep trouble")));

    // The worker is fine: its next routine runs.
    const RoutineHandle next = worker.StartRoutine(worker.WaitSeconds(Trace, 0.1));
    World.RunFor(0.2);
    EXPECT_TRUE(next.IsDone());
    EXPECT_FALSE(next.HasFailed());
}

TEST_F(RoutineTest, AnExceptionCaughtOnTheWayUpGoesNoFurther) {
    Worker& worker = MakeWorker("worker");
    const RoutineHandle handle = worker.StartRoutine(worker.Nest(Trace, 3, 2));
    World.RunFrames(5);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_FALSE(handle.HasFailed());
    // Level 2 catches the exception and carries on, so level 3 sees an ordinary return. Level 1
    // threw before its last step and shows up only in the guard count.
    EXPECT_THAT(Trace->Steps, testing::ElementsAre("caught at 2", "after 2", "after 3"));
    EXPECT_EQ(Trace->GuardsRun, 3);
}

TEST_F(RoutineTest, AStopFromInsideGoesOnToTheNextWait) {
    class SelfStopper : public Component {
    public:
        // The handle exists only once StartRoutine has returned, so the routine gets a shared slot
        // that is filled afterwards. The first wait is needed for this: without it, Stop would be
        // called on the still empty handle.
        Routine Run(TraceRef trace, std::shared_ptr<RoutineHandle> self) {
            const ScopeGuard guard([trace] { ++trace->GuardsRun; });
            co_await NextFrame{};
            self->Stop();
            trace->Reach("after stopping");
            co_await NextFrame{};
            trace->Reach("after the wait");
        }
    };
    auto& stopper = World.CreateNode("stopper").AddComponent<SelfStopper>();
    const auto self = std::make_shared<RoutineHandle>();
    *self = stopper.StartRoutine(stopper.Run(Trace, self));
    World.RunFrames(3);
    EXPECT_THAT(Trace->Steps, testing::ElementsAre("after stopping"));
    EXPECT_EQ(Trace->GuardsRun, 1);
    EXPECT_TRUE(self->IsDone());
}

}  // namespace
}  // namespace tarnwick
