/*
 * Commands that imitate a player's input or let time pass. The input ones turn the words of the
 * line into events and hand them to the driver, while `wait` and `until` run the driver itself and
 * `quit` raises a flag on the input device. Where free text comes before a number or a word, the
 * trailing part is read first, so that Rest yields the text alone.
 */
#include "drive/Driver.h"
#include "engine/app/Window.h"
#include "engine/base/Text.h"
#include "engine/input/Device.h"

namespace tarnwick::drive {
namespace {

bool IsDown(const std::string& word) {
    if (word != "down" && word != "up") throw Error("Expected down or up, not \"{}\"", word);
    return word == "down";
}

}  // namespace

DRIVER_COMMAND(wait) {
    // A condition that is never true makes the run last the full number of seconds.
    driver.RunUntil([] { return false; }, arguments.Number());
    return {};
}

DRIVER_COMMAND(until) {
    constexpr float kPatience = 20;
    const float seconds = arguments.LastNumber().value_or(kPatience);
    const std::string path = arguments.Rest();
    if (!driver.RunUntil([&] { return !driver.FindActive(path).empty(); }, seconds)) {
        throw Error("\"{}\" did not appear within {} s", path, seconds);
    }
    return {};
}

DRIVER_COMMAND(type) {
    driver.Send(input::TextEvent{arguments.Rest()});
    return {};
}

/// type_json "TEXT": types the text of a JSON string, for spaces around it and characters that a line cannot carry.
DRIVER_COMMAND(type_json) {
    // With exceptions turned off, malformed JSON yields a discarded value, which is not a string,
    // so it meets the same error as a number or an array.
    const Json text = Json::parse(arguments.Rest(), nullptr, false);
    if (!text.is_string()) throw Error("Expected a JSON string");
    driver.Send(input::TextEvent{text.get<std::string>()});
    return {};
}

DRIVER_COMMAND(key) {
    const bool isDown = IsDown(arguments.LastWord());
    const std::string name = arguments.Rest();
    const auto key = Window::KeyNamed(name);
    if (!key) throw Error("There is no key \"{}\"", name);
    driver.Send(input::KeyEvent{*key, isDown});
    return {};
}

DRIVER_COMMAND(button) {
    using enum input::MouseButton;
    const float number = arguments.Number();
    if (number != 1 && number != 2 && number != 3) throw Error("The buttons are 1 (left), 2 (middle) and 3 (right)");
    driver.Send(input::ButtonEvent{number == 1 ? Left : number == 2 ? Middle : Right, IsDown(arguments.Word())});
    return {};
}

/// As a mouse reports it: y grows downwards.
DRIVER_COMMAND(mouse) {
    // Braces evaluate left to right, so the first number is x: `mouse 10 4` gives the delta (10,
    // -4).
    const Vector2 delta{arguments.Number(), -arguments.Number()};
    World& world = driver.GetWorld();
    const Vector2 position = world.Get<input::Input>().MousePosition();
    driver.Send(
        input::MouseMoveEvent{world.Get<input::Device>().IsCursorCaptured ? position : position + delta, delta});
    return {};
}

DRIVER_COMMAND(wheel) {
    driver.Send(input::WheelEvent{arguments.Number()});
    return {};
}

DRIVER_COMMAND(touch) {
    using enum input::TouchPhase;
    const int finger = Round(arguments.Number());
    const std::string action = arguments.Word();
    // IsDown is asked only when the word is not "move", and it throws on anything but down or up.
    const auto phase = action == "move" ? Moved : IsDown(action) ? Began : Ended;
    driver.Send(input::TouchEvent{finger, phase, Vector2{arguments.Number(), arguments.Number()}});
    return {};
}

DRIVER_COMMAND(quit) {
    driver.GetWorld().Get<input::Device>().IsQuitting = true;
    return {};
}

}  // namespace tarnwick::drive
