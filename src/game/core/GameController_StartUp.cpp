/*
 * Takes the game from launch to a signed-in session. Init first runs prepare, which builds the
 * client and repeats until the catalogue, saves, social part and static data have loaded, then
 * applies the locale and opens the session. The order matters: sign-in needs both the Client and
 * the stored SaveData.Uid that prepare supplies. IsInit is set only once the session is open, so a
 * failed start can be tried again by calling Init anew.
 */
#include "engine/base/ScopeGuard.h"
#include "engine/input/Device.h"
#include "engine/services/Analytics.h"
#include "engine/widgets/Widgets.h"
#include "game/core/AssetManager.h"
#include "game/core/BankItem.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/LoadingController.h"
#include "game/core/Profile.h"
#include "game/core/SaveDataManager.h"
#include "game/core/SocialController.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {
namespace {

// Both waits count from the end of one try to the start of the next, so the time that the requests
// take comes on top.
constexpr float kCatalogueRetrySeconds = 1;
constexpr float kDataRetrySeconds = 5;

}  // namespace

// Callers may overlap. A second one waits for the first, then returns if that run succeeded; if it
// failed, IsInit is still false and the waiting caller makes the whole attempt itself.
Routine GameController::Init() {
    while (_isStartingUp) co_await NextFrame{};
    if (IsInit) co_return;
    const auto startingUp = HoldFlag(_isStartingUp);

    co_await prepare();
    // Must follow prepare, which reads Settings.Lang from the saves and loads the localization
    // data.
    LocaleManager::ChangeLocale(LangsExt::ToLocale(Settings.Lang));
    SetFps();
    try {
        co_await openSession();
    } catch (const std::exception&) {
        // The exception is passed on after the notice, so IsInit stays false and the caller learns
        // of the failure.
        OnNoConnection();
        throw;
    }

    IsInit = true;
    GetWorld().Get<services::Services>().Events->LogLogin();
    // The mode chooser's cards carry the room counters before it is first opened.
    if (ScreenManager && ScreenManager->Screens.MapChooser) {
        // Started but not awaited, so Init finishes without waiting for the counters.
        StartRoutine(ScreenManager->Screens.MapChooser->updateState(true));
    }
    if (DebugController) DebugController->SetActive(Config::IsDebug());
}

/// Repeats until the game data has loaded.
Routine GameController::prepare() {
    const auto mayExit = HoldFlag(allowExitOnBack);
    // Each pass starts from the beginning, with new addresses, a new Client and the saves read
    // again, even when only the static data failed.
    while (true) {
        Config::SetServerAddresses();
        // The client must exist before the catalogue is asked for below. Its hooks hold a plain
        // `this`, so the controller has to outlive the client.
        Client = std::make_shared<tarnwick::Client>(
            Config::ServerUrl(),
            Client::Hooks{[this] { OnConnectionLost(); }, [this] { OnNoConnection(); }, Config::NetworkLog,
                          // The next reload, such as the lobby's on its return, reads the player afresh.
                          [this] { ForceNextUserLoad = true; }});
        if (FpsControl) FpsControl->SetActive(Config::IsDebug());
        co_await startAnalyticsAndLoadCatalogue();
        LoadSaves();
        co_await SocialController::Worker().Init();
        co_await SocialController::Worker().LateInit();

        // A load can fail in two ways: a loader calls the callback, or it throws. Both end in this
        // one flag, which the callback may hold by reference because the load is awaited within
        // the flag's scope.
        bool loadOk = true;
        try {
            co_await loadStaticData([&loadOk] { loadOk = false; });
        } catch (const std::exception&) {
            // A damaged file is tried again like a missing one, or the game would wait behind the overlay for good.
            Log::Exception(std::current_exception());
            // The handler only notes the failure. C++ does not allow co_await inside a catch
            // block, so the notice and the wait come after it.
            loadOk = false;
        }
        if (loadOk) break;

        LoadingController::ShowNoConnection();
        co_await Seconds{kDataRetrySeconds};
    }
    AssetManager::Instance().ForgetFailures();
}

Routine GameController::startAnalyticsAndLoadCatalogue() {
    auto& outside = GetWorld().Get<services::Services>();
    if (!Config::DisableAnalytics()) {
        co_await EndOfFrame{};
        outside.Game->Initialize({.Platform = "Android",
                                  .GameKey = Config::Get<std::string>("analytics_game_key"),
                                  .SecretKey = Config::Get<std::string>("analytics_secret_key"),
                                  .CustomUserId = SocialController::Worker().UserId()});
    }
    // The check starts before the catalogue is fetched and is collected after it, so that the two
    // waits overlap.
    std::future<std::string> status = outside.Events->CheckDependencies();
    co_await loadBankCatalogue();
    // Polling with a zero timeout keeps the thread running frames; the get() below then returns at
    // once. Any result other than kAvailable is only logged, and start-up goes on.
    co_await Until{[&status] { return status.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    if (const std::string result = status.get(); result != services::EventAnalytics::kAvailable) {
        Log::Error("The analytics service is not available: {}", result);
    }
}

Routine GameController::loadBankCatalogue() {
    // Asked again every second until it reads. A failure is told once for as long as it stays the same, so that the
    // overlay does not fill up with copies of it.
    std::string lastFailure;
    while (true) {
        Received<std::string> reply;
        co_await Client->GET("mobile/products", "", reply);
        // A missing reply becomes empty text and takes the same path as a malformed one: the
        // parser throws, and the handler tells the two apart by whether the text is empty.
        const std::string text = reply.ValueOr("");
        try {
            BankItem::ReadCatalogue(text);
            // Success at the first try leaves the status line alone; it is cleared only after some
            // failure.
            if (!lastFailure.empty()) LoadingController::ShowStatus("");
            co_return;
        } catch (const std::exception& error) {
            // The reply's text is part of the message, so a different bad reply is logged again
            // even if the parser's error is the same.
            std::string failure = fmt::format("{}: json: {}", error.what(), text);
            if (text.empty()) {
                // No answer at all: the host cannot be reached, which the overlay's status line says in words.
                LoadingController::ShowNoConnection();
                if (failure != lastFailure) Log::Warning("The bank's catalogue did not come: {}", failure);
            } else if (failure != lastFailure) {
                Log::Error("{}", failure);
            }
            lastFailure = std::move(failure);
        }
        co_await Seconds{kCatalogueRetrySeconds};
    }
}

// Runs on each pass of prepare, so it has to be repeatable.
void GameController::LoadSaves() {
    SaveData = SaveDataManager::Load<tarnwick::SaveData>("save");
    Settings = SaveDataManager::Load<tarnwick::Settings>("settings");
    Settings.KeepWithinBounds();
    // NotFirstRun becomes true only in openSession. Until a sign-in has succeeded, each call
    // therefore picks the language from the device again, whatever the settings hold. A system
    // language of "ru-RU" gives RU, and "de-DE" gives EN.
    if (!SaveData.NotFirstRun || !IsDefined(Settings.Lang)) {
        Settings.Lang = GetWorld().Get<input::Device>().SystemLanguage.starts_with("ru") ? Langs::RU : Langs::EN;
        SaveSettings();
    }
    // Set before SettingsLoaded, so that whatever it calls already finds the flag true.
    SavesLoaded = true;
    SettingsLoaded();
}

// The loaders run one after another, and an error reported through onError does not stop the later
// ones. The callback is taken by value, so the coroutine's frame keeps it across the waits.
Routine GameController::loadStaticData(std::function<void()> onError) {
    // Data::Clear runs on every way out, exceptions included, so anything needed later must be
    // handed over during the load, as the map list is here.
    const ScopeGuard clear(Data::Clear);
    Data::BaseUrl = Config::ResourcesUrl();
    co_await Data::MapsLoad([this](std::vector<MapInfo> maps) { MapInfos = std::move(maps); }, onError);
    co_await loadItems(onError);
    co_await Data::LoadCameras(onError);
    co_await Data::LoadHeroLevelInfo(onError);
    co_await Data::LoadLocalization(onError);
    co_await Data::BattleModesLoad(onError);
    co_await Data::ItemPacksLoad(onError);
    co_await Data::ConstantsLoad(onError);
    co_await Data::MobilePricesLoad(onError);
}

Routine GameController::loadItems(std::function<void()> onError) {
    // Both builds use the one catalogue, since they meet in the same rooms.
    const auto keep = [this](auto... lists) { std::tie(Weapons, Dresses, Skins, Consumales) = std::tie(lists...); };
    // The callback assigns by position, so the four lists must arrive as weapons, dresses, skins
    // and consumables.
    return Data::ItemsLoad(true, keep, std::move(onError));
}

Routine GameController::ReloadOnMobileChange() {
    co_await loadItems(nullptr);
    co_await Data::LoadLocalization(nullptr);
    // Keeps the order of Init: the localization is loaded first, then the locale is applied.
    LocaleManager::ChangeLocale(LangsExt::ToLocale(Settings.Lang));
}

RoutineHandle GameController::Auth(Callback<User> callback) {
    return StartRoutine(signIn(std::move(callback)));
}

// Shared by Auth and openSession. It reads Client and SaveData, so prepare must have got that far
// first.
Routine GameController::signIn(Callback<User> callback) {
    const nlohmann::json payload = {{"u", GetWorld().Get<Profile>().DeviceUniqueIdentifier()},
                                    {"v", std::to_string(AndroidBundleVersion())}};
    return Client->Auth(Platform::DroidAnonym, SaveData.Uid, "", "", std::move(callback), payload.dump(2));
}

Routine GameController::openSession() {
    Received<User> user;
    co_await signIn(user);
    // These two change in memory at once, but this routine writes them only at Save below, after
    // the user and the clan requests have come.
    SaveData.Uid = user->Id;
    SaveData.NotFirstRun = true;
    // Created before the clan requests are asked for, since their callback appends to its
    // relations and keeps those already there.
    Character = std::make_shared<tarnwick::Character>();
    co_await LoadUser(true, *user);
    co_await Client->ClanUserGetRequests([this](std::vector<UserRelation> requests) {
        Character->ClanRelations.insert(Character->ClanRelations.end(), requests.begin(), requests.end());
    });
    Save();
    // A loop from an earlier session is stopped first, so that two do not run side by side.
    _keepAlive.Stop();
    _keepAlive = StartRoutine(keepOnline());
}

}  // namespace tarnwick
