#include "engine/base/ScopeGuard.h"
#include "engine/input/Device.h"
#include "engine/widgets/Widgets.h"
#include "game/backend/RecordJson.h"
#include "game/core/GameController.h"
#include "game/core/LaunchOptions.h"
#include "game/core/LoadingController.h"
#include "game/core/SaveDataManager.h"

namespace tarnwick {
namespace {

constexpr float kKeepAliveSeconds = 13;
constexpr double kUserReloadSeconds = 30;
constexpr double kStateReloadSeconds = 5;

}  // namespace

Routine GameController::keepOnline() {
    while (true) {
        try {
            co_await Client->Online();
        } catch (const std::exception&) {
            // One refusal must not end the loop: the next sign-in needs it.
            Log::Exception(std::current_exception());
        }
        co_await Seconds{kKeepAliveSeconds};
    }
}

Routine GameController::LoadUser(bool force, std::optional<User> user) {
    // LoadUserTime is never moved on: screens rely on a reload whenever they ask, once the first seconds are over.
    if (!force && !ForceNextUserLoad && GetClock().Time() - LoadUserTime < kUserReloadSeconds) co_return;
    ForceNextUserLoad = false;
    if (!user) co_await Client->UserGet([&user](User received) { user = std::move(received); });
    if (!user) co_return;

    std::shared_ptr<Clan> clan;
    if (user->ClanId) {
        co_await Client->ClanGetDetail(*user->ClanId, [&clan](const nlohmann::json& detail) {
            clan = FromJsonTree<std::shared_ptr<Clan>>(detail);
        });
    }
    Character->Load(*user, AllItems(), clan);
    Notifications = user->Notifications;
    co_await UpdatePlayerState(force);
}

Routine GameController::UpdatePlayerState(bool immediate) {
    if (!immediate && GetClock().Time() - PlayerStateUpdateTime < kStateReloadSeconds) co_return;
    Received<nlohmann::json> state;
    co_await Client->UserState(state);
    PlayerStateUpdateTime = GetClock().Time();
    if (!state || !state->is_object()) co_return;
    PlayerState = UserState::Read(*state);
}

void GameController::Save() {
    SaveDataManager::Save(SaveData, "save");
}

void GameController::SaveSettings() {
    SaveDataManager::Save(Settings, "settings");
}

void GameController::SetFps() {
    GetWorld().Get<input::Device>().TargetFrameRate = Settings.FpsAuto ? 0 : Settings.Fps60 ? 60 : 30;
}

void GameController::OnNoConnection() {
    LoadingController::StopLoading();
    // A root object made on demand, outside the game's scenes, has no panels to show.
    if (!NoConnection) return;
    ReconnectButton->SetInteractable(true);
    NoConnection->SetActive(true);
    GetWorld().Get<input::Device>().IsCursorCaptured = false;
}

Routine GameController::reconnect() {
    ReconnectButton->SetInteractable(false);
    // The overlay shows the start-up meanwhile, and a start-up that fails brings the panel back in front of it.
    NoConnection->SetActive(false);
    const ScopeGuard mayTryAgain([this, button = ReconnectButton] {
        // The button goes with the root object, which takes the routine along.
        if (!button) return;
        button->SetInteractable(true);
        if (!IsInit) OnNoConnection();
    });
    LoadingController::StartLoading();
    co_await Init();
    if (!IsInit) co_return;

    NoConnection->SetActive(false);
    // The panel also follows a failed battle launch, when nothing waits to take the overlay down again.
    if (GetWorld().Get<LaunchOptions>().StartsInGame()) {
        GetWorld().LoadScene("lobby");
    } else {
        LoadingController::StopLoading();
    }
}

void GameController::OnConnectionLost() {
    if (_loadingLobby) return;
    IsInit = false;
    if (!ConnectionLost) return;
    ConLostOkButton->SetInteractable(true);
    ConnectionLost->SetActive(true);
    GetWorld().Get<input::Device>().IsCursorCaptured = false;
}

void GameController::ReturnToLobby() {
    _loadingLobby = true;
    ConLostOkButton->SetInteractable(false);
    GetWorld().LoadScene("lobby");
}

void GameController::OnLobbyLoaded() {
    _loadingLobby = false;
    if (ConnectionLost) ConnectionLost->SetActive(false);
}

}  // namespace tarnwick
