#pragma once

#include <chrono>

#include "engine/scene/Template.h"
#include "game/backend/PlayerRecords.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {
namespace widgets {
class Button;
class Image;
class Rect;
class Text;
}  // namespace widgets
class BadgeController;

/// The main menu between battles, `Screens.Lobby`. It lies over the 3D lobby set, beside the hero and the chest.
///
/// Every activation starts the refresh on the root object, so that it goes on while other screens cover the lobby.
/// The flags that make a step happen once (version check, tutorial, video offer) hold for the whole run of the game,
/// because the screen lives as long as the root object. Only one refresh passes the busy check at a time, and every
/// wait for something outside the game has a bound, so a refresh always ends and the next activation runs in full.
class LobbyScreen : public BaseScreen {
public:
    static constexpr int kQuestSlots = 3;
    /// How long the offer waits for a video to load; without one it is made at a later refresh.
    static constexpr double kVideoLoadSeconds = 10;
    /// How long a chest's video may take to be watched and closed.
    static constexpr double kVideoCloseSeconds = 120;
    /// How long the backend may take to grant a watched video's reward.
    static constexpr double kVideoRewardSeconds = 20;
    /// Between a video's reward and its notice.
    static constexpr float kRewardNoticeDelay = 1;

    struct ControlsClass : ControlsRecord {
        Control<ButtonExtended> ButtonStartBattle{this, "bottom/battle"};
        Control<widgets::Text> BuildInfoText{this, "build info"};
        Control<ButtonExtended> ArsenalButton{this, "bottom/arsenal"};
        Control<widgets::Text> NameText{this, "top left/bars/name/Text"};
        Control<widgets::Text> BtnArsenalLabel{this, "bottom/arsenal/title"};
        Control<widgets::Text> BtnBattleLabel{this, "bottom/battle/title"};
        Control<ButtonExtended> SettingsButton{this, "top left/settings"};
        Control<widgets::Text> CraftButtonLabel{this, "bottom/craft/title"};
        Control<widgets::Text> NewsButtonLabel{this, "bottom/news/title"};
        Control<widgets::Text> FriendsButtonLabel{this, "bottom/friends/title"};
        Control<widgets::Text> ClansButtonLabel{this, "bottom/clans/title"};
        Control<widgets::Text> LeadersButtonLabel{this, "bottom/leaders/title"};
        Control<widgets::Text> SocialButtonLabel{this, "bottom/social/title"};
        Control<widgets::Text> MiniGamesButtonLabel{this, "bottom/mini games/title"};
        Control<ButtonExtended> FriendsButton{this, "bottom/friends"};
        Control<ButtonExtended> LeadersButton{this, "bottom/leaders"};
        Control<ButtonExtended> ClansButton{this, "bottom/clans"};
        Control<BadgeController> FriendsBadge{this, "bottom/friends/badge"};
        Control<BadgeController> ClansBadge{this, "bottom/clans/badge"};
        Control<widgets::Text> ClansSeasonLabel{this, "bottom/clans/Image/season label"};
        Control<widgets::Text> ClansSeasonTime{this, "bottom/clans/Image/season time"};
        Control<widgets::Rect> DailyQuestsHolder{this, "daily quests holder"};
        Control<widgets::Image> Privacy{this, "privacy"};
        Control<widgets::Text> PrivacyText{this, "privacy/Scroll View/Viewport/Content/privacy text"};
        Control<widgets::Button> PrivacyButtonClose{this, "privacy/button close"};
        Control<widgets::Image> Season{this, "bottom/clans/Image"};
        Control<ButtonExtended> Tutor{this, "top left/tutor"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The template of one quest widget, a LobbyDailyQuestItem.
    TemplateRef DailyQuestItemPrefab;
    /// The privacy notice in English and in Russian.
    std::string PrivacyEn, PrivacyRu;
    /// Entries that open the bank, the prize chest and the daily quests; each may be absent.
    Handle<widgets::Button> BankButton, ChestButton, QuestsButton;
    /// Their captions, written with the other labels.
    Handle<widgets::Text> BankLabel, ChestLabel, QuestsLabel, SettingsLabel, TutorLabel, PrivacyCloseLabel;

    /// The season line: hours, minutes and seconds, after the days and the text of `d` when there is a day or more.
    /// A season that is over reads 00:00:00.
    static std::string SeasonTime(std::chrono::seconds left, const std::string& days);

    /// Opens the privacy panel in the player's language. Its close button only hides it.
    void ShowPrivacy();
    /// The bank, on its coin tab.
    void OpenBank();
    bool IsBusy() const { return isBusy; }
    /// Ends the refreshes under way: a battle launch leaves the lobby, and none of their popups and screens belongs
    /// over the battle. What they had not shown yet waits for the next refresh.
    void StopRefresh();

    /// The whole refresh, as each activation starts it on the root object.
    Routine updateState();
    /// The rewarded-video offer: the refresh's last step.
    Routine showVideo();

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    void BindButtons();
    void UpdateQuests();
    /// The popups of one queued notification, then those of its video if the player asks for one.
    Routine showNotification(UserNotification notification);
    Routine chestVideo();
    void OnVideoReward(AdRewards kind, const Reward& reward);
    Routine rewardNotice(Reward reward);

    bool isBusy = false;
    /// The refreshes started, which run on the root object.
    std::vector<RoutineHandle> _refreshes;
    bool once = true;
    bool versionCheck = true;
    bool tutorOnce = true;
};

}  // namespace tarnwick
