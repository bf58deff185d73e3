#pragma once

#include <map>

#include "engine/widgets/Pointer.h"

namespace tarnwick {
namespace input {
class Input;
}

namespace widgets {

/// Turns the mouse and the fingers into pointer events.
class PointerRouter {
public:
    explicit PointerRouter(UiSystem& ui) : _ui(ui) {}

    /// A mouse that is not available, being captured or absent, lets go of what it held without a click.
    void Route(const input::Input& input, bool isMouseAvailable);

private:
    struct Pointer {
        PointerEvent Last;
        std::vector<Handle<Node>> Hovered;
        Handle<Node> Pressed, Clicked, Dragged;
        bool IsDragging = false;
        /// Between the press and the release: a finger always, the mouse while its button is held.
        bool IsDown = false;
    };

    Pointer& Move(int id, Vector2 position);
    void Hover(Pointer& pointer);
    void Press(Pointer& pointer);
    void Drag(Pointer& pointer);
    /// A pointer that drags nothing and slides onto a node that takes sliding pointers is pressed there.
    void TakeOver(Pointer& pointer);
    void Release(Pointer& pointer);
    /// Ends all that it does, without a click.
    void Remove(int id);

    UiSystem& _ui;
    std::map<int, Pointer> _pointers;
};

}  // namespace widgets
}  // namespace tarnwick
