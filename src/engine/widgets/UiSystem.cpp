/*
 * Settles layouts, routes pointer input and repaints the UI. At the start of a frame layouts run
 * before the pointers are routed, so that hits are tested against settled rectangles; they run
 * again before drawing. Layers are sorted front first for hits and walked in reverse for painting.
 * Painting notes the placement version of each node it draws, and later frames compare these
 * versions to find out whether something has moved.
 */
#include "engine/widgets/UiSystem.h"

#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Stage.h"
#include "engine/widgets/Brush.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"

namespace tarnwick::widgets {
namespace {

/// Layouts settle in a round or two for each level of nesting; ones that fight go on in the next frame.
constexpr int kMostLayoutRounds = 32;

template <class Visit>
void ForEachInLayer(const Rect& parent, Visit&& visit) {
    for (Rect* child : parent.ChildRects()) {
        // A child that begins a layer has its own entry in Raycasters; visiting it here as well
        // would paint and hit it twice.
        if (child->GetNode().IsActive() && !child->BeginsLayer()) visit(*child);
    }
}

}  // namespace

UiSystem::UiSystem(World& world) : _world(world), _pointers(*this) {
    // Systems run in the order of their creation, and this one reads the frame's input.
    world.Get<input::Input>();
}

void UiSystem::OnBeginFrame() {
    const auto& input = _world.Get<input::Input>();
    // A control that was disabled or stopped being interactable loses the selection before this
    // frame's events go out.
    if (_selected && !(_selected->IsActiveAndEnabled() && _selected->IsInteractable())) Select(nullptr);
    UpdateLayout();
    _pointers.Route(input, input.HasMouse() && !_world.Get<input::Device>().IsCursorCaptured);
}

void UiSystem::OnLayout() {
    UpdateLayout();
    auto& stage = _world.Get<render::Stage>();
    // When nothing is stale the overlay keeps its last contents, so leaving early still shows the
    // picture.
    if (!stage.IsPainted || !IsPictureStale()) return;
    stage.Overlay.Clear();
    Paint(stage.Overlay);
    _isRepaintDue = false;
}

void UiSystem::UpdateLayout() {
    for (Canvas* canvas : _canvases) canvas->FitToScreen();
    for (int round = 0; round < kMostLayoutRounds && !_layoutQueue.empty(); ++round) {
        // Parents are enabled first, so going backwards settles the sizes that they depend on before them.
        const std::vector<Handle<Widget>> due = std::exchange(_layoutQueue, {});
        // The queue was taken whole, so whatever an Arrange requests lands in the next round and
        // does not disturb this loop.
        for (auto widget = due.rbegin(); widget != due.rend(); ++widget) {
            // The widget may have been destroyed while it waited.
            if (!*widget) continue;
            (*widget)->_isLayoutRequested = false;
            // The flag is already cleared here, so Arrange can request another round for its own
            // widget. A disabled widget loses its request, but can ask again once it is enabled.
            if ((*widget)->IsActiveAndEnabled()) (*widget)->Arrange();
        }
    }
}

void UiSystem::Select(const Handle<Selectable>& control) {
    if (control == _selected) return;
    // _selected holds the new control before the old one is told. If that handler selects
    // something else, the test below fails and this control is not told that it is selected.
    if (const Handle<Selectable> previous = std::exchange(_selected, control)) previous->OnSelectionChanged(false);
    if (control && control == _selected) control->OnSelectionChanged(true);
}

std::vector<Handle<Canvas>> UiSystem::Raycasters() const {
    std::vector<Handle<Canvas>> layers;
    for (auto canvas = _canvases.rbegin(); canvas != _canvases.rend(); ++canvas) {
        if ((*canvas)->IsLayer()) layers.emplace_back(*canvas);
    }
    // The sort is stable and starts from the reverse order of enabling, so of two canvases with
    // equal SortOrder the one enabled later is in front.
    std::ranges::stable_sort(layers, std::greater(), [](const Handle<Canvas>& layer) { return layer->SortOrder(); });
    return layers;
}

std::vector<Handle<Node>> UiSystem::Raycast(Vector2 screenPoint) const {
    std::vector<Handle<Node>> hits;
    for (const Handle<Canvas>& layer : Raycasters())
        std::ranges::move(layer->Raycast(screenPoint), back_inserter(hits));
    return hits;
}

void UiSystem::CollectHits(Rect& rect, Vector2 screenPoint, std::vector<Handle<Node>>& hits) {
    // A group that does not block raycasts hides its whole subtree from pointers, not just its own
    // node.
    if (const CanvasGroup* group = rect.Group(); group && !group->BlocksRaycasts) return;
    const bool catches = std::ranges::any_of(rect._widgets, [](const Handle<Widget>& widget) {
        return widget && widget->IsActiveAndEnabled() && widget->CatchesPointer();
    });
    // A node goes in before its children, as in PaintTree, so the hits gathered here run from back
    // to front.
    if (catches && rect.ContainsScreenPoint(screenPoint)) hits.emplace_back(rect.GetNode());

    // A mask cuts off the children only; the masked node itself was tested by its rectangle above.
    if (const Mask* mask = rect.OwnMask(); mask && !mask->ScreenClip().Contains(screenPoint)) return;
    ForEachInLayer(rect, [&](Rect& child) { CollectHits(child, screenPoint, hits); });
}

bool UiSystem::IsPictureStale() const {
    // The flag must be tested first: _painted holds plain pointers, which may be read only while
    // the flag is unset.
    return _isRepaintDue || std::ranges::any_of(_painted, [](const Placement& painted) {
               return painted.Of->PlacementVersion() != painted.Version;
           });
}

void UiSystem::Paint(render::DrawList& list) {
    ++_paintCount;
    // _painted now describes this list, which need not be the stage's overlay. Only OnLayout,
    // which fills the overlay, clears the flag again.
    _isRepaintDue = true;
    _painted.clear();
    const std::vector<Handle<Canvas>> layers = Raycasters();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        Rect& top = (*layer)->GetRect();
        Brush brush(list, (*layer)->ScaleFactor());
        // A layer inside another tree is not reached through its parents, so their fading is
        // gathered here: two groups at 0.5 above it give 0.25.
        for (const Rect* above = top.ParentRect(); above; above = above->ParentRect()) {
            if (const CanvasGroup* group = above->Group()) brush.Alpha *= group->Alpha();
        }
        PaintTree(top, brush);
    }
}

// The brush is passed by value, so that alpha, nudge and position set for one subtree do not leak
// into its siblings.
void UiSystem::PaintTree(Rect& rect, Brush brush) {
    if (const CanvasGroup* group = rect.Group()) brush.Alpha *= group->Alpha();
    // An invisible subtree is not recorded in _painted either, so movement within it causes no
    // repaint.
    if (brush.Alpha <= 0) return;

    const Node& node = rect.GetNode();
    // Rounded to whole pixels: a nudge of 0.4 at 2 pixels per unit is 0.8 and becomes 1. It adds
    // to the nudge of the parents.
    brush.Nudge += glm::round(rect._nudge * brush.PixelsPerUnit);
    bool isPlaced = false;
    for (const Handle<Widget>& widget : rect._widgets) {
        if (!widget || !widget->IsActiveAndEnabled()) continue;
        // Only the first enabled widget records the node and moves the brush; the others on the
        // same node share that placement.
        if (!std::exchange(isPlaced, true)) {
            _painted.push_back({&node, node.PlacementVersion()});
            brush.MoveTo(node);
        }
        widget->Paint(brush);
    }

    const Mask* mask = rect.OwnMask();
    // Pushed after the node's own widgets, so that it clips the children alone, and popped once
    // they are painted.
    if (mask) brush.List.PushClip(glm::round(mask->ScreenClip().Min), glm::round(mask->ScreenClip().Max));
    ForEachInLayer(rect, [&](Rect& child) { PaintTree(child, brush); });
    if (mask) brush.List.PopClip();
}

}  // namespace tarnwick::widgets
