/*
 * Computes each UI node's rectangle from its anchors, size delta, pivot and anchored position
 * within the parent's box, and converts between that box and the window. The setters change one of
 * these inputs and call Place, which writes the node's local position and, when the box changed,
 * goes on to the children, the widgets and the parent. The node may also be moved directly, so the
 * last placed position is kept and the difference is folded into the anchored position before a
 * new placement. Connect has to set the parent before the first Place, which reads the parent's
 * box.
 */
#include "engine/widgets/Rect.h"

#include "engine/base/Text.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/UiSystem.h"

namespace tarnwick::widgets {
namespace {

/// Less than this is rounding, and must not keep layouts going.
constexpr float kSlack = 0.001f;

bool IsNear(Vector2 a, Vector2 b) {
    return std::abs(a.x - b.x) < kSlack && std::abs(a.y - b.y) < kSlack;
}

Box ReadAnchors(FieldTable& fields, std::string_view text) {
    static constexpr std::pair<std::string_view, Box> kStretches[] = {
        {"stretch", {{0, 0}, {1, 1}}},        {"stretch-top", {{0, 1}, {1, 1}}},  {"stretch-x", {{0, 0.5f}, {1, 0.5f}}},
        {"stretch-bottom", {{0, 0}, {1, 0}}}, {"stretch-left", {{0, 0}, {0, 1}}}, {"stretch-y", {{0.5f, 0}, {0.5f, 1}}},
        {"stretch-right", {{1, 0}, {1, 1}}},
    };
    // Names are tried before numbers. An alignment gives a single point, so both anchors meet
    // there.
    if (const auto place = ParseAlignment(text)) return {PointOf(*place), PointOf(*place)};
    for (const auto& [name, anchors] : kStretches) {
        if (name == text) return anchors;
    }
    if (SplitWords(text).size() == 2) {
        Vector2 point;
        fields.Read(text, point);
        return {point, point};
    }
    if (SplitWords(text).size() != 4)
        fields.Fail("expected a place such as top-left or stretch-top, or 2 or 4 numbers");
    Vector4 numbers;
    // The order is left, bottom, right, top, each as a fraction of the parent.
    fields.Read(text, numbers);
    return {{numbers[0], numbers[1]}, {numbers[2], numbers[3]}};
}

}  // namespace

TARNWICK_COMPONENT(Rect);

Rect& Rect::Of(Node& node) {
    Rect* rect = node.FindComponent<Rect>();
    return rect ? *rect : node.AddComponent<Rect>();
}

Rect& Rect::Create(Node& parent, std::string name, Vector2 size) {
    return parent.CreateChild(std::move(name)).AddComponent<Rect>([size](Rect& rect) {
        rect._anchorMin = rect._anchorMax = Vector2(0.5f);
        rect._sizeDelta = size;
    });
}

void Rect::Describe(FieldTable& fields) {
    std::optional<Vector2> size;
    fields("Size", size);
    std::optional<float> sides[2];
    // Size fills in both sides first, so a Width or Height read after it can replace one of them.
    if (size) sides[0] = size->x, sides[1] = size->y;
    fields("Width", sides[0]);
    fields("Height", sides[1]);

    // Without an anchor it is centred on each axis that has a size, and fills the others.
    Box anchors{{sides[0] ? 0.5f : 0, sides[1] ? 0.5f : 0}, {sides[0] ? 0.5f : 1, sides[1] ? 0.5f : 1}};
    if (const auto text = fields.Take("Anchor")) anchors = ReadAnchors(fields, *text);
    _anchorMin = anchors.Min;
    _anchorMax = anchors.Max;
    for (int axis = 0; axis < 2; ++axis) {
        // Anchors that meet on an edge pull the pivot to that edge, so the rectangle lies inside
        // the parent: top-left gives (0, 1), and stretch-top gives (0.5, 1).
        const bool isOnEdge = anchors.Size()[axis] == 0 && (anchors.Min[axis] == 0 || anchors.Min[axis] == 1);
        _pivot[axis] = isOnEdge ? anchors.Min[axis] : 0.5f;
    }
    if (const auto text = fields.Take("Pivot")) _pivot = ReadAnchors(fields, *text).Center();

    fields("Position", _anchoredPosition);
    Edges margin;
    DescribeEdges(fields, "Margin", margin);
    for (int axis = 0; axis < 2; ++axis) {
        const bool stretches = anchors.Size()[axis] != 0;
        _sizeDelta[axis] = stretches ? -margin.Total()[axis] : sides[axis].value_or(0);
        const float along = stretches ? _pivot[axis] : anchors.Min[axis];
        // Moves the pivot so that the margins come out right. Stretched with 10 on the lower side,
        // 30 on the upper side and a pivot of 0.5, the size delta is -40 and the shift 5 - 15 =
        // -10: in a parent of 100 the node spans 10 to 70. Where the anchors meet on an edge, only
        // the margin at that edge counts.
        _anchoredPosition[axis] += margin.Lower()[axis] * (1 - along) - margin.Upper()[axis] * along;
    }
}

void Rect::OnBind() {
    Connect();
}

void Rect::Connect() {
    const Handle<Node> parent = GetNode().Parent();
    _parent = parent ? parent->FindComponent<Rect>() : nullptr;
    // A plain node in the midst of a UI tree becomes a part of it.
    if (!_parent && parent && (parent->GetComponentInParent<Rect>() || parent->GetComponentInParent<Widget>())) {
        _parent = &Of(*parent);
    }
    // The parent's list may have been cached before this rectangle existed, since a Rect can be
    // added to a node that is already a child.
    if (_parent) _parent->OnChildrenChanged();
    Place();
}

void Rect::OnChildrenChanged() {
    _areChildrenStale = true;
    if (GetNode().IsActiveInHierarchy()) GetWorld().Get<UiSystem>()._isRepaintDue = true;
    NotifyContentChanged();
}

const std::vector<Rect*>& Rect::ChildRects() const {
    // A node that is being built or destroyed is not told of changes to its children.
    const bool isInactive = !GetNode().IsActiveInHierarchy();
    // While the node is inactive the list is rebuilt on every call and stays marked stale, so the
    // first call after activation rebuilds it once more. From then on it is reused until
    // OnChildrenChanged marks it.
    if (std::exchange(_areChildrenStale, isInactive) || isInactive) {
        _children.clear();
        for (int i = 0; i < GetNode().ChildCount(); ++i) {
            if (Rect* child = GetNode().Child(i).FindComponent<Rect>()) _children.push_back(child);
        }
    }
    return _children;
}

Canvas* Rect::FindCanvas() const {
    for (const Rect* rect = this; rect; rect = rect->_parent) {
        if (rect->_canvas) return rect->_canvas.Get();
    }
    return nullptr;
}

const CanvasGroup* Rect::Group() const {
    return _group && _group->IsEnabled() ? _group.Get() : nullptr;
}

const Mask* Rect::OwnMask() const {
    return _mask && _mask->IsEnabled() ? _mask.Get() : nullptr;
}

bool Rect::BeginsLayer() const {
    return _canvas && _canvas->IsLayer();
}

void Rect::NotifyContentChanged() {
    for (const Handle<Widget>& widget : _widgets) {
        if (widget) widget->OnContentChanged();
    }
}

void Rect::AdoptMove() {
    // The difference from the placed position is what was moved through the node: placed at 50
    // with an anchored position of 10, then moved to 80, it becomes 40. The next line resets the
    // reference, or the move would be counted again.
    _anchoredPosition = AnchoredPosition();
    _placedPosition = GetNode().LocalPosition();
}

void Rect::Place() {
    // Has to come first, since the position written below would otherwise discard a move made
    // through the node.
    AdoptMove();
    const Box frame = _parent ? _parent->LocalBox() : Box{};
    _size = frame.Size() * (_anchorMax - _anchorMin) + _sizeDelta;
    // The pivot's place between the anchors is the reference point. In a parent 200 wide with a
    // centred pivot, the frame begins at -100; anchors 0 and 1 with a pivot of 0.5 lead to -100 +
    // 100 = 0, plus the anchored position.
    _placedPosition = frame.Min + frame.Size() * glm::mix(_anchorMin, _anchorMax, _pivot) + _anchoredPosition;
    GetNode().SetLocalPosition({_placedPosition, GetNode().LocalPosition().z});

    // Children are placed relative to this node's origin, so a mere move needs nothing further. A
    // changed pivot shifts the box even at the same size, which is why the boxes are compared and
    // not the sizes.
    if (std::exchange(_placedBox, LocalBox()) == LocalBox()) return;
    for (Rect* child : ChildRects()) child->Place();
    for (const Handle<Widget>& widget : _widgets) {
        if (widget) widget->OnResized();
    }
    // Comes after the children and the node's own widgets, so that a layout on the parent can
    // respond to the new size.
    if (_parent) _parent->NotifyContentChanged();
}

Vector2 Rect::AnchoredPosition() const {
    return _anchoredPosition + (Vector2(GetNode().LocalPosition()) - _placedPosition);
}

void Rect::SetAnchoredPosition(Vector2 position) {
    if (position == AnchoredPosition()) return;
    // Settles any move made through the node before the value is replaced. Otherwise Place would
    // add it on top: after a move by 30, setting 100 would end at 130.
    AdoptMove();
    _anchoredPosition = position;
    Place();
}

void Rect::SetSize(Vector2 size) {
    if (IsNear(size, _size)) return;
    // Takes off the part of the size that the anchors already span: 160 wide in a parent of 200
    // with anchors 0 and 1 needs a delta of -40.
    SetSizeDelta(size - (_parent ? _parent->_size * (_anchorMax - _anchorMin) : Vector2(0)));
}

void Rect::SetSizeDelta(Vector2 sizeDelta) {
    if (std::exchange(_sizeDelta, sizeDelta) != sizeDelta) Place();
}

void Rect::SetAnchors(Vector2 min, Vector2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    Place();
}

void Rect::SetPivot(Vector2 pivot) {
    if (std::exchange(_pivot, pivot) != pivot) Place();
}

void Rect::SetOffsets(Vector2 min, Vector2 max) {
    if (IsNear(min, OffsetMin()) && IsNear(max, OffsetMax())) return;
    AdoptMove();
    _sizeDelta = max - min;
    // The inverse of OffsetMin: offsets of 10 and -30 with a pivot of 0.5 give a size delta of -40
    // and a position of 10 - 20 = -10.
    _anchoredPosition = min + _sizeDelta * _pivot;
    Place();
}

void Rect::SetNudge(Vector2 nudge) {
    // Needs a repaint but no Place, as neither the box nor the node's position changes.
    if (std::exchange(_nudge, nudge) != nudge) GetWorld().Get<UiSystem>()._isRepaintDue = true;
}

Box Rect::ToScreen(const Box& local) const {
    const Vector2 first = GetNode().TransformPoint({local.Min, 0});
    Box box{first, first};
    // All four corners are needed because under rotation any of them can be the outermost: a
    // square of 100 turned by 45 degrees has an upright box of about 141.
    for (const Vector2& corner : {local.Max, Vector2(local.Min.x, local.Max.y), Vector2(local.Max.x, local.Min.y)}) {
        const Vector2 point = GetNode().TransformPoint({corner, 0});
        box = {glm::min(box.Min, point), glm::max(box.Max, point)};
    }
    return box;
}

Vector2 Rect::ScreenToLocal(Vector2 screenPoint) const {
    const Matrix& world = GetNode().WorldMatrix();
    const glm::mat2 plane(world);
    // A node scaled to 0 on an axis has no inverse, so its own origin is returned in place of a
    // division by zero.
    if (glm::determinant(plane) == 0) return Vector2(0);
    return glm::inverse(plane) * (screenPoint - Vector2(world[3]));
}

bool Rect::ContainsScreenPoint(Vector2 point) const {
    // The determinant is tested here too because ScreenToLocal answers with the origin for a
    // flattened node. The origin is the pivot, which normally lies in the box, so such a node
    // would seem to contain every point of the window.
    return glm::determinant(glm::mat2(GetNode().WorldMatrix())) != 0 && LocalBox().Contains(ScreenToLocal(point));
}

}  // namespace tarnwick::widgets
