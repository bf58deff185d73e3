#pragma once

#include <array>
#include <optional>

#include "engine/base/Callback.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "game/backend/Client.h"
#include "game/core/Character.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"
#include "game/core/UserState.h"

namespace tarnwick {
namespace audio {
class AudioListener;
class AudioSource;
}  // namespace audio
namespace render {
class Camera;
}
namespace services {
class RewardedVideo;
}
namespace widgets {
class Button;
class CanvasGroup;
}  // namespace widgets
class CameraModel;
class RealtimeClient;
class ScreenManager;
class ToastController;

using AdVideoEvent = Event<AdRewards, const Reward&>;

/// The root object: the session, the player, the catalogue and the links to everything that all scenes share.
/// It is made with the first scene and lives as long as the world.
///
/// Its topics have a file each: GameController_StartUp, _Session, _Errors, _Video, _Battle and _Icons.
class GameController : public Singleton<GameController> {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    /// The phone build. Both are false on the desktop.
    static bool IsMobile();
    static bool IsMobileOrStandalone() { return IsMobile(); }
    static int AndroidBundleVersion();

    // The session.

    /// From the end of Init until the connection is lost.
    static inline bool IsInit = false;
    /// Null before the first Init. Each pass of Init makes a new one, which ends the old one's requests.
    std::shared_ptr<tarnwick::Client> Client;
    tarnwick::SaveData SaveData;
    tarnwick::Settings Settings;
    /// Raised when Init has read Settings from its file.
    Event<> SettingsLoaded;
    /// From the first time that Init has read SaveData and Settings from their files.
    bool SavesLoaded = false;
    /// Null before the first sign-in. Each sign-in makes a new one.
    std::shared_ptr<tarnwick::Character> Character;
    UserState PlayerState;
    std::vector<UserNotification> Notifications;
    bool ForceNextUserLoad = false;
    /// Until the lobby has shown the daily quests.
    bool ShowDaily = true;

    /// Loads the game data and the saves, and signs in. Does nothing while IsInit.
    Routine Init();
    /// Signs in again, on the root object.
    RoutineHandle Auth(Callback<User> callback = {});
    /// Refreshes Character from `user`, or else from the backend.
    Routine LoadUser(bool force = false, std::optional<User> user = std::nullopt);
    /// Refreshes PlayerState; unless `immediate`, at most every few seconds.
    Routine UpdatePlayerState(bool immediate = false);
    Routine ReloadOnMobileChange();
    void Save();
    void SaveSettings();
    void SetFps();

    /// The sign-in or a map failed: offers to start up again.
    void OnNoConnection();
    /// A request got no reply: ends the session, and offers the way back to the lobby.
    void OnConnectionLost();
    void OnLobbyLoaded();

    // The catalogue.

    std::vector<ItemWeaponPtr> Weapons;
    std::vector<ItemArmorPtr> Dresses;
    std::vector<ItemSkinPtr> Skins;
    std::vector<ItemConsumablePtr> Consumales;
    /// The first is MapInfo::Random.
    std::vector<MapInfo> MapInfos;
    /// Packs are not among them.
    std::vector<ItemPtr> AllItems() const;

    // Battles.

    /// Leaves the menus, or the present battle, for a new one.
    void StartBattle(MapInfo mapInfo, BattleModeInfo modeInfo);

    // Rewarded videos, one at a time. Wait for IsVideoClosed; LatestReward follows if the backend grants one.

    bool AdVideoLoaded() const;
    void ShowVideo(AdRewards rewardType);
    bool IsVideoClosed = false;
    /// The video was watched to its end.
    bool AdRewardRecieved = false;
    std::optional<Reward> LatestReward;
    /// Before LatestReward and the player's money change.
    AdVideoEvent onVideoReward;
    /// Only for a video that was closed early.
    Event<> onVideoClosed;

    // Analytics and the remote log. Every logged error is shown and posted by itself.

    static void SendEvent(std::string_view eventName);
    static void SendEvent(std::string_view eventName, std::string_view paramName, std::string_view strValue);
    void ShowError(const std::string& error, const std::string& stack = {});
    static RoutineHandle SendLog(std::string message, nlohmann::json data = nullptr);
    static RoutineHandle SSendLog(std::string message);

    // Icons.

    /// For the quality, the target and the weapon type. Throws for a chip that has none.
    std::array<SpriteRef, 3> ChipIconsGet(const Chip& chip) const;
    static std::string DailyQuestIconNameGet(DailyQuestType type);
    SpriteRef DailyQuestIconGet(DailyQuestType type) const;

    // Authored in content/screens/root.xml.

    Handle<tarnwick::ScreenManager> ScreenManager;
    Handle<tarnwick::ToastController> ToastController;
    Handle<tarnwick::RealtimeClient> RealtimeClient;
    Handle<tarnwick::CameraModel> CameraModel;
    Handle<render::Camera> UICamera;
    Handle<audio::AudioListener> AudioListener;
    Handle<audio::AudioSource> AudioSource;
    Handle<Node> NoConnection, ConnectionLost;
    Handle<widgets::Button> ReconnectButton, ConLostOkButton;
    TemplateRef MessageTextTemplate, BattleTemplate, SoonTemplate, VideoTemplate;
    Handle<Node> MessageTextHolder;
    std::vector<Handle<widgets::CanvasGroup>> ControlsToAlpha;
    std::vector<Handle<Node>> ControlsToScale, Draggable;
    Handle<Node> FpsControl, DebugController, DebugButton;
    std::vector<SpriteRef> ClanIcons, DailyQuestIcons, ChipQualityIcons, ChipTargetIcons, ChipWeaponTypeIcons;
    /// By chip quality.
    std::vector<Color> ChipColors;

    /// How the UI camera clears in this frame: to its colour while a battle's start or end display, or the mode
    /// chooser, covers the map; else it leaves the picture as it is.
    render::ClearMode UICameraClear() const;
    /// Whether the root object's ears hear in this frame: outside a battle, and in one until the local avatar has
    /// spawned or the player has entered.
    static bool HearsThroughRoot();

protected:
    void Describe(FieldTable& fields) override;
    void OnInstanceCreated() override;
    void OnUpdate() override;
    void OnDestroy() override { IsInit = false; }

private:
    Routine prepare();
    Routine startAnalyticsAndLoadCatalogue();
    Routine loadBankCatalogue();
    void LoadSaves();
    Routine loadStaticData(std::function<void()> onError);
    Routine loadItems(std::function<void()> onError);
    Routine signIn(Callback<User> callback);
    Routine openSession();

    Routine keepOnline();
    Routine reconnect();
    void ReturnToLobby();

    void OnLogged(const LogEntry& entry);
    std::string WithoutSecrets(std::string text) const;
    Routine showErrorAsync(std::string error);
    Routine sendLog(std::string message, bool isError, std::string stack, nlohmann::json data, std::string appPostfix);

    void StartOutsideServices();
    void RequestVideo();
    void OnVideoClosed();
    Routine showVideoAsync(AdRewards rewardType);
    Routine afterVideoClosed();

    Routine startBattleAsync(MapInfo mapInfo, BattleModeInfo modeInfo);
    /// A launch that ends before the map loads takes the overlay down and leaves the player where a tap leads on.
    void abandonLaunch();

    // Seconds on the game clock.
    double PlayerStateUpdateTime = -100;
    double LoadUserTime = 0;

    bool _isStartingUp = false;
    /// From the OK of the connection-lost panel until the lobby has started.
    bool _loadingLobby = false;
    bool allowExitOnBack = false;
    RoutineHandle _keepAlive;
    Handle<services::RewardedVideo> _video;
    AdRewards videoRewardType{};
    std::optional<MapInfo> _loadedMap;
};

}  // namespace tarnwick
