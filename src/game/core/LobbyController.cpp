#include "game/core/LobbyController.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/battle/RealtimeClient.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/core/GameController.h"
#include "game/core/LoadingController.h"
#include "game/ui/FakeProgress.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(LobbyController);
TARNWICK_COMPONENT(PlayerBarController);

void LobbyController::Describe(FieldTable& fields) {
    fields("PrizeChest", PrizeChest);
    fields("ChestKey", ChestKey);
    fields("ChestKeyArrows", ChestKeyArrows);
    fields("Hero", Hero);
}

void LobbyController::OnStart() {
    // The chest is a copy of its template, made after the scene's links were read: its parts are found by name.
    if (PrizeChest) {
        if (!ChestKey) ChestKey = PrizeChest->Find("prize_chest/key");
        if (!ChestKeyArrows) ChestKeyArrows = PrizeChest->Find("prize_chest/arrows");
    }
    StartRoutine(startAsync());
}

Routine LobbyController::startAsync() {
    while (!LoadSceneOnStart::IsReady()) co_await NextFrame{};

    GameController& root = GameController::Instance();
    // The battle screen lives on the root object: what the last battle left on it goes.
    if (const Handle<BattleScreen> battle =
            root.ScreenManager ? root.ScreenManager->Screens.Battle.As<BattleScreen>() : nullptr) {
        battle->UpdateState(RoomState::None, PlayerNetworkState::None);
        battle->Clear();
        if (battle->IsShowingAd) {
            // The video plays over the lobby, which is not ready yet: the overlay would hide it.
            LoadingController::StopLoading();
            while (battle && battle->IsShowingAd) co_await NextFrame{};
        }
    }

    if (root.ScreenManager) root.ScreenManager->CloseAll();
    root.OnLobbyLoaded();
    LoadingController::StartLoading();

    // The way back from a battle does not leave the game's room: a player in the lobby is no one's opponent. A room
    // service that no longer answers must not keep the lobby behind the overlay.
    if (const Handle<RealtimeClient> realtime = root.RealtimeClient; realtime && realtime->Joined) {
        const RoutineHandle leaving = realtime->StartRoutine(realtime->LeaveRoom());
        const double since = GetClock().Time();
        co_await Until{[&] { return leaving.IsDone() || GetClock().Time() - since > RealtimeClient::kPatience; }};
        if (!leaving.IsDone()) {
            leaving.Stop();
            if (realtime) realtime->Disconnect();
        }
    }

    // Start-up runs on the root object, so that a reconnect from its panel can finish what this one began.
    root.StartRoutine(root.Init());
    while (!GameController::IsInit) co_await NextFrame{};
    UpdateLobby();

    if (LoadingController::Instance) {
        if (const auto progress = LoadingController::Instance->GetNode().GetComponentInChildren<FakeProgress>()) {
            progress->Complete();
        }
    }
    co_await Seconds{kShowLobbyDelay};
    LoadingController::StopLoading();
    if (root.ScreenManager && root.ScreenManager->Screens.Lobby) root.ScreenManager->Screens.Lobby->Show();
}

void LobbyController::OnUpdate() {
    UpdateLobby();
}

void LobbyController::UpdateLobby() {
    if (!GameController::IsInit) return;
    GameController& root = GameController::Instance();
    if (!root.Character) return;

    const bool hasKeys = root.Character->ChestKeys > 0;
    if (ChestKey) ChestKey->SetActive(hasKeys);
    if (ChestKeyArrows) ChestKeyArrows->SetActive(hasKeys);

    if (!audioSource) audioSource = GetNode().FindComponent<audio::AudioSource>();
    if (audioSource) {
        audioSource->Volume = root.Settings.Volume;
        audioSource->Mute = !root.Settings.MusicEnabled;
    }

    OpenRouletteOnChestTap();
}

void LobbyController::OpenRouletteOnChestTap() {
    const auto& input = GetWorld().Get<input::Input>();
    std::optional<Vector2> pointer;
    if (input.WasPressed(input::MouseButton::Left)) pointer = input.MousePosition();
    for (const input::Touch& touch : input.Touches()) {
        if (touch.Phase == input::TouchPhase::Began && !pointer) pointer = touch.Position;
    }
    if (!pointer || !PrizeChest) return;

    const ScreenManager* screens = GameController::Instance().ScreenManager.Get();
    if (!screens || !screens->Top() || screens->Top() != screens->Screens.Lobby) return;
    const Handle<render::Camera> camera = render::Camera::Main();
    if (!camera) return;

    const auto ray = camera->ScreenPointToRay(*pointer);
    const auto hit = GetWorld().Get<physics::Physics>().Raycast({ray.Origin, ray.Direction}, kChestReach,
                                                                LayerMask::Of(Layer("hit")));
    if (!hit || !screens->Screens.Roulette) return;
    for (Handle<Node> node = hit->Collider->GetNode(); node; node = node->Parent()) {
        if (node == PrizeChest) {
            screens->Screens.Roulette->Show();
            return;
        }
    }
}

void PlayerBarController::Describe(FieldTable& fields) {
    fields("Type", Type);
}

void PlayerBarController::OnUpdate() {
    if (!GameController::IsInit || Type != BarType::Exp) return;
    const auto& character = GameController::Instance().Character;
    if (!character) return;
    if (Controls.TextLeft) Controls.TextLeft->SetText(std::to_string(character->Level));
    Controls.TextRight->SetText(fmt::format("{}/{}", character->Experience, character->NextLevelExp()));
    Controls.Slider->SetValue(character->ExpRatio(), widgets::Notify::No);
}

}  // namespace tarnwick
