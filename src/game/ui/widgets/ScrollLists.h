#pragma once

#include "engine/scene/Template.h"
#include "engine/widgets/ScrollView.h"

/// Scroll views for lists of buttons.
namespace tarnwick {

/// A scroll view that leaves a drag that begins on a button to the button: the list does not move, and the button
/// keeps the pointer.
class ScrollRectButtonAware : public widgets::ScrollView {
public:
    bool OnBeginDrag(const widgets::PointerEvent& event) override;
};

/// The content of a long horizontal list: each item sits in a cell of Size by Size, and only the items of the cells
/// near the view are active. The cells stay, so the list keeps its length and its scroll range.
class SrollRectHolder : public Component {
public:
    float Size = 200;
    /// How many cells past the first one in view keep their items active.
    int ShowCount = 5;

    /// Puts `item` into a new cell named "item" at the end of the holder; both keep their local placement.
    void AddItem(Node& item);
    /// A copy of the template, added with AddItem.
    Node& CreateAndAdd(const TemplateRef& original);
    /// A copy of the component's node, added with AddItem: the copy's T.
    template <class T>
    T& CreateAndAdd(const T& original) {
        return CopyAndAdd(original.GetNode()).template Require<T>();
    }

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;

private:
    Node& CopyAndAdd(const Node& original);
    /// Runs at every change of the scroll view above.
    void ShowNearItems();
};

}  // namespace tarnwick
