#pragma once

#include <functional>
#include <vector>

#include "game/ui/Controls.h"

namespace tarnwick {

class GameController;
class Inventory;
class ScreenManager;
struct Character;

/// A full screen: a scene object that always exists, shown by switching its node on and hidden by switching it off.
///
/// Only the ScreenManager's stack decides what is in front. IsShown is true from Show (or SetAsShown) until the
/// screen is closed, whether or not it is the top one; a screen below another may be inactive or, below the popup,
/// active and invisible. Screens reach each other as `ScreenManager->Screens.<Name>`.
class BaseScreen : public ControlsMonoBehavior {
public:
    /// Set by the manager when it is created.
    Handle<tarnwick::ScreenManager> ScreenManager;
    bool IsShown = false;
    /// The 3D scene behind it is blurred while it is the top screen. Authored as `Blur`.
    bool BlursBackground = true;

    tarnwick::GameController& GameController() const;
    /// The signed-in player. Throws before the first sign-in.
    Character& Player() const;
    tarnwick::Inventory& Inventory() const;

    /// The roulette refuses while its wheel spins.
    virtual bool CanBeClosedWithBackButton() const { return true; }
    /// A desktop's Escape key, while this is the top screen: true when the screen has taken it as its own, so that
    /// the back key's rule (close, or ask and quit) does not apply. None does unless it says so.
    virtual bool TakeEscape() { return false; }
    /// Deactivates the screen in front, puts this one on top and shows it. Returns itself, for WaitUntilClosed.
    virtual BaseScreen& Show();
    /// Takes the top entry off the stack and shows the one below.
    virtual void Close();
    /// Deactivates the node; the stack and IsShown stay as they are.
    virtual void Hide();
    virtual void Switch();

    /// Ends at the first frame on which IsShown is false.
    Routine WaitUntilClosed();
    /// For a screen that is filled before it shows: a waiter started now does not end at once.
    void SetAsShown() { IsShown = true; }
    /// Runs `action` the first time only.
    void InitExecute(const std::function<void()>& action);

protected:
    void Describe(FieldTable& fields) override;

private:
    bool _init = false;
};

template <class T>
class BaseScreenTab;

/// A screen with pages. T is the concrete screen itself.
template <class T>
class BaseScreenWithTabs : public BaseScreen {
public:
    using Tab = BaseScreenTab<T>;

    /// Empty until the first Show.
    std::vector<Handle<Tab>> Tabs;
    Handle<Tab> CurrentTab;

    /// Collects the tabs on the first call and tells each its screen on every call.
    BaseScreen& Show() override;
    /// With `closeCurrent` false the tab opens over the current one, which stays current.
    void ShowTab(Tab& tab, bool closeCurrent);
    void CloseCurrent();

protected:
    /// The pages, in a fixed order: the tab fields of the screen's controls record.
    virtual std::vector<Handle<Tab>> TabsGet() = 0;
    /// What Show does first: collects the tabs on the first call and tells each its screen. A screen that may be
    /// switched on without Show, as the driver and tests do, calls it when it becomes active.
    void GiveTabsTheirScreen();

private:
    bool _hasTabs = false;
};

/// A page of a tabbed screen. Its Screen is set by the screen's Show, and a tab is never shown before that.
template <class T>
class BaseScreenTab : public ControlsMonoBehavior {
public:
    Handle<T> Screen;

    tarnwick::ScreenManager& ScreenManager() const { return *Screen->ScreenManager; }
    tarnwick::GameController& GameController() const { return Screen->GameController(); }
    Character& Player() const { return Screen->Player(); }
    tarnwick::Inventory& Inventory() const { return Screen->Inventory(); }

    /// The level-up tab opens over the current one.
    virtual bool CloseCurrentOnShow() const { return true; }
    /// Tabs fill themselves first and then call this.
    virtual void Show() { Screen->ShowTab(*this, CloseCurrentOnShow()); }
};

template <class T>
BaseScreen& BaseScreenWithTabs<T>::Show() {
    GiveTabsTheirScreen();
    return BaseScreen::Show();
}

template <class T>
void BaseScreenWithTabs<T>::GiveTabsTheirScreen() {
    if (!std::exchange(_hasTabs, true)) Tabs = TabsGet();
    for (const Handle<Tab>& tab : Tabs) tab->Screen = static_cast<T*>(this);
}

template <class T>
void BaseScreenWithTabs<T>::ShowTab(Tab& tab, bool closeCurrent) {
    if (CurrentTab && closeCurrent) CurrentTab->GetNode().SetActive(false);
    tab.GetNode().SetActive(true);
    if (closeCurrent) CurrentTab = &tab;
}

template <class T>
void BaseScreenWithTabs<T>::CloseCurrent() {
    if (CurrentTab) CurrentTab->GetNode().SetActive(false);
    CurrentTab = nullptr;
}

/// Sets a screen's IsBusy for as long as it lives, and clears it on every way out of the routine that holds it: its
/// end, an error or a stop, also while another routine still holds the flag. `const ScreenBusy busy(*Screen);`
template <class T>
class [[nodiscard]] ScreenBusy {
public:
    explicit ScreenBusy(T& screen) : _screen(&screen) { screen.IsBusy = true; }
    ScreenBusy(const ScreenBusy&) = delete;
    ScreenBusy& operator=(const ScreenBusy&) = delete;
    ~ScreenBusy() {
        if (_screen) _screen->IsBusy = false;
    }

private:
    Handle<T> _screen;
};

/// Remembers where a control was authored, for the control-layout editor's reset and for a battle's controls that the
/// player has not moved. The place is kept as the layout keeps it (ControlsLayout), so that it still holds after the
/// window has changed its shape.
class StorePosition : public Component {
public:
    /// The zero vector means that nothing is remembered yet.
    Vector3 position{0};

    void Store();
    void Restore();
};

}  // namespace tarnwick
