#include "drive/Driver.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Profile.h"
#include "game/locale/LocaleManager.h"
#include "game/menus/LobbyScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick::drive {

/// signin [SECONDS]: signs in to the host of --server as the start-up does, after loading only the maps and modes of
/// the game data, and waits for it (30 s unless given). Run "screens" first when the scene has no root object.
DRIVER_COMMAND(signin) {
    const double seconds = ParseFloat(arguments.Rest()).value_or(30);
    GameController& root = GameController::Instance();
    // A test's clock runs faster than the host answers, so each frame also gives the host a moment.
    const auto await = [&driver, seconds](const RoutineHandle& routine, std::string_view what) {
        driver.AwaitAnswer([&routine] { return routine.IsDone(); }, seconds, fmt::format("{} took too long", what));
    };
    Config::SetServerAddresses();
    root.Client = std::make_shared<Client>(Config::ServerUrl(), Client::Hooks{[] {}, [] {}, Config::NetworkLog});
    Data::BaseUrl = Config::ResourcesUrl();
    const auto failed = std::make_shared<bool>(false);
    const auto onError = [failed] { *failed = true; };
    await(root.StartRoutine(Data::BattleModesLoad(onError)), "The modes");
    await(root.StartRoutine(
              Data::MapsLoad([&root](std::vector<MapInfo> maps) { root.MapInfos = std::move(maps); }, onError)),
          "The maps");
    Data::Clear();
    if (*failed) throw Error("The game data did not load");

    const nlohmann::json payload = {{"u", driver.GetWorld().Get<Profile>().DeviceUniqueIdentifier()},
                                    {"v", std::to_string(GameController::AndroidBundleVersion())}};
    Received<User> user;
    await(root.StartRoutine(root.Client->Auth(Platform::DroidAnonym, root.SaveData.Uid, "", "", user, payload.dump())),
          "The sign-in");
    if (!user) throw Error("The sign-in failed");
    root.SaveData.Uid = user->Id;
    root.Character = std::make_shared<Character>();
    await(root.StartRoutine(root.LoadUser(true, *user)), "The player");
    GameController::IsInit = true;
    return {{"player", root.Character->Id}, {"level", root.Character->Level}};
}

/// lobby: shows the lobby's menu, as the lobby scene does once the start-up is over; its refresh starts with it.
DRIVER_COMMAND(lobby) {
    const auto& manager = GameController::Instance().ScreenManager;
    if (!manager || !manager->Screens.Lobby) throw Error("There is no lobby: run \"screens\" first");
    manager->Screens.Lobby->Show();
    driver.RunFrame();
    return {{"init", GameController::IsInit}};
}

}  // namespace tarnwick::drive
