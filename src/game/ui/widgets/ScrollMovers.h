#pragma once

#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollView.h"

/// Page buttons that move a scroll view's content one step of Size units, with a short eased movement.
namespace tarnwick {

/// A horizontal list's left and right page buttons. x is the anchored x of Content, its place in the view.
class ScrollMover : public Component {
public:
    /// The scroll view on the node, from creation on.
    Handle<widgets::ScrollView> _rect;
    int Size = 500;
    /// The node named "Content": a direct child, else the one below the node.
    Handle<Node> Content;
    /// Content's own x scale, read at each move.
    float contentScale = 1;
    /// Shown while there is more to the left; moves back.
    Handle<widgets::Button> LeftButton;
    /// Shown while the content is scrolled away from its start; moves on.
    Handle<widgets::Button> RightButton;

    /// Towards x = 0, at most to 0.
    void MovePlus();
    /// Away from x = 0, at most to minus the content's width.
    void MoveMinus();
    /// Back to x = 0 at once, nearly.
    void ResetScroll();

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;

private:
    void MoveTo(float x, float seconds);
};

/// Plus and minus buttons of a list on either axis. p is Content's anchored y when IsVertical, else
/// its anchored x; the
/// sizes are those of the content's and the scroll view's rectangles on that axis.
class ButtonScrollMover : public Component {
public:
    /// The scroll view on the node, from creation on.
    Handle<widgets::ScrollView> _rect;
    int Size = 500;
    Handle<widgets::Button> PlusButton;
    Handle<widgets::Button> MinusButton;
    bool IsVertical = true;
    /// p at creation, where ResetScroll returns to.
    float _initial = 0;
    /// The content's range runs from 0 to content size - view size instead of from minus the content size to 0.
    bool Inverse = false;

    void MovePlus();
    void MoveMinus();
    void ResetScroll();

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;

private:
    int Axis() const { return IsVertical ? 1 : 0; }
    float Position() const;
    float ContentSize() const;
    float ViewSize() const;
    void MoveTo(float p, float seconds);
};

}  // namespace tarnwick
