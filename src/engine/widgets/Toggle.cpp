/*
 * Implements an on/off switch and the group that keeps at most one of its members on. Describe
 * only notes the group; OnBind joins it through SetGroup, which puts the toggle on the group's
 * list. From then on SetIsOn turns the others off whenever one goes on.
 */
#include "engine/widgets/Toggle.h"

#include "engine/scene/FieldTable.h"

namespace tarnwick::widgets {

TARNWICK_COMPONENT(Toggle);
TARNWICK_COMPONENT(ToggleGroup);

void Toggle::Describe(FieldTable& fields) {
    Selectable::Describe(fields);
    fields("IsOn", _isOn);
    fields("WhenOn", _whenOn);
    fields("WhenOff", _whenOff);
    // The parent's group is the default, which the Group field may replace.
    if (const Handle<Node> parent = GetNode().Parent()) _group = parent->GetComponent<ToggleGroup>();
    fields("Group", _group);
}

void Toggle::OnBind() {
    Selectable::OnBind();
    // Emptied first, or SetGroup would see no change and never register the toggle.
    SetGroup(std::exchange(_group, nullptr));
    ShowValue();
}

void Toggle::SetGroup(const Handle<ToggleGroup>& group) {
    if (group == _group) return;
    if (_group) std::erase(_group->_toggles, this);
    _group = group;
    if (!group) return;
    // Runs before this toggle is listed, so the newcomer stays on and the previous one goes off.
    if (_isOn) group->SetAllTogglesOff();
    std::erase(group->_toggles, nullptr);
    group->_toggles.emplace_back(this);
}

void Toggle::SetIsOn(bool isOn, Notify notify) {
    if (std::exchange(_isOn, isOn) == isOn) return;
    ShowValue();
    if (isOn && _group) {
        // Iterates over a copy, since handlers called by the others may change the list. Their
        // notifications come before this toggle's own.
        for (const Handle<Toggle>& other : std::vector(_group->_toggles)) {
            if (other && other != this) other->SetIsOn(false, notify);
        }
    }
    if (notify == Notify::Yes) OnValueChanged(isOn);
}

void Toggle::ShowValue() {
    if (_whenOn) _whenOn->SetActive(_isOn);
    if (_whenOff) _whenOff->SetActive(!_isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!AcceptsInput()) return;
    if (_isOn && _group && !_group->AllowSwitchOff) {
        // The active toggle stays on but still reports the click.
        OnValueChanged(true);
    } else {
        SetIsOn(!_isOn);
    }
}

void ToggleGroup::Describe(FieldTable& fields) {
    fields("AllowSwitchOff", AllowSwitchOff);
}

Handle<Toggle> ToggleGroup::ActiveToggle() const {
    const auto found = std::ranges::find_if(_toggles, [](const auto& toggle) { return toggle && toggle->IsOn(); });
    return found == _toggles.end() ? nullptr : *found;
}

void ToggleGroup::SetAllTogglesOff(Notify notify) {
    // One call is enough, as the group has at most one toggle on. AllowSwitchOff restricts clicks
    // only, not this.
    if (const Handle<Toggle> active = ActiveToggle()) active->SetIsOn(false, notify);
}

}  // namespace tarnwick::widgets
