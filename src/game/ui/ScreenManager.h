#pragma once

#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "game/menus/MapChooserScreen.h"
#include "game/menus/SettingsScreen.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class PopupScreen;
namespace render {
class Camera;
}

/// The stack of open full screens, and the back key. One of it, on the root object's UI, lives as long as the root.
///
/// Only full screens and the popup go on the stack; tabs, overlays and the session-loss notice never do. A screen may
/// stand on it more than once: only an immediate repeat of the top is not pushed.
class ScreenManager : public Component {
public:
    /// A back press within this many seconds of the last one that found nothing to close quits.
    static constexpr double kSecondBackPress = 2.5;
    static constexpr float kBackToastSeconds = 2;

    /// One per named screen, authored by name. Those that have no screen yet stay empty. A screen's own class
    /// narrows its field here once it exists.
    struct ScreensClass {
        /// The lobby's tests and scenes may stand in a plain screen for it: `Lobby.As<LobbyScreen>()` is its own.
        Handle<BaseScreen> Lobby;
        Handle<MapChooserScreen> MapChooser;
        Handle<BaseScreen> Arsenal;
        Handle<SettingsScreen> Settings;
        Handle<BaseScreen> Bank, Friends, Leaders, Clans;
        Handle<PopupScreen> Popup;
        Handle<BaseScreen> DailyQuests, Tutor, Upgrade, Roulette, Battle;

        /// In this order, empty ones included.
        std::array<Handle<BaseScreen>, 14> All() const;
    };

    /// Top = the screen in front.
    std::vector<Handle<BaseScreen>> OpenedScreens;
    ScreensClass Screens;
    /// The same screens as Screens, in its order, without the empty ones.
    std::vector<Handle<BaseScreen>> ScreensArray;

    static constexpr bool ApplicationCanQuit = true;

    /// Empty when nothing is open.
    Handle<BaseScreen> Top() const { return OpenedScreens.empty() ? nullptr : OpenedScreens.back(); }

    /// Puts `screen` on top. `hideCurrent` deactivates the screen in front first; `alphaCurrent` leaves it active
    /// but fully transparent.
    void ShowScreen(BaseScreen& screen, bool hideCurrent, bool alphaCurrent);
    /// Pops the top entry, whatever screen it is, then deactivates `screen`. Callers close a screen only while it
    /// is on top.
    void CloseScreen(BaseScreen& screen, bool showPrevious);
    /// False when nothing may be closed: no screen, or only one and not `force`. True otherwise, also when the top
    /// screen refused to close.
    bool CloseCurrent(bool force);
    void HideCurrent();
    /// Empties the stack; no screen below is shown again.
    void CloseAll();

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void OnBackPressed();
    /// Blurs the 3D scene while the screen in front asks for it. It changes the main camera's blur only when that
    /// answer changes, so that others may use the effect too.
    void UpdateBlur();

    /// Game time of the last back press that found nothing to close. None before the first, so that a first press
    /// always asks, also in the first seconds of the game.
    double _closeRequest = -std::numeric_limits<double>::infinity();
    /// Whether the mouse cursor was held at the end of the last frame: on a desktop, the Escape that lets it go is
    /// no back press, or freeing it twice in a battle would quit the game.
    bool _wasCursorCaptured = false;
    /// What UpdateBlur last did, and to which camera.
    std::optional<bool> _blurs;
    Handle<render::Camera> _blurred;
};

}  // namespace tarnwick
