#pragma once

#include <gmock/gmock.h>

#include <thread>

#include "engine/base/Callback.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "game/backend/Client.h"

namespace tarnwick {

/// Runs routines on a hand-moved clock, and keeps what they log.
class ClientTest : public testing::Test, public Tracked {
protected:
    static constexpr double kFrame = 0.125;

    ClientTest() {
        Log::Listen(*this, [this](const LogEntry& entry) {
            (entry.Type == LogType::Exception ? _failure : Logged) += entry.Text + "\n";
        });
    }

    Client::Hooks Hooks() {
        return {[this] { Reactions += "lost "; }, [this] { Reactions += "none "; }, [this] { return IsLogging; },
                [this] { ++FailedChanges; }};
    }

    /// Runs it to its end, and returns the text of the error that ended it, if any.
    std::string Attempt(Routine routine) {
        for (const RoutineHandle handle = _scheduler.Start(std::move(routine)); !handle.IsDone();) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            GameClock.Advance(kFrame);
            _scheduler.Run(RoutinePhase::Frame);
        }
        return std::exchange(_failure, {});
    }

    void Do(Routine routine) { EXPECT_EQ(Attempt(std::move(routine)), ""); }

    /// The result of an endpoint whose last parameter is its callback.
    template <class... Parameters, class... Arguments>
    auto Ask(Client& client, Routine (Client::*endpoint)(Parameters...), Arguments... arguments) {
        using Callback = std::tuple_element_t<sizeof...(Arguments), std::tuple<Parameters...>>;
        const auto result = ReceiverFor(Callback());
        Do((client.*endpoint)(std::move(arguments)..., result));
        return *result;
    }

    Clock GameClock;
    std::string Reactions;
    int FailedChanges = 0;
    std::string Logged;
    bool IsLogging = false;

private:
    template <class T>
    static Received<T> ReceiverFor(const OnResult<T>&) {
        return {};
    }

    Scheduler _scheduler{GameClock};
    std::string _failure;
};

}  // namespace tarnwick
