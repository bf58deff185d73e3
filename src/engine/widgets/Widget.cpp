/*
 * Ties a widget to the rectangle of its node and to the UI system, and reads edges and alignments
 * from authored text. Binding enters the widget in its rectangle's list, which painting and hit
 * tests walk. Layout requests join the system's queue, and repaint requests set its single flag.
 */
#include "engine/widgets/Widget.h"

#include <array>

#include "engine/base/Text.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/UiSystem.h"

namespace tarnwick::widgets {

void DescribeEdges(FieldTable& fields, std::string_view name, Edges& edges) {
    const auto text = fields.Take(name);
    if (!text) return;
    // Two words are horizontal and vertical: "8 4" becomes left 8, top 4, right 8, bottom 4.
    if (SplitWords(*text).size() == 2) {
        Vector2 pair;
        fields.Read(*text, pair);
        edges = {pair.x, pair.y, pair.x, pair.y};
    } else {
        Vector4 all;
        fields.Read(*text, all);
        edges = {all[0], all[1], all[2], all[3]};
    }
}

// The enum runs row by row from the top, while y grows upwards, hence the flipped row: Right is 5,
// so column 2 and row 1 give (1, 0.5).
Vector2 PointOf(Alignment alignment) {
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    return Vector2(column, 2 - row) / 2.0f;
}

std::optional<Alignment> ParseAlignment(std::string_view text) {
    static constexpr std::array<std::string_view, 9> kNames{
        "top-left", "top", "top-right", "left", "center", "right", "bottom-left", "bottom", "bottom-right"};
    const auto found = std::ranges::find(kNames, text);
    if (found == kNames.end()) return std::nullopt;
    return static_cast<Alignment>(found - kNames.begin());
}

void DescribeAlignment(FieldTable& fields, std::string_view name, Alignment& alignment) {
    const auto text = fields.Take(name);
    if (!text) return;
    const auto parsed = ParseAlignment(*text);
    if (!parsed) fields.Fail("expected a place such as top-left, top, left or center");
    alignment = *parsed;
}

void Widget::OnBind() {
    _rect = &Rect::Of(GetNode());
    // Drops the emptied handles of widgets that are gone before adding this one.
    std::erase(_rect->_widgets, nullptr);
    _rect->_widgets.emplace_back(this);
}

UiSystem& Widget::GetUi() const {
    return GetWorld().Get<UiSystem>();
}

void Widget::RequestLayout() {
    // The flag keeps a widget from being queued twice. It stays unset when the widget is disabled,
    // so such a request is not remembered.
    if (IsActiveAndEnabled() && !std::exchange(_isLayoutRequested, true)) GetUi()._layoutQueue.emplace_back(this);
}

void Widget::Repaint() const {
    if (GetNode().IsActiveInHierarchy()) GetUi()._isRepaintDue = true;
}

void Widget::OnEnable() {
    Repaint();
}

void Widget::OnDisable() {
    // Sets the flag directly, since Repaint would skip a node that is already inactive.
    GetUi()._isRepaintDue = true;
}

}  // namespace tarnwick::widgets
