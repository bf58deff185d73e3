#pragma once

#include <limits>

#include "engine/widgets/Rect.h"

namespace tarnwick::widgets {

/// Places its node's active children.
class LayoutGroup : public Widget {
public:
    const Edges& Padding() const { return _padding; }
    void SetPadding(const Edges& padding);
    /// The room that the children and the padding take.
    virtual Vector2 ContentSize() const = 0;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnResized() override { RequestLayout(); }
    void OnContentChanged() override { RequestLayout(); }

    std::vector<Rect*> Items() const;
    /// `corner` is the item's top left, measured right and down from the group's.
    static void Put(Rect& item, Vector2 corner, Vector2 size);
    /// Where a block of that size begins, measured right and down, when aligned within the padding.
    Vector2 Start(Vector2 blockSize) const;

    Edges _padding;
    Vector2 _spacing{0};
    Alignment _alignment = Alignment::Center;
};

/// A row or a column. Children keep their own size, but for what `Stretch`, `Equal` and `Flex` say.
class LineLayout : public LayoutGroup {
public:
    Vector2 ContentSize() const override;

protected:
    explicit LineLayout(int axis) : _axis(axis) {}
    void Describe(FieldTable& fields) override;
    void Arrange() override;

private:
    float FlexOf(const Rect& item) const;

    int _axis;
    /// Children fill the group across the line.
    bool _stretches = false;
    /// Children share the line equally.
    bool _isEqual = false;
    bool _isReversed = false;
};

class Row : public LineLayout {
public:
    Row() : LineLayout(0) {}
};

class Column : public LineLayout {
public:
    Column() : LineLayout(1) {}
};

/// Cells of one size, row by row: as many columns as authored, as the authored rows need, or as fit.
class Grid : public LayoutGroup {
public:
    Vector2 ContentSize() const override;

protected:
    void Describe(FieldTable& fields) override;
    void Arrange() override;

private:
    /// Columns and rows.
    glm::ivec2 Shape(int count) const;

    Vector2 _cell{100};
    int _columns = 0, _rows = 0;
};

/// How the parent's layout treats this node.
class LayoutItem : public Component {
public:
    /// Above 0, its share of the room that the others leave along the line.
    float Flex = 0;
    bool IsIgnored = false;

protected:
    void Describe(FieldTable& fields) override;
};

/// Sizes its rectangle to the layout or the text on its node.
class Fit : public Widget {
public:
    bool Drives(int axis) const { return axis == 0 ? _fitsWidth : _fitsHeight; }

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnResized() override { RequestLayout(); }
    void OnContentChanged() override { RequestLayout(); }
    void Arrange() override;

private:
    bool _fitsWidth = false, _fitsHeight = false;
    Vector2 _min{0}, _max{std::numeric_limits<float>::max()};
};

}  // namespace tarnwick::widgets
