/*
 * Turns queued device events into a state that holds still for a frame. Feed only queues;
 * OnBeginFrame clears the last frame's changes and applies events in order until one refuses,
 * which then waits at the front with all behind it. Each Switch records its changes twice, for the
 * frame and for the physics step, and the clock decides which record a query reads.
 */
#include "engine/input/Input.h"

#include "engine/base/Error.h"

namespace tarnwick::input {
namespace {

/// Apart from the numbers of real fingers.
constexpr int kMouseFinger = 100;

bool IsOver(const Touch& touch) {
    return touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
}

}  // namespace

void Input::Feed(DeviceEvent event) {
    _queue.push_back(std::move(event));
}

void Input::OnBeginFrame() {
    // InStep is left alone, so a press in a frame without a physics step still reaches the next
    // step.
    for (Switch& key : _keys) key.InFrame = {};
    for (Switch& button : _buttons) button.InFrame = {};
    _mouseDelta = {};
    _wheel = 0;
    _typing.clear();
    std::erase_if(_touches, IsOver);
    // A finger that reports nothing more this frame reads as Stationary with no Delta.
    for (Touch& touch : _touches) touch = {touch.FingerId, touch.Position, {}, TouchPhase::Stationary};

    while (!_queue.empty() && std::visit([this](const auto& event) { return Apply(event); }, _queue.front())) {
        _queue.pop_front();
    }
}

void Input::OnPhysicsStep() {
    for (Switch& key : _keys) key.InStep = {};
    for (Switch& button : _buttons) button.InStep = {};
    _mouseDeltaInStep = {};
}

bool Input::Switch::Set(bool isDown) {
    // A repeated state is accepted without an edge, so it never holds up the queue.
    if (isDown == IsHeld) return true;
    // With press and release in one frame, the release waits, and the press is seen for a whole
    // frame.
    if (InFrame.Pressed || InFrame.Released) return false;
    IsHeld = isDown;
    for (Edge* edge : {&InFrame, &InStep}) (isDown ? edge->Pressed : edge->Released) = true;
    return true;
}

bool Input::Apply(const KeyEvent& event) {
    const auto index = static_cast<size_t>(event.Code);
    if (index >= _keys.size()) return true;
    // Repeats skip the switch and count only as typing. A press that must wait returns before it
    // is typed, so it is typed once.
    if (!event.IsRepeat && !_keys[index].Set(event.IsDown)) return false;
    if (event.IsDown) _typing.emplace_back(event.Code);
    return true;
}

bool Input::Apply(const ButtonEvent& event) {
    if (!_mouseActsAsFinger) return _buttons[static_cast<size_t>(event.Button)].Set(event.IsDown);
    if (event.Button != MouseButton::Left) return true;
    // A button event carries no position, so the finger lands where the last move left the mouse.
    return Apply(TouchEvent{kMouseFinger, event.IsDown ? TouchPhase::Began : TouchPhase::Ended, _mousePosition});
}

bool Input::Apply(const MouseMoveEvent& event) {
    if (_mouseActsAsFinger) {
        if (!Apply(TouchEvent{kMouseFinger, TouchPhase::Moved, event.Position})) return false;
    } else {
        // A click happens where the cursor was then.
        const auto hasChanged = [](const Switch& button) { return button.InFrame.Pressed || button.InFrame.Released; };
        // A move that keeps the position still passes, so its Delta counts even after a click in
        // the same frame.
        if (event.Position != _mousePosition && std::ranges::any_of(_buttons, hasChanged)) return false;
        _mouseDelta += event.Delta;
        _mouseDeltaInStep += event.Delta;
    }
    _mousePosition = event.Position;
    return true;
}

bool Input::Apply(const WheelEvent& event) {
    _wheel += event.Notches;
    return true;
}

bool Input::Apply(const TouchEvent& event) {
    const auto touch = std::ranges::find(_touches, event.FingerId, &Touch::FingerId);
    if (touch == _touches.end()) {
        // Moves and ends of a finger that is not listed are dropped.
        if (event.Phase == TouchPhase::Began) _touches.push_back({event.FingerId, event.Position, {}, event.Phase});
        return true;
    }
    // Began must show for a frame before anything changes it, and a finished finger must leave the
    // list before its number can begin again.
    if (touch->Phase == TouchPhase::Began || IsOver(*touch)) return false;
    // Several moves in one frame add up.
    touch->Delta += event.Position - touch->Position;
    touch->Position = event.Position;
    touch->Phase = event.Phase == TouchPhase::Began ? TouchPhase::Moved : event.Phase;
    return true;
}

bool Input::Apply(const TextEvent& event) {
    // Finished text also clears the composition it replaces.
    _composition = event.IsComposition ? event.Text : "";
    if (!event.IsComposition) _typing.emplace_back(event.Text);
    return true;
}

bool Input::Apply(const FocusLostEvent&) {
    bool isReleased = true;
    // `&=` does not cut short, so every switch is tried. Those that changed this frame refuse, and
    // the event comes back next frame, when the ones already released pass as unchanged.
    for (Switch& key : _keys) isReleased &= key.Set(false);
    for (Switch& button : _buttons) isReleased &= button.Set(false);
    for (const Touch& touch : _touches) {
        // Canceled never adds a touch, so the list being looped over does not grow.
        if (!IsOver(touch)) isReleased &= Apply(TouchEvent{touch.FingerId, TouchPhase::Canceled, touch.Position});
    }
    return isReleased;
}

float Input::GetAxis(std::string_view name) const {
    const auto either = [this](Key one, Key other) { return IsHeld(one) || IsHeld(other) ? 1.0f : 0.0f; };
    if (name == "Horizontal") return either(Key::D, Key::Right) - either(Key::A, Key::Left);
    if (name == "Vertical") return either(Key::W, Key::Up) - either(Key::S, Key::Down);
    if (name == "Mouse ScrollWheel") return _wheel / 10;
    if (name != "Mouse X" && name != "Mouse Y") throw Error("There is no input axis \"{}\"", name);

    const Vector2 moved = _clock.IsInPhysicsStep() ? _mouseDeltaInStep : _mouseDelta;
    const float seconds = _clock.DeltaTime();
    // Dividing by the time makes it a rate: 12 pixels are 0.02, which over 0.02 seconds gives 1. A
    // frame time of 0 gives 0 instead of a division by zero.
    return seconds > 0 ? (name == "Mouse X" ? moved.x : moved.y) * kMouseScale / seconds : 0;
}

const Input::Switch& Input::State(std::string_view name) const {
    if (name == "Jump") return State(Key::Space);
    if (name == "Reload") return State(Key::R);
    if (name == "Shoot Weapon") return State(MouseButton::Left);
    if (name == "Aim") return State(MouseButton::Right);
    throw Error("There is no input button \"{}\"", name);
}

}  // namespace tarnwick::input
