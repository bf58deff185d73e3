/*
 * Turns lines of text into calls on a running world. Run takes the first word as the name of a
 * command and hands the rest of the line to the function registered under it. Commands and state
 * reporters register while static objects are initialised, through the macros of the header.
 * Commands that wait or send input do so by running frames, and a command fails by throwing,
 * whereas failures that are logged gather in a list that "state" reports.
 */
#include "drive/Driver.h"

#include <chrono>
#include <map>
#include <thread>

#include "engine/base/Text.h"
#include "engine/input/Device.h"

namespace tarnwick::drive {
namespace {

// Made at the first call, so a command registered from another file's static initialiser finds the
// map ready, whichever file comes first.
std::map<std::string, Driver::Command>& Commands() {
    static std::map<std::string, Driver::Command> commands;
    return commands;
}

// Reporters from different files are added in no fixed order, so none should rely on what another
// has put in the state.
std::vector<Driver::StateReporter>& Reporters() {
    static std::vector<Driver::StateReporter> reporters;
    return reporters;
}

}  // namespace

std::string Arguments::Word() {
    _text = Trim(_text);
    // With no blank left, find gives npos and the word is the whole rest. From "tap 10 20" it
    // takes "tap" and leaves " 10 20", whose blank the next call trims.
    const std::string word(_text.substr(0, _text.find(' ')));
    if (word.empty()) throw Error("An argument is missing");
    _text.remove_prefix(word.size());
    return word;
}

float Arguments::Number() {
    const std::string word = Word();
    if (const auto number = ParseFloat(word)) return *number;
    throw Error("\"{}\" is not a number", word);
}

std::string Arguments::LastWord() {
    _text = Trim(_text);
    const std::string word(_text.substr(_text.rfind(' ') + 1));
    _text.remove_suffix(word.size());
    return word;
}

std::optional<float> Arguments::LastNumber() {
    // Works on a copy, so the text stays whole unless a number is taken. "Big Door 2.5" gives 2.5
    // and leaves the name, while "2.5" alone gives nothing and stays for the next reader.
    Arguments shortened = *this;
    const auto number = ParseFloat(shortened.LastWord());
    if (!number || shortened._text.empty()) return std::nullopt;
    *this = shortened;
    return number;
}

std::string Arguments::Rest() {
    return std::string(Trim(std::exchange(_text, {})));
}

Driver::Driver(World& world, std::function<void()> runFrame) : _world(world), _runFrame(std::move(runFrame)) {
    Log::Listen(*this, [this](const LogEntry& entry) {
        if (entry.IsFailure()) _errors.push_back(entry.Text);
    });
}

Json Driver::Run(std::string_view line) {
    Arguments arguments(line);
    const std::string name = arguments.Word();
    const auto command = Commands().find(name);
    if (command == Commands().end()) throw Error("There is no command \"{}\"", name);
    return command->second(*this, arguments);
}

bool Driver::RunUntil(const std::function<bool()>& condition, double seconds) const {
    const double deadline = _world.GetClock().Time() + seconds;
    // The condition comes before the deadline: if it already holds no frame runs, and one that
    // comes true in the last frame still counts.
    while (!condition()) {
        if (_world.GetClock().Time() >= deadline) return false;
        RunFrame();
    }
    return true;
}

bool Driver::RunUntilAnswered(const std::function<bool()>& condition, double seconds) const {
    const auto started = std::chrono::steady_clock::now();
    const auto realSeconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    const auto answered = [&condition] {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        return false;
    };
    if (RunUntil(answered, seconds)) return true;
    // Frames may run faster than real time. If 5 seconds of game time pass in half a real second,
    // this goes on in slices of a sixth of a second of game time until 5 real seconds are over.
    while (realSeconds() < seconds) {
        if (RunUntil(answered, 10.0 / 60)) return true;
    }
    // The answer may have come during the last sleep, after the condition was last tested.
    return condition();
}

void Driver::AwaitAnswer(const std::function<bool()>& condition, double seconds, std::string_view failure) const {
    if (!RunUntilAnswered(condition, seconds)) throw Error("{}", failure);
}

void Driver::Send(input::DeviceEvent event) const {
    auto& input = _world.Get<input::Input>();
    // Frames run until no event is pending, so the caller can look at the effect at once.
    input.Feed(std::move(event));
    while (input.HasPendingEvents()) RunFrame();
}

void Driver::TapAt(Vector2 point) const {
    if (_world.Get<input::Device>().IsCursorCaptured)
        throw Error("The cursor is captured, so the UI ignores the mouse");
    // Read before the move is sent, since the event carries the distance too: from (100, 50) to
    // (120, 40) it is (20, -10).
    const Vector2 from = _world.Get<input::Input>().MousePosition();
    Send(input::MouseMoveEvent{point, point - from});
    Send(input::ButtonEvent{input::MouseButton::Left, true});
    Send(input::ButtonEvent{input::MouseButton::Left, false});
}

std::vector<Node*> Driver::FindActive(std::string_view pathEnd) const {
    // The slash in front makes whole names match: "Menu/Play" finds "Main/Menu/Play" but not
    // "MainMenu/Play".
    const std::string ending = fmt::format("/{}", pathEnd);
    const std::string_view name = pathEnd.substr(pathEnd.rfind('/') + 1);
    std::vector<Node*> found;
    _world.Root().Walk(Include::Active, [&](Node& node) {
        // Comparing the last name first spares most nodes the building of their path.
        if (node.Name == name && ('/' + node.Path()).ends_with(ending)) found.push_back(&node);
    });
    return found;
}

bool Driver::AddCommand(std::string name, Command command) {
    // emplace keeps an existing entry, so a second command of the same name is not added and the
    // answer is false.
    return Commands().emplace(std::move(name), command).second;
}

bool Driver::AddState(StateReporter reporter) {
    Reporters().push_back(reporter);
    return true;
}

DRIVER_COMMAND(state) {
    Json state = {{"errors", driver.Errors()}, {"scene", driver.GetWorld().SceneName()}};
    for (const Driver::StateReporter report : Reporters()) report(driver, state);
    return state;
}

}  // namespace tarnwick::drive
