/*
 * Presses on the mock-up are matched to an entry of Draggable, moved by the pointer's deltas and
 * written to Settings.ControlsPositions when the drag ends. draggingObject and _draggingPointer
 * are set together and cleared together, and the handlers that follow a press act only for the
 * pointer that holds the control. Show runs Init first, so the handlers are in place before the
 * page takes input. Opacity and scale take another path: the sliders' handlers save them, while
 * OnUpdate copies the sliders' values onto the mock-up.
 */
#include "game/menus/SettingsControlSetPage.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Canvas.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/SettingsScreen.h"
#include "game/ui/ControlsLayout.h"

namespace tarnwick {

TARNWICK_COMPONENT(SettingsControlSetPage);

// The lists are independent: an entry of Draggable can be moved, but it scales or fades only if
// ToScale or ToAlpha covers it too.
void SettingsControlSetPage::Describe(FieldTable& fields) {
    BaseScreenTab::Describe(fields);
    fields("Draggable", Draggable);
    fields("ToScale", ToScale);
    fields("ToAlpha", ToAlpha);
}

void SettingsControlSetPage::Store() {
    for (const Handle<Node>& node : Draggable) node->Require<StorePosition>().Store();
}

// The sliders are not touched here, because Show loads them from the settings. An empty
// ControlsPositions leaves Init nothing to place, so the controls stay where Restore put them.
void SettingsControlSetPage::ResetPos() {
    for (const Handle<Node>& node : Draggable) node->Require<StorePosition>().Restore();
    tarnwick::GameController& game = GameController::Instance();
    game.Settings.ControlsAlpha = 1;
    game.Settings.ControlsScale = 1;
    game.Settings.ControlsPositions.clear();
    // Saved at once, as every other change of a settings page is: else the old layout comes back at the next start.
    game.SaveSettings();
}

void SettingsControlSetPage::Init() {
    // The exchange yields true on the first call only. A second pass would add each handler again
    // and save every change twice.
    if (!std::exchange(once, false)) return;
    // Where the battle puts them on this screen.
    for (const auto& [name, position] : GameController::Instance().Settings.ControlsPositions) {
        // A saved name that matches no entry is passed over, and its position stays in the
        // settings.
        for (const Handle<Node>& node : Draggable) {
            if (node->Name == name) ControlsLayout::Place(*node, position);
        }
    }
    widgets::EventTrigger& trigger = *Controls.ControlsEventsTrigger;
    trigger.Down.Add(*this, [this](const widgets::PointerEvent& event) { OnPointerDown(event); });
    trigger.Drag.Add(*this, [this](const widgets::PointerEvent& event) { OnDrag(event); });
    trigger.EndDrag.Add(*this, [this](const widgets::PointerEvent& event) { OnEndDrag(event); });
    trigger.BeginDrag.Add(*this, [this](const widgets::PointerEvent& event) {
        if (draggingObject && _draggingPointer == event.PointerId) _isDragging = true;
    });
    trigger.Up.Add(*this, [this](const widgets::PointerEvent& event) { OnPointerUp(event); });
    Controls.AlphaSlider->OnValueChanged.Add(*this, [](float value) {
        tarnwick::GameController& game = GameController::Instance();
        game.Settings.ControlsAlpha = value;
        game.SaveSettings();
    });
    Controls.ScaleSlider->OnValueChanged.Add(*this, [](float value) {
        tarnwick::GameController& game = GameController::Instance();
        game.Settings.ControlsScale = value;
        game.SaveSettings();
    });
    // Nothing is saved here, since each drag and slider change has been saved already; the button
    // only goes back to the control page.
    Controls.ButtonSave->OnClick.Add(*this, [this] { Screen->Controls.ControlTab->Show(); });
}

void SettingsControlSetPage::Show() {
    Init();
    const Settings& settings = GameController::Instance().Settings;
    // Without Notify::No, merely opening the page would run the handlers that Init added and save
    // the settings.
    Controls.AlphaSlider->SetValue(settings.ControlsAlpha, widgets::Notify::No);
    Controls.ScaleSlider->SetValue(settings.ControlsScale, widgets::Notify::No);
    Screen->Controls.PageTitle->SetText(Locale::battle_control_settings());
    Controls.ButtonSaveLabel->SetText(Locale::close());
    Controls.Label->SetText(Locale::drag_button_to_new_positions());
    Controls.AlphaLabel->SetText(Locale::opacity());
    Controls.ScaleLabel->SetText(Locale::scale());
    BaseScreenTab::Show();
}

void SettingsControlSetPage::OnEnable() {
    BaseScreenTab::OnEnable();
    if (!Screen) return;
    Screen->Controls.PageArea.SetActive(false);
    Screen->Controls.Menu.SetActive(false);
}

void SettingsControlSetPage::OnDisable() {
    // A finger may still hold a control when the page goes away. If draggingObject stayed set,
    // OnPointerDown would ignore the presses of the next visit.
    draggingObject = nullptr;
    _draggingPointer.reset();
    _isDragging = false;
    if (Screen) {
        Screen->Controls.PageArea.SetActive(true);
        Screen->Controls.Menu.SetActive(true);
    }
    BaseScreenTab::OnDisable();
}

void SettingsControlSetPage::OnPointerDown(const widgets::PointerEvent& event) {
    // One finger moves one control: a second finger leaves the first one's control to it.
    if (draggingObject) return;
    // The front one, when the player has dropped one control onto another.
    for (const Handle<Node>& hit : event.Hits) {
        // The hit may be a child of a control, such as its picture, so the search climbs through
        // the parents until it meets an entry of Draggable.
        for (Handle<Node> node = hit; node; node = node->Parent()) {
            if (std::ranges::count(Draggable, node)) {
                draggingObject = node;
                _draggingPointer = event.PointerId;
                return;
            }
        }
    }
}

void SettingsControlSetPage::OnDrag(const widgets::PointerEvent& event) {
    if (!draggingObject || _draggingPointer != event.PointerId) return;
    // The control follows the finger on a screen of any shape: pixels to the screen's units.
    const widgets::Canvas* canvas = widgets::Rect::Of(*draggingObject).FindCanvas();
    // With a scale factor of 1.5, a move of 30 pixels becomes 20 units. Without a canvas the
    // pixels are used as they are.
    const Vector2 move = event.Delta / (canvas ? canvas->ScaleFactor() : 1.0f);
    draggingObject->SetLocalPosition(draggingObject->LocalPosition() + Vector3(move, 0));
}

void SettingsControlSetPage::OnEndDrag(const widgets::PointerEvent& event) {
    if (!draggingObject || _draggingPointer != event.PointerId) return;
    tarnwick::GameController& game = GameController::Instance();
    game.Settings.ControlsPositions[draggingObject->Name] = ControlsLayout::Stored(*draggingObject);
    game.SaveSettings();
    draggingObject = nullptr;
    _draggingPointer.reset();
    _isDragging = false;
}

// Once _isDragging is set, the release is left to OnEndDrag: clearing draggingObject here first
// would make OnEndDrag return before it stores the position.
void SettingsControlSetPage::OnPointerUp(const widgets::PointerEvent& event) {
    // A press that never became a drag lets go of its control.
    if (draggingObject && _draggingPointer == event.PointerId && !_isDragging) {
        draggingObject = nullptr;
        _draggingPointer.reset();
    }
}

void SettingsControlSetPage::OnUpdate() {
    // The sliders are read rather than the settings, so the preview follows the thumb and also
    // shows the values that Show set silently.
    const float scale = Controls.ScaleSlider->Value();
    for (const Handle<Node>& node : ToScale) node->SetLocalScale({scale, scale, 1});
    for (const Handle<widgets::CanvasGroup>& group : ToAlpha) group->SetAlpha(Controls.AlphaSlider->Value());
}

}  // namespace tarnwick
