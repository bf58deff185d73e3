/*
 * Follows each finger and the mouse from one call of Route to the next and sends the matching
 * events to handlers in the node tree. Move comes first for a pointer, refreshing its position,
 * hits and hover, and Press, Drag and Release then act on that state. A press fixes which nodes
 * may be pressed, clicked and dragged; a drag that begins can take the press and the click away
 * from other nodes. Handlers may change the tree while they run, so nodes are kept as handles and
 * state is usually cleared before the call that reports it.
 */
#include "engine/widgets/PointerRouter.h"

#include "engine/input/Input.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/UiSystem.h"

namespace tarnwick::widgets {
namespace {

/// How far a press may wobble before it is a drag, in canvas units.
constexpr float kDragThreshold = 10;

// Collects handles before anything is called, so a handler that adds or removes components does
// not disturb a walk over the node's list. A null node has no handlers, which lets callers send to
// a receiver that was not found.
template <class Handler>
std::vector<Handle<Component>> HandlersOn(const Handle<Node>& node) {
    std::vector<Handle<Component>> handlers;
    if (!node) return handlers;
    for (const auto& component : node->Components()) {
        if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component.get()))
            handlers.emplace_back(*component);
    }
    return handlers;
}

/// The front node that was hit, or its nearest ancestor, with such a handler.
template <class Handler>
Handle<Node> Receiver(const PointerEvent& event) {
    Handle<Node> node = event.Hits.empty() ? nullptr : event.Hits.front();
    while (node && HandlersOn<Handler>(node).empty()) node = node->Parent();
    return node;
}

template <class Handler, class Call>
void Send(const Handle<Node>& node, Call&& call) {
    for (const Handle<Component>& component : HandlersOn<Handler>(node)) {
        // Tested again here because an earlier handler in the list may have destroyed this
        // component.
        if (component) RunGuarded([&] { call(dynamic_cast<Handler&>(*component)); });
    }
}

template <class Handler>
void Send(const Handle<Node>& node, void (Handler::*hook)(const PointerEvent&), const PointerEvent& event) {
    Send<Handler>(node, [&](Handler& handler) { (handler.*hook)(event); });
}

bool IsFarEnoughToDrag(const Handle<Node>& node, const PointerEvent& event) {
    bool dragsAtOnce = false;
    Send<IDragHandler>(node, [&](IDragHandler& handler) { dragsAtOnce |= handler.DragsAtOnce(); });
    const Handle<Canvas> canvas = node->GetComponentInParent<Canvas>();
    // Positions are window pixels while the threshold is in canvas units: at a scale factor of 2
    // the pointer must move 20 pixels.
    const float threshold = kDragThreshold * (canvas ? canvas->ScaleFactor() : 1);
    return dragsAtOnce || glm::distance(event.Position, event.PressPosition) >= threshold;
}

}  // namespace

TARNWICK_COMPONENT(EventTrigger);

bool EventTrigger::OnBeginDrag(const PointerEvent& event) {
    BeginDrag(event);
    // Listeners cannot refuse. When a drag starts on a child without a drag handler of its own,
    // the trigger above it takes the pointer and the child's press ends.
    return true;
}

void PointerRouter::Route(const input::Input& input, bool isMouseAvailable) {
    using input::TouchPhase;
    for (const input::Touch& touch : input.Touches()) {
        Pointer& finger = Move(touch.FingerId, touch.Position);
        touch.Phase == TouchPhase::Began ? Press(finger) : Drag(finger);
        // The final movement has already gone through Drag, so a drag sees its last position
        // before it ends. A canceled touch skips this step and goes straight to Remove, which
        // cannot click.
        if (touch.Phase == TouchPhase::Ended) Release(finger);
        if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) Remove(touch.FingerId);
    }

    if (!isMouseAvailable) return Remove(PointerEvent::kMouse);
    Pointer& mouse = Move(PointerEvent::kMouse, input.MousePosition());
    input.WasPressed(input::MouseButton::Left) ? Press(mouse) : Drag(mouse);
    // Tested separately from the press, so a button that goes down and up between two calls still
    // gives a full click.
    if (input.WasReleased(input::MouseButton::Left)) Release(mouse);
    if (input.Wheel() != 0) {
        Send<IWheelHandler>(Receiver<IWheelHandler>(mouse.Last),
                            [&](IWheelHandler& handler) { handler.OnWheel(input.Wheel()); });
    }
}

PointerRouter::Pointer& PointerRouter::Move(int id, Vector2 position) {
    const auto [entry, isNew] = _pointers.try_emplace(id);
    Pointer& pointer = entry->second;
    pointer.Last.PointerId = id;
    // A new pointer has no earlier position to measure from.
    pointer.Last.Delta = isNew ? Vector2(0) : position - pointer.Last.Position;
    pointer.Last.Position = position;
    // Looked up on each call, even for a pointer at rest, because nodes can move or vanish beneath
    // it.
    pointer.Last.Hits = _ui.Raycast(position);
    Hover(pointer);
    return pointer;
}

void PointerRouter::Hover(Pointer& pointer) {
    std::vector<Handle<Node>> hovered;
    if (!pointer.Last.Hits.empty()) {
        for (Handle<Node> node = pointer.Last.Hits.front(); node; node = node->Parent()) hovered.push_back(node);
    }
    // The new list is stored before any handler runs, and the loops walk local copies. Nodes in
    // both lists hear nothing, so moving between two children of one panel does not exit and
    // re-enter the panel.
    const std::vector<Handle<Node>> before = std::exchange(pointer.Hovered, hovered);
    for (const Handle<Node>& node : before) {
        if (std::ranges::count(hovered, node) == 0) Send(node, &IHoverHandler::OnPointerExit, pointer.Last);
    }
    for (const Handle<Node>& node : hovered) {
        if (std::ranges::count(before, node) == 0) Send(node, &IHoverHandler::OnPointerEnter, pointer.Last);
    }
}

void PointerRouter::Press(Pointer& pointer) {
    PointerEvent& event = pointer.Last;
    event.PressPosition = event.Position;
    event.Delta = {};
    // The three receivers are found separately and may differ: on a button inside a draggable
    // list, the button is pressed and clicked while the list is dragged.
    pointer.Pressed = Receiver<IPressHandler>(event);
    pointer.Clicked = Receiver<IClickHandler>(event);
    pointer.Dragged = Receiver<IDragHandler>(event);
    pointer.IsDragging = false;
    pointer.IsDown = true;

    const Handle<Selectable> control = pointer.Pressed ? pointer.Pressed->GetComponent<Selectable>() : nullptr;
    // Pressing anything other than an interactable control passes null, so the former selection is
    // not kept. This comes before the press handlers run.
    _ui.Select(control && control->IsInteractable() ? control : nullptr);
    Send(pointer.Pressed, &IPressHandler::OnPointerDown, event);
}

void PointerRouter::Drag(Pointer& pointer) {
    const PointerEvent& event = pointer.Last;
    if (event.Delta == Vector2(0)) return;
    if (!pointer.Dragged) TakeOver(pointer);
    if (!pointer.Dragged) return;
    if (!pointer.IsDragging) {
        if (!IsFarEnoughToDrag(pointer.Dragged, event)) return;
        Send<IDragHandler>(pointer.Dragged,
                           [&](IDragHandler& handler) { pointer.IsDragging |= handler.OnBeginDrag(event); });
        // When every handler refuses, Pressed and Clicked stay as they were, so the release can
        // still click.
        if (!pointer.IsDragging) {
            pointer.Dragged = nullptr;
            return;
        }
        // A node that is both dragged and clicked keeps its click; any other node loses it now.
        if (pointer.Clicked != pointer.Dragged) pointer.Clicked = nullptr;
        if (pointer.Pressed != pointer.Dragged) {
            // Pressed is emptied here so that Release does not send a second OnPointerUp.
            Send(std::exchange(pointer.Pressed, nullptr), &IPressHandler::OnPointerUp, event);
        }
    }
    Send(pointer.Dragged, &IDragHandler::OnDrag, event);
}

void PointerRouter::TakeOver(Pointer& pointer) {
    // The mouse also comes through Drag while no button is held, and must not press what it merely
    // passes over.
    if (!pointer.IsDown) return;
    const PointerEvent& event = pointer.Last;
    const Handle<Node> target = Receiver<IDragHandler>(event);
    bool takes = false;
    Send<IDragHandler>(target, [&](IDragHandler& handler) { takes |= handler.TakesSlidingPointers(); });
    if (!takes) return;
    Send(std::exchange(pointer.Pressed, nullptr), &IPressHandler::OnPointerUp, event);
    pointer.Clicked = nullptr;
    // PressPosition stays where the pointer first went down. Drag goes on with this target in the
    // same call, and a slide already longer than the threshold begins the drag at once.
    pointer.Dragged = target;
    pointer.IsDragging = false;
    if (!HandlersOn<IPressHandler>(target).empty()) {
        pointer.Pressed = target;
        Send(target, &IPressHandler::OnPointerDown, event);
    }
}

void PointerRouter::Release(Pointer& pointer) {
    pointer.IsDown = false;
    const PointerEvent& event = pointer.Last;
    // All three nodes are taken out of the pointer before the first handler runs. The order of
    // events is up, click, then end of drag.
    const Handle<Node> clicked = std::exchange(pointer.Clicked, nullptr);
    const Handle<Node> dragged = std::exchange(pointer.Dragged, nullptr);
    Send(std::exchange(pointer.Pressed, nullptr), &IPressHandler::OnPointerUp, event);
    // The receiver is looked up again at the release position, so sliding off the node cancels the
    // click, and sliding back restores it if no drag took it away.
    if (clicked == Receiver<IClickHandler>(event)) Send(clicked, &IClickHandler::OnPointerClick, event);
    if (std::exchange(pointer.IsDragging, false)) Send(dragged, &IDragHandler::OnEndDrag, event);
}

void PointerRouter::Remove(int id) {
    const auto entry = _pointers.find(id);
    if (entry == _pointers.end()) return;
    Pointer& pointer = entry->second;
    // Without hits, Release finds no node to click and Hover leaves every node it was over. The
    // entry is erased last because both work on it.
    pointer.Last.Hits.clear();
    Release(pointer);
    Hover(pointer);
    _pointers.erase(entry);
}

}  // namespace tarnwick::widgets
