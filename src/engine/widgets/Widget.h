#pragma once

#include <optional>
#include <string_view>

#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

/// The UI toolkit; docs/widgets.md is its guide. Writing a widget's present value again costs nothing, and every
/// widget can be read and written while its node is inactive.
namespace tarnwick::widgets {

class Brush;
class Rect;
class UiSystem;

/// An upright rectangle, y up.
struct Box {
    Vector2 Min, Max;

    Vector2 Size() const { return Max - Min; }
    Vector2 Center() const { return (Min + Max) / 2.0f; }
    bool IsEmpty() const { return !(Max.x > Min.x && Max.y > Min.y); }
    bool Contains(Vector2 point) const {
        return point.x >= Min.x && point.x < Max.x && point.y >= Min.y && point.y < Max.y;
    }
    Box Intersection(const Box& other) const { return {glm::max(Min, other.Min), glm::min(Max, other.Max)}; }
    bool operator==(const Box&) const = default;
};

/// Distances inwards from the four edges. Authored as "all", "x y" or "left top right bottom".
struct Edges {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;

    Vector2 Lower() const { return {Left, Bottom}; }
    Vector2 Upper() const { return {Right, Top}; }
    Vector2 Total() const { return Lower() + Upper(); }
    Box Inset(const Box& box) const { return {box.Min + Lower(), box.Max - Upper()}; }
    bool operator==(const Edges&) const = default;
};
void DescribeEdges(FieldTable& fields, std::string_view name, Edges& edges);

/// Authored as "top-left", "top", "top-right", "left", "center", "right", "bottom-left", "bottom", "bottom-right".
enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
/// (0, 0) is the bottom left and (1, 1) the top right.
Vector2 PointOf(Alignment alignment);
std::optional<Alignment> ParseAlignment(std::string_view text);
void DescribeAlignment(FieldTable& fields, std::string_view name, Alignment& alignment);

/// Base of the toolkit's components. Its node always has a Rect: one that fills the parent is added if need be.
/// A subclass that overrides OnBind, OnEnable or OnDisable calls the base's.
class Widget : public Component {
public:
    Rect& GetRect() const { return *_rect; }

protected:
    void OnBind() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Its rectangle has another size or pivot.
    virtual void OnResized() {}
    /// What its node holds needs other room: a child's size, the set of children, a text.
    virtual void OnContentChanged() {}
    /// Whether a pointer over its rectangle hits its node.
    virtual bool CatchesPointer() const { return false; }
    /// Runs before the frame is drawn, after RequestLayout.
    virtual void Arrange() {}
    virtual void Paint(Brush& /*brush*/) {}

    UiSystem& GetUi() const;
    void RequestLayout();
    /// The picture of the UI is out of date.
    void Repaint() const;

    /// Stores the value and repaints, unless it is the present one. True when it changed.
    template <class T>
    bool Change(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        Repaint();
        return true;
    }

private:
    friend class Rect;
    friend class UiSystem;

    Rect* _rect = nullptr;
    bool _isLayoutRequested = false;
};

}  // namespace tarnwick::widgets
