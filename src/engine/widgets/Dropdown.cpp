/*
 * Runs a drop-down whose rows exist only while its list is open. Open copies the item row once per
 * option and PlaceList sizes and places the list; picking a row closes it and then sets the value.
 * SetValue is the one place that changes the selection, and it keeps the index within the options
 * and the caption in step.
 */
#include "engine/widgets/Dropdown.h"

#include "engine/base/Error.h"
#include "engine/input/Device.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/UiSystem.h"

namespace tarnwick::widgets {

TARNWICK_COMPONENT(Dropdown);

void Dropdown::Describe(FieldTable& fields) {
    Selectable::Describe(fields);
    fields("Options", _options);
    fields("Value", _value);
    fields("MaxListHeight", _maxListHeight);
    fields("Caption", _caption);
    fields("List", _list);
    fields("Item", _item);
    fields("Blocker", _blocker);
}

void Dropdown::OnBind() {
    Selectable::OnBind();
    if (!_caption || !_list || !_item || !_blocker) throw Error("a drop-down needs Caption, List, Item and Blocker");
    _blocker->OnClick.Add(*this, &Dropdown::Close);
    // Clamps the authored value and fills the caption without raising an event.
    SetValue(_value, Notify::No);
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Close();
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    if (options == _options) return;
    // Open rows hold indices into the old options, so they go before these are replaced.
    Close();
    _options = std::move(options);
    SetValue(_value, Notify::No);
}

void Dropdown::SetValue(int index, Notify notify) {
    // Without options the upper bound is -1, and the outer max turns that into 0.
    index = std::max(0, std::min(index, static_cast<int>(_options.size()) - 1));
    const bool hasChanged = std::exchange(_value, index) != index;
    _caption->SetText(SelectedText());
    if (hasChanged && notify == Notify::Yes) OnValueChanged(index);
}

std::string Dropdown::SelectedText() const {
    return _options.empty() ? std::string() : _options[_value];
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (AcceptsInput()) Open();
}

void Dropdown::Open() {
    if (IsOpen() || _options.empty()) return;
    for (int index = 0; index < std::ssize(_options); ++index) {
        Node& row = GetWorld().Instantiate(*_item, _item->Parent());
        row.Name = _options[index];
        row.GetComponentInChildren<Text>(Include::Inactive)->SetText(_options[index]);
        Toggle& toggle = row.Require<Toggle>();
        // Set before the handler is added, so that marking the current row does not count as a
        // pick.
        toggle.SetIsOn(index == _value);
        // The new toggle state is ignored: clicking the selected row switches it off, yet still
        // closes the list and keeps the value. Closing first lets listeners see the list already
        // shut.
        toggle.OnValueChanged.Add(*this, [this, index](bool) {
            Close();
            SetValue(index);
        });
        _rows.emplace_back(row);
    }
    _list->SetActive(true);
    PlaceList();
}

void Dropdown::PlaceList() {
    // The new rows have no measured height until layout has run.
    GetUi().UpdateLayout();
    Rect& list = Rect::Of(*_list);
    const Rect& rows = Rect::Of(*_item->Parent());
    // What the list has around its viewport. If they are 200 and 180 high, the frame is 20, and
    // rows of 150 make a list of 170.
    const float frame = list.Height() - rows.ParentRect()->Height();
    list.SetHeight(std::min(rows.Height() + frame, _maxListHeight));

    const Box control = GetRect().ScreenBox();
    const float roomAbove = GetWorld().Get<input::Device>().ScreenSize.y - control.Max.y;
    // Upwards only if the list does not fit below and there is more room above. A 300 pixel list
    // with 100 below and 500 above goes up; with 80 above it stays below.
    const bool opensUpwards = control.Min.y < std::min(list.ScreenBox().Size().y, roomAbove);
    // The flag serves as 0 or 1: upwards, the list's bottom edge sits on the control's top edge;
    // downwards, its top edge hangs from the bottom.
    list.SetAnchors({0, opensUpwards}, {1, opensUpwards});
    list.SetPivot({0.5f, !opensUpwards});
    list.SetAnchoredPosition({0, 0});

    if (const Handle<ScrollView> view = _list->GetComponentInChildren<ScrollView>(); view && _options.size() > 1) {
        // 1 is the top of the view, so of five options the second scrolls to 0.75. A single option
        // would divide by zero.
        view->SetNormalizedPosition({0, 1 - static_cast<float>(_value) / (_options.size() - 1)});
    }
}

void Dropdown::Close() {
    if (_list) _list->SetActive(false);
    // The member is emptied before any row is touched, so a nested Close finds nothing left to
    // destroy.
    for (const Handle<Node>& row : std::exchange(_rows, {})) {
        if (!row) continue;
        row->SetActive(false);
        row->Destroy();
    }
}

}  // namespace tarnwick::widgets
