/*
 * Sets up the root object and, in every frame, fits its camera, ears and debug button to whether a
 * battle is running. OnInstanceCreated prepares the configuration and connects the panels' buttons
 * and the log to the session and error handling. OnUpdate then derives the frame's state from
 * BattleController::Instance, with UICameraClear and HearsThroughRoot making the finer choices.
 * Because it asks afresh each time, a battle that starts or ends need not report to it.
 */
#include "game/core/GameController.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/avatar/CameraModel.h"
#include "game/backend/Envelopes.h"
#include "game/battle/BattleController.h"
#include "game/battle/RealtimeClient.h"
#include "game/battle_ui/BattleScreen.h"
#include "game/core/BuildInfo.h"
#include "game/core/Config.h"
#include "game/core/LaunchOptions.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/ToastController.h"

namespace tarnwick {

TARNWICK_COMPONENT(GameController);

// Follows the IsTouch launch option of the current world, so it needs no GameController instance.
bool GameController::IsMobile() {
    return World::Current().Get<LaunchOptions>().IsTouch;
}

int GameController::AndroidBundleVersion() {
    return World::Current().Content()->Get<BuildInfo>(BuildInfo::AssetName)->AndroidBundleVersion;
}

// Builds a new list on each call, in the order weapons, dresses, skins, consumables. The pointers
// are shared with the catalogue, so a change made to an item through this list shows there too.
std::vector<ItemPtr> GameController::AllItems() const {
    std::vector<ItemPtr> items(Weapons.begin(), Weapons.end());
    items.insert(items.end(), Dresses.begin(), Dresses.end());
    items.insert(items.end(), Skins.begin(), Skins.end());
    items.insert(items.end(), Consumales.begin(), Consumales.end());
    return items;
}

// Ties each linked field to the name it has in the authored screen. A name must stay the same on
// both sides, and a new linked field needs its own line here.
void GameController::Describe(FieldTable& fields) {
    fields("ScreenManager", ScreenManager);
    fields("ToastController", ToastController);
    fields("UICamera", UICamera);
    fields("AudioListener", AudioListener);
    fields("AudioSource", AudioSource);
    fields("NoConnection", NoConnection);
    fields("ReconnectButton", ReconnectButton);
    fields("ConnectionLost", ConnectionLost);
    fields("ConLostOkButton", ConLostOkButton);
    fields("MessageTextTemplate", MessageTextTemplate);
    fields("MessageTextHolder", MessageTextHolder);
    fields("BattleTemplate", BattleTemplate);
    fields("RealtimeClient", RealtimeClient);
    fields("SoonTemplate", SoonTemplate);
    fields("CameraModel", CameraModel);
    fields("VideoTemplate", VideoTemplate);
    fields("ControlsToAlpha", ControlsToAlpha);
    fields("ControlsToScale", ControlsToScale);
    fields("Draggable", Draggable);
    fields("FpsControl", FpsControl);
    fields("DebugController", DebugController);
    fields("DebugButton", DebugButton);
    fields("ClanIcons", ClanIcons);
    fields("DailyQuestIcons", DailyQuestIcons);
    fields("ChipQualityIcons", ChipQualityIcons);
    fields("ChipTargetIcons", ChipTargetIcons);
    fields("ChipWeaponTypeIcons", ChipWeaponTypeIcons);
    fields("ChipColors", ChipColors);
}

// What comes before the early return applies to every instance, also one without panels. The
// outside services, button handlers and log listener are only for an instance whose
// ReconnectButton is linked.
void GameController::OnInstanceCreated() {
    Config::SetServerAddresses();
    ServerResponse::Phrase = Config::Get<std::string>("cipher_phrase");
    // The text is looked up when the function is called, so it can be set here, before any
    // localization has been loaded.
    BattleModeInfo::Localize = [](const std::string& key) { return LocaleManager::GetString(key); };
    GetWorld().Get<input::Device>().KeepsScreenAwake = true;

    // One that was made on demand, outside the game's scenes, only holds data.
    if (!ReconnectButton) return;
    StartOutsideServices();
    ReconnectButton->OnClick.Add(*this, [this] { StartRoutine(reconnect()); });
    ConLostOkButton->OnClick.Add(*this, &GameController::ReturnToLobby);
    Log::Listen(*this, [this](const LogEntry& entry) { OnLogged(entry); });
}

// Without a battle or a screen manager the answer is Depth. In a battle one cover is enough: the
// battle screen's own request or an open map chooser. Either screen may be null and then counts as
// not covering.
render::ClearMode GameController::UICameraClear() const {
    if (!BattleController::Instance || !ScreenManager) return render::ClearMode::Depth;
    const auto& screens = ScreenManager->Screens;
    const Handle<BattleScreen> battleScreen = screens.Battle.As<BattleScreen>();
    const bool covered =
        (battleScreen && battleScreen->UICameraClearColor()) || (screens.MapChooser && screens.MapChooser->IsShown);
    return covered ? render::ClearMode::Color : render::ClearMode::Depth;
}

// In a battle both conditions must hold. A player who is still joining hears through the root, but
// loses it as soon as PlayerController exists, even if the state is not Entered yet.
bool GameController::HearsThroughRoot() {
    const Handle<BattleController>& battle = BattleController::Instance;
    if (!battle) return true;
    // Once the player has entered, the avatar's ears take over; before it spawns, these keep the battle audible.
    return battle->State() != PlayerNetworkState::Entered && !battle->PlayerController;
}

void GameController::OnUpdate() {
    const bool inBattle = static_cast<bool>(BattleController::Instance);
    // The links are checked one by one because an instance made on demand has none of them.
    if (UICamera) {
        UICamera->GetNode().SetActive(inBattle);
        UICamera->Clear = UICameraClear();
    }
    if (AudioListener) AudioListener->SetEnabled(HearsThroughRoot());
    if (allowExitOnBack && GetWorld().Get<input::Input>().WasPressed(input::Key::Escape)) {
        GetWorld().Get<input::Device>().IsQuitting = true;
    }
    if (DebugButton) DebugButton->SetActive(!inBattle);
}

}  // namespace tarnwick
