#include "drive/game/ScreenOpeners.h"

#include "drive/game/ScreenCommands.h"
#include "game/backend/Client.h"
#include "game/core/GameController.h"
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

std::vector<ScreenOpener> MakeOpeners() {
    std::vector<ScreenOpener> openers = {
        {"session_loss", LoseSession},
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
