#pragma once

#include <string>
#include <vector>

#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"

namespace tarnwick::widgets {

/// Shows one of its options, and on a click a list of all. A row of the open list is named as its option.
class Dropdown : public Selectable, public IClickHandler {
public:
    Event<int> OnValueChanged;

    const std::vector<std::string>& Options() const { return _options; }
    /// Keeps the value as far as it can, and raises nothing.
    void SetOptions(std::vector<std::string> options);
    int Value() const { return _value; }
    /// Clamped to the options.
    void SetValue(int index, Notify notify = Notify::Yes);
    /// Empty without options.
    std::string SelectedText() const;

    bool IsOpen() const { return _list->IsActive(); }
    void Open();
    void Close();

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnDisable() override;

private:
    void PlaceList();

    std::vector<std::string> _options;
    int _value = 0;
    float _maxListHeight = 360;
    Handle<Text> _caption;
    Handle<Node> _list;
    /// The inactive row that is copied for each option: a toggle with a text.
    Handle<Node> _item;
    /// Behind the open list; a click on it closes the list.
    Handle<Button> _blocker;
    std::vector<Handle<Node>> _rows;
};

}  // namespace tarnwick::widgets
