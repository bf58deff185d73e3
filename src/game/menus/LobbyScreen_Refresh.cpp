/// The lobby's refresh: the steps that run in order each time the lobby becomes active.
#include "engine/base/ScopeGuard.h"
#include "engine/input/Device.h"
#include "engine/widgets/Widgets.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/LobbyScreen.h"
#include "game/ui/BadgeController.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

// One coroutine walks the steps, and a popup or screen that one step opens holds back the next
// until it closes. Two paths leave early: an outdated build, and a refresh that finds another
// already past the privacy step.
Routine LobbyScreen::updateState() {
    PopupScreen& popup = *ScreenManager->Screens.Popup;

    // Once a build has passed, versionCheck is cleared and later refreshes skip the request.
    if (versionCheck) {
        Received<int> remote;
        co_await GameController().Client->MobileVersionGet(remote);
        const int local = GameController::AndroidBundleVersion();
        Log::Info("VERSION Local: {} Remote: {}", local, remote.ValueOr(0));
        // A missing reply counts as 0 and locks nobody out: local 41 with no reply passes, while
        // local 41 against 42 shows the popup and then quits.
        if (local < remote.ValueOr(0)) {
            co_await popup.ShowInfo(Locale::mobile_version_old(), Locale::quit(), "", nullptr, true, std::nullopt,
                                    false);
            GetWorld().Get<input::Device>().IsQuitting = true;
            co_return;
        }
        versionCheck = false;
    }

    if (!GameController().SaveData.PrivacyShown) {
        // Saved before the panel opens, so quitting while it is still up does not bring it back at
        // the next start.
        GameController().SaveData.PrivacyShown = true;
        GameController().Save();
        ShowPrivacy();
        co_await Until{[this] { return !Controls.Privacy->GetNode().IsActive(); }};
    }

    // A refresh that arrives while another is loading or showing popups ends here. A local holds
    // the flag, so it is released on whichever path this routine leaves.
    if (isBusy) co_return;
    const auto busy = HoldFlag(isBusy);

    co_await GameController().LoadUser(false, std::nullopt);

    Controls.FriendsBadge->Set(GameController().PlayerState.FriendsPending);
    Controls.ClansBadge->Set(GameController().PlayerState.ClanInvites);
    UpdateQuests();

    if (!GameController().Notifications.empty()) {
        // A copy: a reload while a popup is open may replace the list.
        const std::vector<UserNotification> notifications = GameController().Notifications;
        for (const UserNotification& notification : notifications) co_await showNotification(notification);
        // Set up after the popups and before the request: the local list is emptied on leaving
        // this block even when the backend answers with a failure, so the same popups are not
        // repeated from it.
        const ScopeGuard forgotten([this] { GameController().Notifications.clear(); });
        co_await GameController().Client->NotificationsClear([this](bool isOk) {
            if (isOk) GameController().Notifications.clear();
        });
    }

    // The exchange spends tutorOnce on the first refresh that gets here, even with the setting
    // off, so switching the setting on afterwards does not open the tutorial at the next refresh.
    if (std::exchange(tutorOnce, false) && GameController().Settings.ShowTutorialOnStartUp) {
        if (const Handle<BaseScreen>& tutor = ScreenManager->Screens.Tutor) co_await tutor->Show().WaitUntilClosed();
    }

    const auto isActive = [](const UserDailyQuest& quest) { return quest.State == DailyQuestState::Active; };
    if (Player().Level > 1 && GameController().ShowDaily && std::ranges::any_of(Player().DailyQuests.Items, isActive)) {
        if (const Handle<BaseScreen>& quests = ScreenManager->Screens.DailyQuests) {
            GameController().ShowDaily = false;
            co_await quests->Show().WaitUntilClosed();
        }
    }

    co_await showVideo();
}

// Takes the notification by value, so the coroutine keeps its own copy across the waits. It
// finishes after the popup closes, which lets updateState show them one by one.
Routine LobbyScreen::showNotification(UserNotification notification) {
    PopupScreen& popup = *ScreenManager->Screens.Popup;
    switch (notification.Type) {
        case UserNotificationType::Crystal: co_await popup.ShowRewardCrystal(notification.ValueInt); break;
        case UserNotificationType::ClanAccept:
        case UserNotificationType::ClanKick:
        case UserNotificationType::ClanDecline:
            co_await popup.ShowClanNotification(notification.Type, notification.ValueStr);
            break;
        case UserNotificationType::ChestReward: {
            if (notification.ValuesInt.size() < 2) {
                Log::Error("A chest notification without its coins and crystals");
                break;
            }
            // Shared between the popup's callback and this routine: the callback sets it, and it
            // is read once the popup is done. Off mobile the callback stays empty.
            const auto wantsVideo = std::make_shared<bool>(false);
            std::function<void()> requestVideo;
            if (GameController::IsMobile()) requestVideo = [wantsVideo] { *wantsVideo = true; };
            co_await popup.ShowChestsReward(notification.ValueInt, notification.ValuesInt[0], notification.ValuesInt[1],
                                            requestVideo, false);
            if (*wantsVideo) co_await chestVideo();
            break;
        }
        case UserNotificationType::DailyQuest: {
            std::vector<UserDailyQuest> quests;
            try {
                // One id that cannot be found drops the whole popup, not just that quest.
                for (const int id : notification.ValuesInt) quests.push_back(Player().DailyQuests.GetById(id));
            } catch (const std::exception&) {
                // A quest that a later swap replaced: the popup would name the wrong one.
                Log::Exception(std::current_exception());
                break;
            }
            co_await popup.ShowDailyQuest(quests);
            break;
        }
        case UserNotificationType::DailyQuestAll:
            co_await popup.ShowRewardCrystal(Player().DailyQuests.RewardFinishedMoney2, Locale::popup_daily_all_task());
            co_await popup.ShowChestKeyReceived(1);
            break;
        default: Log::Error("Unknown notification: {}", EnumName(notification.Type)); break;
    }
}

// Waits in two stages with a time limit each: first for the video to close, then for the reward,
// which may arrive after the closing. Running out of time in either stage ends the routine without
// a popup.
Routine LobbyScreen::chestVideo() {
    auto& root = GameController();
    root.ShowVideo(AdRewards::Chest);
    const double closeBy = GetClock().Time() + kVideoCloseSeconds;
    co_await Until{[&root, this, closeBy] { return root.IsVideoClosed || GetClock().Time() > closeBy; }};
    if (!root.IsVideoClosed || !root.AdRewardRecieved) co_return;
    const double rewardBy = GetClock().Time() + kVideoRewardSeconds;
    co_await Until{[&root, this, rewardBy] { return root.LatestReward || GetClock().Time() > rewardBy; }};
    if (!root.LatestReward) co_return;
    const Reward reward = *root.LatestReward;
    if (reward.Money1 >= 1 || reward.Money2 >= 1) {
        co_await ScreenManager->Screens.Popup->ShowChestsReward(1, reward.Money1, reward.Money2, nullptr, true);
    }
}

Routine LobbyScreen::showVideo() {
    auto& root = GameController();
    if (!once || Player().Experience == 0) co_return;
    const double loadedBy = GetClock().Time() + kVideoLoadSeconds;
    co_await Until{[&root, this, loadedBy] { return root.AdVideoLoaded() || GetClock().Time() > loadedBy; }};
    // Without a video the offer waits for a later refresh.
    if (!root.AdVideoLoaded()) co_return;
    // Spent as soon as a video is ready, before the battle check, so a refresh that finds a battle
    // in front uses up the offer too.
    once = false;
    if (ScreenManager->Screens.Battle && ScreenManager->Screens.Battle->IsShown) co_return;
    const auto watch = [](bool answer) {
        if (answer) tarnwick::GameController::Instance().ShowVideo(AdRewards::R1);
    };
    co_await ScreenManager->Screens.Popup->ShowAdVideoOnStart({*this, watch});
}

// Answers the R1 video that showVideo offers; chestVideo presents the result of its own Chest
// video.
void LobbyScreen::OnVideoReward(AdRewards kind, const Reward& reward) {
    // The other occasions have notices of their own.
    // A battle launched meanwhile ends the thanks with the refresh: they belong to the lobby.
    if (kind == AdRewards::R1) _refreshes.push_back(GameController().StartRoutine(rewardNotice(reward)));
}

// The reward is copied into the coroutine, because the caller's reference may be gone once the
// delay has passed.
Routine LobbyScreen::rewardNotice(Reward reward) {
    co_await Seconds{kRewardNoticeDelay};
    co_await ScreenManager->Screens.Popup->ShowRewardPopup(reward, Locale::ad_reward_start_popup_text());
}

}  // namespace tarnwick
