#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Error.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace tarnwick::drive {

using Json = nlohmann::json;

/// The rest of a command's line. Each reader throws when what it wants is not there.
class Arguments {
public:
    explicit Arguments(std::string_view text) : _text(text) {}

    std::string Word();
    float Number();
    Vector3 Point() { return Vector3{Number(), Number(), Number()}; }
    /// Takes the last word, for commands whose first argument may contain blanks.
    std::string LastWord();
    /// Takes the last word if it is a number and not the only word.
    std::optional<float> LastNumber();
    std::string Rest();

private:
    std::string_view _text;
};

/// Runs text commands on a world (docs/testing.md). Input goes through the same path as a real device's.
class Driver : public Tracked {
public:
    /// `runFrame` runs one frame: by the wall clock in tarnwick-drive, by hand in a test.
    Driver(World& world, std::function<void()> runFrame);

    /// Returns what the command answers beside "ok". Throws when it fails.
    Json Run(std::string_view line);

    World& GetWorld() const { return _world; }
    void RunFrame() const { _runFrame(); }
    /// Runs frames until the condition holds, for at most that much game time.
    bool RunUntil(const std::function<bool()>& condition, double seconds) const;
    /// For a condition that waits on another process, such as the host's reply: at most that much game time, or
    /// as many real seconds when those are longer, since a busy machine slows the other process and not the clock.
    /// Each frame that the condition fails gives the other process a moment.
    bool RunUntilAnswered(const std::function<bool()>& condition, double seconds) const;
    /// The same, and throws `failure` when the time runs out.
    void AwaitAnswer(const std::function<bool()>& condition, double seconds, std::string_view failure) const;
    /// Feeds an event and runs the frames that deliver it.
    void Send(input::DeviceEvent event) const;
    /// Presses and releases the left button, or the finger that stands in for it, at the point. Throws while the
    /// cursor is captured.
    void TapAt(Vector2 point) const;
    /// Active nodes whose path ends in these names, in tree order.
    std::vector<Node*> FindActive(std::string_view pathEnd) const;
    const std::vector<std::string>& Errors() const { return _errors; }

    using Command = Json (*)(Driver&, Arguments&);
    static bool AddCommand(std::string name, Command command);
    /// Adds members to the answer of "state".
    using StateReporter = void (*)(Driver&, Json& state);
    static bool AddState(StateReporter reporter);

private:
    World& _world;
    std::function<void()> _runFrame;
    std::vector<std::string> _errors;
};

/// `DRIVER_COMMAND(wait) { ...; return {}; }` with `driver` and `arguments` in scope.
#define DRIVER_COMMAND(name)                                                                      \
    static Json Command_##name(Driver&, Arguments&);                                              \
    [[maybe_unused]] static const bool kAdded_##name = Driver::AddCommand(#name, Command_##name); \
    static Json Command_##name([[maybe_unused]] Driver& driver, [[maybe_unused]] Arguments& arguments)

/// `DRIVER_STATE(Battle) { state["master"] = ...; }` with `driver` and `state` in scope.
#define DRIVER_STATE(name)                                                                  \
    static void State_##name(Driver&, Json&);                                               \
    [[maybe_unused]] static const bool kAddedState_##name = Driver::AddState(State_##name); \
    static void State_##name([[maybe_unused]] Driver& driver, Json& state)

}  // namespace tarnwick::drive
