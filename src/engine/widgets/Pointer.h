#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/widgets/Rect.h"

namespace tarnwick::widgets {

/// The mouse's left button or one finger. Positions are window pixels from the bottom left.
struct PointerEvent {
    static constexpr int kMouse = -1;

    /// A finger's id, or kMouse.
    int PointerId = kMouse;
    Vector2 Position;
    /// Since the event before.
    Vector2 Delta;
    Vector2 PressPosition;
    /// Every node that catches pointers at Position, front first.
    std::vector<Handle<Node>> Hits;
};

// A component takes pointer events by implementing these. An event goes to the front node under the pointer, or else
// to its nearest ancestor with an enabled handler of that kind, and there to every such handler.

struct IPressHandler {
    virtual void OnPointerDown(const PointerEvent& event) = 0;
    /// Wherever the pointer is by then; also when a drag of another node takes the pointer away.
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}

protected:
    ~IPressHandler() = default;
};

struct IClickHandler {
    /// Pressed and released over this node.
    virtual void OnPointerClick(const PointerEvent& event) = 0;

protected:
    ~IClickHandler() = default;
};

/// These go to the front node and to all of its ancestors.
struct IHoverHandler {
    virtual void OnPointerEnter(const PointerEvent& /*event*/) {}
    virtual void OnPointerExit(const PointerEvent& /*event*/) {}

protected:
    ~IHoverHandler() = default;
};

struct IDragHandler {
    /// True when the slightest move is a drag; otherwise a press may wobble a little and still click.
    virtual bool DragsAtOnce() const { return false; }
    /// False refuses this drag, and what was pressed keeps the pointer.
    virtual bool OnBeginDrag(const PointerEvent& /*event*/) { return true; }
    /// True when a pointer that went down elsewhere, on something that does not drag, is taken over here once it
    /// slides onto this node: it is pressed and dragged here from then on.
    virtual bool TakesSlidingPointers() const { return false; }
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}

protected:
    ~IDragHandler() = default;
};

struct IWheelHandler {
    /// Positive away from the user.
    virtual void OnWheel(float notches) = 0;

protected:
    ~IWheelHandler() = default;
};

/// Turns the pointer events of its node, and of what lies below it, into events to listen to.
class EventTrigger : public Widget,
                     public IPressHandler,
                     public IClickHandler,
                     public IHoverHandler,
                     public IDragHandler {
public:
    Event<const PointerEvent&> Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag;

    void OnPointerDown(const PointerEvent& event) override { Down(event); }
    void OnPointerUp(const PointerEvent& event) override { Up(event); }
    void OnPointerClick(const PointerEvent& event) override { Click(event); }
    void OnPointerEnter(const PointerEvent& event) override { Enter(event); }
    void OnPointerExit(const PointerEvent& event) override { Exit(event); }
    bool OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override { Drag(event); }
    void OnEndDrag(const PointerEvent& event) override { EndDrag(event); }

protected:
    bool CatchesPointer() const override { return true; }
};

}  // namespace tarnwick::widgets
