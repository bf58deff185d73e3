/*
 * Runs the cycle of rewarded videos and passes events on to analytics. A video is requested,
 * shown, closed and perhaps rewarded, and after a pause the next one is requested. The service's
 * handlers and the routines here share AdRewardRecieved and videoRewardType, so the reward must be
 * signalled before the closing.
 */
#include "engine/services/Analytics.h"
#include "engine/services/RewardedVideo.h"
#include "game/core/Config.h"
#include "game/core/EventNames.h"
#include "game/core/GameController.h"

namespace tarnwick {

void GameController::StartOutsideServices() {
    GetWorld().Get<services::Services>().Installs->Initialize(Config::Get<std::string>("attribution_key"),
                                                              Config::Get<std::string>("application_id"));

    _video = GetWorld().Add<services::LocalRewardedVideo>(GetWorld(), VideoTemplate);
    _video->Loaded.Add(*this, [] { Log::Warning("Rewarded video: loaded"); });
    _video->FailedToLoad.Add(*this, [](const std::string& why) { Log::Warning("Rewarded video: {}", why); });
    _video->Rewarded.Add(*this, [this] { AdRewardRecieved = true; });
    _video->Closed.Add(*this, &GameController::OnVideoClosed);
    // Comes last, so that the handlers are in place before a result can arrive.
    RequestVideo();
}

void GameController::SendEvent(std::string_view eventName) {
    World::Current().Get<services::Services>().Events->LogEvent(eventName);
}

void GameController::SendEvent(std::string_view eventName, std::string_view paramName, std::string_view strValue) {
    World::Current().Get<services::Services>().Events->LogEvent(eventName, paramName, strValue);
}

void GameController::RequestVideo() {
    _video->Load(Config::Get<std::string>("ad_unit_id"));
}

bool GameController::AdVideoLoaded() const {
    return _video && _video->IsLoaded();
}

void GameController::ShowVideo(AdRewards rewardType) {
    // Reset here and not in the routine, so that the caller sees the new state without waiting for
    // the server.
    IsVideoClosed = false;
    LatestReward.reset();
    StartRoutine(showVideoAsync(rewardType));
}

Routine GameController::showVideoAsync(AdRewards rewardType) {
    co_await Client->SessionExtend();
    // Cleared before Show, or a reward from the previous video would count for this one.
    AdRewardRecieved = false;
    videoRewardType = rewardType;
    // Checked after the wait for the server, because the video's state may have changed meanwhile.
    if (AdVideoLoaded()) _video->Show();
}

void GameController::OnVideoClosed() {
    Log::Info("Rewarded video: closed");
    IsVideoClosed = true;
    if (AdRewardRecieved) {
        SendEvent(EventNames::AdViewed);
    } else {
        onVideoClosed();
    }
    // Watched or closed early, the video is used up: the next offer needs one of its own.
    StartRoutine(afterVideoClosed());
}

Routine GameController::afterVideoClosed() {
    constexpr float kSecondsToNextVideo = 5;
    if (AdRewardRecieved) {
        try {
            co_await Client->MobileAdReward(videoRewardType, [this](const Reward& reward) {
                // Called before LatestReward and the balances change, so whatever it calls still
                // finds the old values.
                onVideoReward(videoRewardType, reward);
                LatestReward = reward;
                Character->Money = SaturatingAdd(Character->Money, reward.Money1);
                Character->Crystalls = SaturatingAdd(Character->Crystalls, reward.Money2);
            });
        } catch (const std::exception&) {
            // A refusal does not cost the player every later video.
            Log::Exception(std::current_exception());
        }
    }
    // Reached with a reward, without one and after a refusal alike, so the cycle goes on in each
    // case.
    co_await Seconds{kSecondsToNextVideo};
    RequestVideo();
}

}  // namespace tarnwick
