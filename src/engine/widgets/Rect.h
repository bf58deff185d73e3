#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "engine/widgets/Widget.h"

namespace tarnwick::widgets {

class Canvas;
class CanvasGroup;
class Mask;

/// A UI node's rectangle, placed by anchors within its parent's. The node's origin is the pivot.
///
/// It is always up to date, but for what layouts decide: they run before a frame is drawn, or on
/// UiSystem::UpdateLayout. The node's own position, scale and rotation may be set or animated freely; a move of the
/// node is a move of the anchored position. World positions of UI nodes are window pixels from the bottom left.
class Rect final : public Component {
public:
    /// The node's rectangle; one that fills the parent is added when it has none.
    static Rect& Of(Node& node);
    /// A new last child of `parent` with a centred rectangle.
    static Rect& Create(Node& parent, std::string name, Vector2 size);

    /// In units of the canvas.
    Vector2 Size() const { return _size; }
    float Width() const { return _size.x; }
    float Height() const { return _size.y; }
    void SetSize(Vector2 size);
    void SetWidth(float width) { SetSize({width, _size.y}); }
    void SetHeight(float height) { SetSize({_size.x, height}); }

    /// The size beyond the span of the anchors; where the anchors meet it is the size.
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta);
    /// From the anchors to the pivot.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    /// The lower left corner from the lower left anchor, and the upper right one from the upper right anchor.
    Vector2 OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }
    Vector2 OffsetMax() const { return OffsetMin() + _sizeDelta; }
    void SetOffsets(Vector2 min, Vector2 max);
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, OffsetMax()); }
    void SetOffsetMax(Vector2 offset) { SetOffsets(OffsetMin(), offset); }

    /// In the node's own space.
    Box LocalBox() const { return {-_pivot * _size, (1.0f - _pivot) * _size}; }
    /// The upright box around it, in window pixels.
    Box ScreenBox() const { return ToScreen(LocalBox()); }
    Box ToScreen(const Box& local) const;
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 point) const;

    /// Shifts the picture of this node and of all below it, and nothing else: the give of a pressed button.
    void SetNudge(Vector2 nudge);

    /// Null at the top of a UI tree.
    Rect* ParentRect() const { return _parent; }
    /// Those of the direct children, inactive ones included. Good until the tree changes.
    const std::vector<Rect*>& ChildRects() const;
    /// The nearest one, on this node or above; null outside any.
    Canvas* FindCanvas() const;
    /// Those on this node that are switched on, or null.
    const CanvasGroup* Group() const;
    const Mask* OwnMask() const;
    /// A canvas on this node sets it apart from its parent's layer.
    bool BeginsLayer() const;

    /// For widgets: tells the layouts on this node that what it holds needs other room.
    void NotifyContentChanged();

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnParentChanged() override { Connect(); }
    void OnChildrenChanged() override;

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class Mask;
    friend class UiSystem;
    friend class Widget;

    void Connect();
    /// Takes over a move that was made through the node.
    void AdoptMove();
    void Place();

    Vector2 _anchorMin{0}, _anchorMax{1}, _pivot{0.5f};
    Vector2 _anchoredPosition{0}, _sizeDelta{0};
    Vector2 _size{0};
    Box _placedBox;
    Vector2 _placedPosition{0};
    Vector2 _nudge{0};

    Rect* _parent = nullptr;
    mutable std::vector<Rect*> _children;
    mutable bool _areChildrenStale = true;
    std::vector<Handle<Widget>> _widgets;
    Handle<Canvas> _canvas;
    Handle<CanvasGroup> _group;
    Handle<Mask> _mask;
};

}  // namespace tarnwick::widgets
