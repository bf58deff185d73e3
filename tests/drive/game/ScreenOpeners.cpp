#include "drive/game/ScreenOpeners.h"

#include "drive/game/ScreenCommands.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Text.h"
#include "game/backend/Client.h"
#include "game/core/GameController.h"
#include "game/core/LoadingController.h"
#include "game/locale/Locale.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick::drive {
namespace {

/// The session-loss panel comes up by itself once the game has started and its session token is gone.
void LoseSession(Driver& driver) {
    GameController& root = GameController::Instance();
    root.Client = std::make_shared<Client>("http://127.0.0.1:9/");
    GameController::IsInit = true;
    driver.RunFrame();
}

/// The overlay as start-up shows it when a download fails, with the longest of the hints.
void ShowLoading(Driver& driver) {
    World& world = driver.GetWorld();
    if (!LoadingController::Instance) world.Instantiate(world.Content()->Get<Template>("loading_preview"));
    LoadingController::StartLoading();
    driver.RunFrame();
    LoadingController& loading = *LoadingController::Instance;
    loading.HelpTextTop->SetText(Locale::loading_no_internet());
    std::vector<std::string> hints = LocaleManager::HelpTexts(true);
    std::ranges::copy(LocaleManager::HelpTexts(false), std::back_inserter(hints));
    if (hints.empty()) return;
    loading.HelpText->SetText(
        *std::ranges::max_element(hints, {}, [](const std::string& hint) { return hint.size(); }));
}

/// The lobby's menu once its privacy notice has been read.
void ShowLobby(Driver&) {
    GameController& root = GameController::Instance();
    root.SaveData.PrivacyShown = true;
    Manager().Screens.Lobby->Show();
}

/// The lobby as a player meets it the first time.
void ShowLobbyFirstTime(Driver&) {
    GameController::Instance().SaveData.PrivacyShown = false;
    Manager().Screens.Lobby->Show();
}

std::vector<ScreenOpener> MakeOpeners() {
    std::vector<ScreenOpener> openers = {
        {"session_loss", LoseSession},
        {"no_connection", [](Driver&) { GameController::Instance().OnNoConnection(); }},
        {"connection_lost", [](Driver&) { GameController::Instance().OnConnectionLost(); }},
        {"loading", ShowLoading},
        {"lobby", ShowLobby, true},
        {"lobby_privacy", ShowLobbyFirstTime, true},
        {"map_chooser", [](Driver&) { Manager().Screens.MapChooser->Show(); }, true},
        {"arsenal", [](Driver&) { Manager().Screens.Arsenal->Show(); }, true},
    };
    for (const std::string& kind : PopupKinds()) {
        openers.push_back({"popup_" + kind, [kind](Driver&) {
                               GameController::Instance().StartRoutine(ShowPopupKind(*Manager().Screens.Popup, kind));
                           }});
    }
    return openers;
}

}  // namespace

const std::vector<ScreenOpener>& ScreenOpeners() {
    static const std::vector<ScreenOpener> openers = MakeOpeners();
    return openers;
}

/// open [NAME]: brings up a screen as the nine-language test does ("open popup_confirm"); without a name, lists them.
DRIVER_COMMAND(open) {
    const std::string name = arguments.Rest();
    std::vector<std::string> names;
    for (const ScreenOpener& opener : ScreenOpeners()) {
        if (opener.Name == name) {
            opener.Open(driver);
            driver.RunFrame();
            return {};
        }
        names.push_back(opener.Name);
    }
    if (!name.empty()) throw Error("There is no screen opener \"{}\"", name);
    return {{"openers", names}};
}

}  // namespace tarnwick::drive
