#pragma once

#include "engine/widgets/Widgets.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {

class SettingsScreen;

/// The control-layout editor: a mock-up of the battle's touch controls, which the player drags, scales and fades.
/// The layout is kept in Settings.ControlsPositions (as ControlsLayout keeps a place), ControlsScale and
/// ControlsAlpha; the battle applies it when it starts. A dragged control follows the finger; one finger drags one
/// control at a time.
class SettingsControlSetPage : public BaseScreenTab<SettingsScreen> {
public:
    /// Named as the battle's movable controls; each carries a StorePosition.
    std::vector<Handle<Node>> Draggable;
    std::vector<Handle<Node>> ToScale;
    std::vector<Handle<widgets::CanvasGroup>> ToAlpha;
    Handle<Node> draggingObject;
    bool once = true;

    struct ControlsClass : ControlsRecord {
        Control<widgets::EventTrigger> ControlsEventsTrigger{this, "controls"};
        Control<widgets::Text> ScaleLabel{this, "scale/Text"};
        Control<widgets::Slider> ScaleSlider{this, "scale/Slider"};
        Control<widgets::Text> AlphaLabel{this, "alpha/Text"};
        Control<widgets::Slider> AlphaSlider{this, "alpha/Slider"};
        Control<widgets::Text> Label{this, "label/Text"};
        Control<ButtonExtended> ButtonSave{this, "button save"};
        Control<widgets::Text> ButtonSaveLabel{this, "button save/label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// Remembers each control's present position as its default, unless one is remembered already.
    void Store();
    /// Back to the defaults, in the record only: the next save of the settings writes it.
    void ResetPos();
    void Init();
    void Show() override;

    void OnPointerDown(const widgets::PointerEvent& event);
    void OnDrag(const widgets::PointerEvent& event);
    void OnEndDrag(const widgets::PointerEvent& event);
    void OnPointerUp(const widgets::PointerEvent& event);

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    /// The finger, or the mouse, that holds draggingObject, and whether it has begun to drag it.
    std::optional<int> _draggingPointer;
    bool _isDragging = false;
};

}  // namespace tarnwick
