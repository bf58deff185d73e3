/*
 * Arranges a UI node's children in a line or a grid, and sizes a node to what it holds.
 * ContentSize only measures, so both a group's own Arrange and a Fit on the same node can ask for
 * it, while Arrange writes through the setters of Rect. Enabling, resizing or changing content
 * requests a layout and does not arrange on the spot. Arranging can resize children, which
 * notifies the group again; that ends once a pass writes values that the rectangles already hold.
 */
#include "engine/widgets/Layout.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Text.h"

namespace tarnwick::widgets {
namespace {

// A side that an enabled Fit on the child drives is left to that Fit. If LineLayout flexed or
// stretched it as well, the two would keep overwriting each other's size.
bool IsFitted(const Rect& rect, int axis) {
    const Fit* fit = rect.GetNode().FindComponent<Fit>();
    return fit && fit->IsEnabled() && fit->Drives(axis);
}

}  // namespace

TARNWICK_COMPONENT(Row);
TARNWICK_COMPONENT(Column);
TARNWICK_COMPONENT(Grid);
TARNWICK_COMPONENT(LayoutItem);
TARNWICK_COMPONENT(Fit);

void LayoutGroup::Describe(FieldTable& fields) {
    DescribeEdges(fields, "Padding", _padding);
    fields("Spacing", _spacing);
    DescribeAlignment(fields, "Align", _alignment);
}

void LayoutGroup::OnEnable() {
    Widget::OnEnable();
    RequestLayout();
}

void LayoutGroup::SetPadding(const Edges& padding) {
    if (std::exchange(_padding, padding) != padding) GetRect().NotifyContentChanged();
}

std::vector<Rect*> LayoutGroup::Items() const {
    // A copy, so that dropping items here and reversing them in Arrange leaves the list cached by
    // Rect alone.
    std::vector<Rect*> items = GetRect().ChildRects();
    std::erase_if(items, [](const Rect* item) {
        const LayoutItem* options = item->GetNode().FindComponent<LayoutItem>();
        return !item->GetNode().IsActive() || (options && options->IsIgnored);
    });
    return items;
}

void LayoutGroup::Put(Rect& item, Vector2 corner, Vector2 size) {
    // The anchors go first. SetSize subtracts what the anchors span, so bringing stretched anchors
    // together afterwards would change the size again.
    item.SetAnchors(PointOf(Alignment::TopLeft), PointOf(Alignment::TopLeft));
    item.SetSize(size);
    // The corner counts down but positions count up, hence the signs. A 40 by 20 item with a
    // centred pivot and its corner at (10, 5) gets the position (30, -15).
    item.SetAnchoredPosition({corner.x + size.x * item.Pivot().x, -corner.y - size.y * (1 - item.Pivot().y)});
}

Vector2 LayoutGroup::Start(Vector2 blockSize) const {
    // Negative when the block is larger than the room: centred, a block of 300 in a room of 200
    // starts 50 before the padding and sticks out equally at both ends.
    const Vector2 spare = GetRect().Size() - _padding.Total() - blockSize;
    const Vector2 align = PointOf(_alignment);
    return {_padding.Left + spare.x * align.x, _padding.Top + spare.y * (1 - align.y)};
}

void LineLayout::Describe(FieldTable& fields) {
    LayoutGroup::Describe(fields);
    fields("Stretch", _stretches);
    fields("Equal", _isEqual);
    fields("Reverse", _isReversed);
}

// A Flex above 0 wins over Equal, which counts as a flex of 1. In an equal row, a child with Flex
// 2 gets twice the length of a sibling without one.
float LineLayout::FlexOf(const Rect& item) const {
    if (IsFitted(item, _axis)) return 0;
    const LayoutItem* options = item.GetNode().FindComponent<LayoutItem>();
    return options && options->Flex > 0 ? options->Flex : static_cast<float>(_isEqual);
}

Vector2 LineLayout::ContentSize() const {
    const std::vector<Rect*> items = Items();
    Vector2 size(0);
    for (const Rect* item : items) {
        // A flexible child adds its spacing but no length, because its length is made from what
        // the others leave. Counting its current size would feed one pass's result into the next.
        if (FlexOf(*item) == 0) size[_axis] += item->Size()[_axis];
        if (item != items.front()) size[_axis] += _spacing[_axis];
        size[1 - _axis] = std::max(size[1 - _axis], item->Size()[1 - _axis]);
    }
    return size + _padding.Total();
}

void LineLayout::Arrange() {
    std::vector<Rect*> items = Items();
    if (_isReversed) std::ranges::reverse(items);
    float totalFlex = 0;
    for (const Rect* item : items) totalFlex += FlexOf(*item);

    const int across = 1 - _axis;
    const Vector2 room = GetRect().Size() - _padding.Total();
    const Vector2 taken = ContentSize() - _padding.Total();
    // With a room of 300, a fixed child of 100, two flexible ones of 1 and 3, and a spacing of 10,
    // 120 is taken and 180 is spare, shared as 45 and 135. When the fixed children already
    // overflow, the flexible ones shrink to 0.
    const float spare = totalFlex > 0 ? std::max(room[_axis] - taken[_axis], 0.0f) : 0;
    // Only the component along the line is read, so the spare length may be added to both.
    float along = Start(taken + spare)[_axis];
    for (Rect* item : items) {
        Vector2 size = item->Size();
        if (const float flex = FlexOf(*item); flex > 0) size[_axis] = spare * flex / totalFlex;
        if (_stretches && !IsFitted(*item, across)) size[across] = room[across];
        Vector2 corner = Start(size);
        corner[_axis] = along;
        Put(*item, corner, size);
        along += size[_axis] + _spacing[_axis];
    }
}

void Grid::Describe(FieldTable& fields) {
    LayoutGroup::Describe(fields);
    fields("Cell", _cell);
    // Shape divides by this sum. A negative spacing passes while the cell outweighs it, so the
    // check has to come after both are read.
    if (_cell.x + _spacing.x <= 0) fields.Fail("expected a size above 0");
    fields("Columns", _columns);
    fields("Rows", _rows);
}

glm::ivec2 Grid::Shape(int count) const {
    constexpr float kSlack = 0.01f;
    // A row of n cells has n - 1 gaps, so one spacing is added before dividing: a width of 320
    // with cells of 100 and a spacing of 10 gives 330 / 110, or 3 columns. The slack keeps
    // rounding from losing the last one.
    const float room = GetRect().Width() - _padding.Total().x + _spacing.x + kSlack;
    int columns = _columns > 0 ? _columns : static_cast<int>(room / (_cell.x + _spacing.x));
    // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns. Authored columns take
    // precedence over rows.
    if (_columns <= 0 && _rows > 0) columns = (count + _rows - 1) / _rows;
    columns = std::max(columns, 1);
    return {std::min(columns, count), (count + columns - 1) / columns};
}

Vector2 Grid::ContentSize() const {
    const Vector2 shape = Shape(static_cast<int>(Items().size()));
    // Without children the shape is 0 by 0 and the subtraction would go below zero for a positive
    // spacing; the clamp leaves just the padding.
    return glm::max(shape * (_cell + _spacing) - _spacing, 0.0f) + _padding.Total();
}

void Grid::Arrange() {
    const std::vector<Rect*> items = Items();
    const int count = static_cast<int>(items.size()), columns = Shape(count).x;
    const Vector2 start = Start(ContentSize() - _padding.Total());
    for (int i = 0; i < count; ++i) {
        const glm::ivec2 place(i % columns, i / columns);
        Put(*items[i], start + Vector2(place) * (_cell + _spacing), _cell);
    }
}

void LayoutItem::Describe(FieldTable& fields) {
    fields("Flex", Flex);
    fields("Ignore", IsIgnored);
}

void Fit::Describe(FieldTable& fields) {
    fields("Width", _fitsWidth);
    fields("Height", _fitsHeight);
    fields("MinWidth", _min.x);
    fields("MinHeight", _min.y);
    fields("MaxWidth", _max.x);
    fields("MaxHeight", _max.y);
}

void Fit::OnEnable() {
    Widget::OnEnable();
    RequestLayout();
}

void Fit::Arrange() {
    Rect& rect = GetRect();
    Vector2 size = rect.Size();
    if (const LayoutGroup* group = GetNode().FindComponent<LayoutGroup>()) {
        size = group->ContentSize();
    } else if (const Text* text = GetNode().FindComponent<Text>()) {
        size = text->PreferredSize(_fitsWidth ? _max.x : rect.Width());
    }
    // The minimum is applied last and wins where the two conflict: a minimum of 200 with a maximum
    // of 100 gives 200.
    size = glm::max(glm::min(size, _max), _min);
    rect.SetSize({_fitsWidth ? size.x : rect.Width(), _fitsHeight ? size.y : rect.Height()});
}

}  // namespace tarnwick::widgets
