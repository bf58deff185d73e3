#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/World.h"

namespace tarnwick::input {

/// Keys by their place on the keyboard, so that WASD is where it should be on any layout. The numbers are those of
/// the USB keyboard usage page; a key without a name here still has its number.
enum class Key {
    // clang-format off
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Return, Escape, Backspace, Tab, Space,
    F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home = 74, PageUp, Delete, End, PageDown, Right, Left, Down, Up,
    KeypadEnter = 88,
    LeftControl = 224, LeftShift, LeftAlt, RightControl = 228, RightShift, RightAlt,
    // clang-format on
};

enum class MouseButton { Left, Right, Middle };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// Positions are window pixels from the bottom left.
struct Touch {
    int FingerId;
    Vector2 Position;
    /// Since the frame before.
    Vector2 Delta;
    TouchPhase Phase;
};

// What a device, or whatever stands in for one, reports.
struct KeyEvent {
    Key Code;
    bool IsDown;
    bool IsRepeat = false;
};
struct ButtonEvent {
    MouseButton Button;
    bool IsDown;
};
struct MouseMoveEvent {
    Vector2 Position;
    Vector2 Delta;
};
struct WheelEvent {
    float Notches;
};
struct TouchEvent {
    int FingerId;
    TouchPhase Phase;
    Vector2 Position;
};
struct TextEvent {
    std::string Text;
    /// An input method's unfinished text, which replaces the one before.
    bool IsComposition = false;
};
/// Releases whatever is held.
struct FocusLostEvent {};
using DeviceEvent =
    std::variant<KeyEvent, ButtonEvent, MouseMoveEvent, WheelEvent, TouchEvent, TextEvent, FocusLostEvent>;

/// The state of keyboard, mouse and fingers, constant throughout a frame.
///
/// No press is lost in a slow frame: a second change of one key, button or finger waits for the next frame, and so
/// does all that came after it. "Pressed" and "Released" hold for one frame, and inside a physics step for the
/// first step after the change.
class Input : public System {
public:
    explicit Input(World& world) : _clock(world.GetClock()) {}

    void Feed(DeviceEvent event);
    bool HasPendingEvents() const { return !_queue.empty(); }
    /// The phone behaviour: the left mouse button is one finger, and there is no mouse.
    void SetMouseActsAsFinger(bool actsAsFinger) { _mouseActsAsFinger = actsAsFinger; }
    bool HasMouse() const { return !_mouseActsAsFinger; }

    bool IsHeld(Key key) const { return State(key).IsHeld; }
    bool WasPressed(Key key) const { return Edges(State(key)).Pressed; }
    bool WasReleased(Key key) const { return Edges(State(key)).Released; }
    bool IsHeld(MouseButton button) const { return State(button).IsHeld; }
    bool WasPressed(MouseButton button) const { return Edges(State(button)).Pressed; }
    bool WasReleased(MouseButton button) const { return Edges(State(button)).Released; }

    Vector2 MousePosition() const { return _mousePosition; }
    /// Pixels since the frame before; it goes on while the cursor is captured.
    Vector2 MouseDelta() const { return _mouseDelta; }
    /// Notches this frame, positive away from the user.
    float Wheel() const { return _wheel; }
    /// A finger is listed from its Began to its Ended or Canceled, each for one frame.
    const std::vector<Touch>& Touches() const { return _touches; }

    /// This frame's typing, in order: finished text, and key presses with their repeats.
    const std::vector<std::variant<std::string, Key>>& Typing() const { return _typing; }
    const std::string& Composition() const { return _composition; }

    /// "Horizontal" and "Vertical": -1, 0 or 1, from WASD and the arrows. "Mouse X" and "Mouse Y": rates, so that
    /// axis x frame time is kMouseScale x pixels moved, in frames and in physics steps alike. "Mouse ScrollWheel":
    /// a tenth per notch. Throws for another name.
    float GetAxis(std::string_view name) const;
    static constexpr float kMouseScale = 0.1f / 60;

    /// "Jump" (Space), "Reload" (R), "Shoot Weapon" (left button), "Aim" (right button). Throws for another name.
    bool GetButton(std::string_view name) const { return State(name).IsHeld; }
    bool GetButtonDown(std::string_view name) const { return Edges(State(name)).Pressed; }
    bool GetButtonUp(std::string_view name) const { return Edges(State(name)).Released; }

    void OnBeginFrame() override;
    void OnPhysicsStep() override;

private:
    struct Edge {
        bool Pressed = false, Released = false;
    };
    struct Switch {
        bool IsHeld = false;
        Edge InFrame, InStep;
        /// False when it has changed in this frame already.
        bool Set(bool isDown);
    };

    const Switch& State(Key key) const { return _keys[static_cast<size_t>(key) % _keys.size()]; }
    const Switch& State(MouseButton button) const { return _buttons[static_cast<size_t>(button)]; }
    const Switch& State(std::string_view name) const;
    const Edge& Edges(const Switch& state) const { return _clock.IsInPhysicsStep() ? state.InStep : state.InFrame; }

    // Each returns false when the event must wait for the next frame.
    bool Apply(const KeyEvent& event);
    bool Apply(const ButtonEvent& event);
    bool Apply(const MouseMoveEvent& event);
    bool Apply(const WheelEvent& event);
    bool Apply(const TouchEvent& event);
    bool Apply(const TextEvent& event);
    bool Apply(const FocusLostEvent& event);

    const Clock& _clock;
    std::deque<DeviceEvent> _queue;
    bool _mouseActsAsFinger = false;
    std::array<Switch, 256> _keys;
    std::array<Switch, 3> _buttons;
    Vector2 _mousePosition{-1, -1};
    Vector2 _mouseDelta;
    Vector2 _mouseDeltaInStep;
    float _wheel = 0;
    std::vector<Touch> _touches;
    std::vector<std::variant<std::string, Key>> _typing;
    std::string _composition;
};

}  // namespace tarnwick::input
