#pragma once

#include "engine/widgets/Button.h"

namespace tarnwick::widgets {

class ToggleGroup;

/// Whether a change that code makes raises the control's event.
enum class Notify { No, Yes };

/// A switch. Its group is the authored one, or else the one on its parent.
class Toggle : public Selectable, public IClickHandler {
public:
    /// A click on the toggle that is on in a group raises true again.
    Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    /// Switching it on first switches the others of its group off.
    void SetIsOn(bool isOn, Notify notify = Notify::Yes);
    const Handle<ToggleGroup>& Group() const { return _group; }
    void SetGroup(const Handle<ToggleGroup>& group);

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;

private:
    void ShowValue();

    bool _isOn = false;
    Handle<ToggleGroup> _group;
    /// Active exactly while it is on, and while it is off.
    Handle<Node> _whenOn, _whenOff;
};

/// At most one of its toggles is on.
class ToggleGroup : public Component {
public:
    /// Whether a click can switch off the one that is on. Code always can.
    bool AllowSwitchOff = false;

    /// Empty when none is on.
    Handle<Toggle> ActiveToggle() const;
    void SetAllTogglesOff(Notify notify = Notify::Yes);

protected:
    void Describe(FieldTable& fields) override;

private:
    friend class Toggle;
    std::vector<Handle<Toggle>> _toggles;
};

}  // namespace tarnwick::widgets
