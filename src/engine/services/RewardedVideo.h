#pragma once

#include <string>

#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace tarnwick::services {

/// An ad service's rewarded video. Showing one uses it up; Load asks for the next. Events come on the main thread.
class RewardedVideo : public System {
public:
    virtual void Load(const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Event<> Loaded;
    Event<const std::string&> FailedToLoad;
    Event<> Opening, Started, LeavingApplication;
    /// It was watched to its end. Closed follows.
    Event<> Rewarded;
    Event<> Closed;
};

/// Stands in for a video with a full-screen card that lasts a few seconds and can be closed early.
class LocalRewardedVideo final : public RewardedVideo {
public:
    static constexpr float kSeconds = 4;

    /// The card has a button "close" and a slider "progress".
    LocalRewardedVideo(World& world, TemplateRef card) : _world(world), _card(std::move(card)) {}

    void Load(const std::string& adUnitId) override;
    bool IsLoaded() const override { return _isLoaded; }
    void Show() override;

private:
    Routine play();

    World& _world;
    TemplateRef _card;
    bool _isLoaded = false;
    bool _isClosing = false;
};

}  // namespace tarnwick::services
