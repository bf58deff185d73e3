#include "game/ui/ControlsLayout.h"

#include "engine/widgets/Canvas.h"
#include "engine/widgets/Rect.h"

namespace tarnwick::ControlsLayout {
namespace {

using widgets::Rect;

/// The screen's own rectangle: the root canvas above the control.
const Rect* ScreenRect(const Rect& rect) {
    const widgets::Canvas* canvas = rect.FindCanvas();
    while (canvas && !canvas->IsRoot()) {
        const Rect* above = canvas->GetRect().ParentRect();
        canvas = above ? above->FindCanvas() : nullptr;
    }
    return canvas ? &canvas->GetRect() : nullptr;
}

/// Where the control's anchors put its pivot within a parent of that size, from the parent's own origin.
Vector2 AnchorPoint(const Rect& rect, const Rect& parent, Vector2 parentSize) {
    return parentSize * (glm::mix(rect.AnchorMin(), rect.AnchorMax(), rect.Pivot()) - parent.Pivot());
}

/// The parent's size on a screen of the reference size: what it leaves of the screen stays the same.
Vector2 ReferenceSizeOf(const Rect& rect, const Rect& parent) {
    const Rect* screen = ScreenRect(rect);
    return screen ? parent.Size() + widgets::kReferenceSize - screen->Size() : parent.Size();
}

}  // namespace

Vector3 Stored(const Node& control) {
    const Rect* rect = control.FindComponent<Rect>();
    const Rect* parent = rect ? rect->ParentRect() : nullptr;
    if (!parent) return control.LocalPosition();
    const Vector2 at = rect->AnchoredPosition() + AnchorPoint(*rect, *parent, ReferenceSizeOf(*rect, *parent));
    return {at, control.LocalPosition().z};
}

void Place(Node& control, Vector3 stored) {
    Rect& rect = Rect::Of(control);
    const Rect* parent = rect.ParentRect();
    if (!parent) {
        control.SetLocalPosition(stored);
        return;
    }
    rect.SetAnchoredPosition(Vector2(stored) - AnchorPoint(rect, *parent, ReferenceSizeOf(rect, *parent)));
    KeepOnScreen(control);
}

void KeepOnScreen(Node& control) {
    Rect& rect = Rect::Of(control);
    const Rect* parent = rect.ParentRect();
    const Rect* screen = ScreenRect(rect);
    if (!parent || !screen) return;
    const widgets::Box box = rect.ScreenBox();
    const widgets::Box bounds = screen->ScreenBox();
    Vector2 shift{0};
    for (int axis = 0; axis < 2; ++axis) {
        // One larger than the screen shows its lower left part.
        if (box.Max[axis] > bounds.Max[axis]) shift[axis] = bounds.Max[axis] - box.Max[axis];
        if (box.Min[axis] + shift[axis] < bounds.Min[axis]) shift[axis] = bounds.Min[axis] - box.Min[axis];
    }
    if (shift == Vector2(0)) return;
    const Vector2 from = box.Center();
    rect.SetAnchoredPosition(rect.AnchoredPosition() + parent->ScreenToLocal(from + shift) -
                             parent->ScreenToLocal(from));
}

}  // namespace tarnwick::ControlsLayout
