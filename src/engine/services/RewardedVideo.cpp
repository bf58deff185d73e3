/*
 * Plays a card in place of a video: Load arms it, Show spends that and starts a routine that
 * raises the events in order.
 */
#include "engine/services/RewardedVideo.h"

#include "engine/widgets/Widgets.h"

namespace tarnwick::services {

void LocalRewardedVideo::Load(const std::string& /*adUnitId*/) {
    _isLoaded = _card != nullptr;
    _isLoaded ? Loaded() : FailedToLoad("there is no card to show");
}

void LocalRewardedVideo::Show() {
    // Clearing the flag here makes a second Show without a Load do nothing.
    if (std::exchange(_isLoaded, false)) _world.GetScheduler().Start(play());
}

Routine LocalRewardedVideo::play() {
    Opening();
    const Handle<Node> card = _world.Instantiate(_card);
    card->KeepAcrossScenes();
    // An earlier showing that was closed by hand left this true.
    _isClosing = false;
    card->Get("close").Require<widgets::Button>().OnClick.Add(*this, [this] { _isClosing = true; });
    Started();

    const Tween progress =
        card->Get("progress").Require<widgets::Slider>().AnimateTo(1, kSeconds).SetEase(Ease::Linear);
    while (!progress.IsDone() && !_isClosing) co_await NextFrame{};
    // Testing the tween, not the flag, still rewards a close in the very frame it finishes.
    if (progress.IsDone()) Rewarded();
    card->Destroy();
    Closed();
}

}  // namespace tarnwick::services
