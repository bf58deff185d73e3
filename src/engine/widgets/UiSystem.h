#pragma once

#include <vector>

#include "engine/scene/World.h"
#include "engine/widgets/PointerRouter.h"

namespace tarnwick {
namespace render {
class DrawList;
}

namespace widgets {

class Canvas;
class Selectable;

/// Runs the UI: `world.Get<UiSystem>()`. Pointer events go out at the beginning of a frame; layouts run before it is
/// drawn, and the picture is made anew only when something in it has changed. Nothing but that last step needs drawing.
class UiSystem : public System {
public:
    explicit UiSystem(World& world);

    /// Runs the layouts that are due now, for code that reads sizes right after it has changed a list.
    void UpdateLayout();

    /// The enabled canvases that are layers, front first. Each has its own Raycast.
    std::vector<Handle<Canvas>> Raycasters() const;
    /// Every node that catches pointers at a point of the window, front first.
    std::vector<Handle<Node>> Raycast(Vector2 screenPoint) const;

    /// The control that was pressed last; it has the keyboard.
    const Handle<Selectable>& Selected() const { return _selected; }
    void Select(const Handle<Selectable>& control);

    /// Paints every layer, back to front.
    void Paint(render::DrawList& list);
    /// How often the picture was made.
    std::uint64_t PaintCount() const { return _paintCount; }

    void OnBeginFrame() override;
    void OnLayout() override;

private:
    friend class Canvas;
    friend class Rect;
    friend class Widget;

    struct Placement {
        const Node* Of;
        std::uint32_t Version;
    };

    bool IsPictureStale() const;
    void PaintTree(Rect& rect, Brush brush);
    static void CollectHits(Rect& rect, Vector2 screenPoint, std::vector<Handle<Node>>& hits);

    World& _world;
    PointerRouter _pointers;
    /// In the order in which they were enabled.
    std::vector<Canvas*> _canvases;
    std::vector<Handle<Widget>> _layoutQueue;
    Handle<Selectable> _selected;

    /// Set before any node of _painted dies, since its widgets are disabled first.
    bool _isRepaintDue = true;
    std::vector<Placement> _painted;
    std::uint64_t _paintCount = 0;
};

}  // namespace widgets
}  // namespace tarnwick
