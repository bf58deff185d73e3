/*
 * Keeps a screen's own flag in step with the manager's stack: Show raises IsShown and then puts
 * the screen on, Close takes it off and then lowers the flag. WaitUntilClosed watches that flag
 * alone, so Hide, which only switches the node off, does not end a wait.
 */
#include "game/ui/BaseScreen.h"

#include "engine/scene/FieldTable.h"
#include "game/core/GameController.h"
#include "game/ui/ControlsLayout.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(StorePosition);

void BaseScreen::Describe(FieldTable& fields) {
    fields("Blur", BlursBackground);
}

GameController& BaseScreen::GameController() const {
    return tarnwick::GameController::Instance();
}

Character& BaseScreen::Player() const {
    const auto& character = GameController().Character;
    if (!character) throw Error("There is no player before the first sign-in");
    return *character;
}

Inventory& BaseScreen::Inventory() const {
    return Player().Inventory;
}

BaseScreen& BaseScreen::Show() {
    IsShown = true;
    ScreenManager->ShowScreen(*this, true, false);
    return *this;
}

void BaseScreen::Close() {
    ScreenManager->CloseScreen(*this, true);
    IsShown = false;
}

void BaseScreen::Hide() {
    GetNode().SetActive(false);
}

void BaseScreen::Switch() {
    if (IsShown) {
        Close();
    } else {
        Show();
    }
}

Routine BaseScreen::WaitUntilClosed() {
    co_await Until{[this] { return !IsShown; }};
}

void BaseScreen::InitExecute(const std::function<void()>& action) {
    // The flag is raised before the action runs, so an action that throws or comes back here is
    // not run again.
    if (!std::exchange(_init, true)) action();
}

void StorePosition::Store() {
    // Once a place other than zero is held, later calls leave it, so Restore returns to the first
    // one.
    if (position == Vector3(0)) position = ControlsLayout::Stored(GetNode());
}

void StorePosition::Restore() {
    ControlsLayout::Place(GetNode(), position);
}

}  // namespace tarnwick
