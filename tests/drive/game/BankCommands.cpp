#include "drive/game/BankCommands.h"

#include "drive/game/ScreenCommands.h"
#include "game/core/BankItem.h"
#include "game/core/GameController.h"
#include "game/menus/BankScreen.h"
#include "game/menus/TutorScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick::drive {

void ShowBank(Driver& driver, BankItemType tab) {
    GameController& root = GameController::Instance();
    if (BankItem::Items.empty()) {
        if (!root.Client) throw Error("Nobody is signed in: run \"signin\" first");
        Received<std::string> reply;
        const RoutineHandle request = root.StartRoutine(root.Client->GET("mobile/products", "", reply));
        driver.AwaitAnswer([&request] { return request.IsDone(); }, 30, "The catalogue took too long");
        BankItem::ReadCatalogue(reply.ValueOr("[]"));
    }
    const Handle<BankScreen> bank = Manager().Screens.Bank.As<BankScreen>();
    if (!bank) throw Error("There is no bank");
    bank->Show(tab);
}

/// bank [Coin|Crystall|Medal]: reads the bank's catalogue from the signed-in host once, and shows the bank on that
/// tab (coins unless given).
DRIVER_COMMAND(bank) {
    const std::string tab(arguments.Rest());
    ShowBank(driver, tab.empty() ? BankItemType::Coin : ParseEnum<BankItemType>(tab));
    driver.RunFrame();
    return {{"packs", BankItem::Items.size()}};
}

/// tutor: shows the tutorial from its first frame.
DRIVER_COMMAND(tutor) {
    const Handle<TutorScreen> tutor = Manager().Screens.Tutor.As<TutorScreen>();
    if (!tutor) throw Error("There is no tutorial");
    tutor->Show();
    driver.RunFrame();
    return {{"frames", tutor->Frames().size()}};
}

}  // namespace tarnwick::drive
