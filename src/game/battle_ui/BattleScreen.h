#pragma once

#include "engine/scene/Template.h"
#include "game/backend/BattleRecords.h"
#include "game/backend/PlayerRecords.h"
#include "game/battle_ui/BattleStateRules.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class BattleIngameScreenTab;
class BattlePauseScreenTab;
class BattleTeamScreenTab;
class BattleLevelupTab;
class BattleDeathScreenTab;
class BattleDuelScreenTab;
class BattleStartDeathmatchScreenTab;
class BattleEndDeathmatchScreenTab;
class BattleEndScreenTab;
class PoolManager;
class TouchHold;
namespace widgets {
class Text;
}

/// The one full screen of a battle. What the player sees is one of its tabs, chosen from the room's state, the local
/// player's state, the avatar's death and the pause; it also runs the end-of-battle sequence, the scoreboard peek
/// and the kill feed.
class BattleScreen : public BaseScreenWithTabs<BattleScreen> {
public:
    struct ControlsClass : ControlsRecord {
        Control<BattleIngameScreenTab> InGameTab{this, "in game"};
        Control<BattlePauseScreenTab> PauseTab{this, "pause"};
        Control<BattleLevelupTab> LevelupTab{this, "levelup"};
        Control<Node> RoomState{this, "room state"};
        Control<widgets::Text> RoomStateText{this, "room state/Text"};
        Control<BattleTeamScreenTab> TeamTab{this, "team"};
        Control<Node> EventScrollHolder{this, "event scroll/Viewport/event scroll holder"};
        /// Where the kill feed's lines rest between kills.
        Control<PoolManager> EventPool{this, "event pool"};
        Control<TouchHold> TopCenterTouchHold{this, "top center hold"};
        Control<BattleDeathScreenTab> DeathTab{this, "death"};
        Control<BattleDuelScreenTab> DuelTab{this, "duel"};
        Control<BattleStartDeathmatchScreenTab> DmStartTab{this, "dm start"};
        Control<BattleEndDeathmatchScreenTab> DmEndTab{this, "dm end"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The kill feed's row.
    TemplateRef BattleKillEventItemPrefab;

    /// Kept for the end tabs: the buttons do nothing while the level-up part of the end sequence runs.
    bool DisableDueToPopup = false;
    /// From the acceptance of an end-of-battle video until the reward popup after it has closed.
    bool IsShowingAd = false;
    /// The longest wait for the end of a video; after it the lobby goes on without a reward.
    static constexpr float kVideoWaitSeconds = 120;

    /// The battle is left only through its own leave buttons.
    bool CanBeClosedWithBackButton() const override { return false; }

    bool IsPaused() const { return isPaused; }
    void SetIsPaused(bool value);
    /// In a battle a desktop's Escape opens the pause tab over the round and closes it again; it never quits.
    bool TakeEscape() override;

    /// Starts an update on the root object, so that it outlives the screen's deactivation.
    void UpdateState(RoomState roomState, PlayerNetworkState state);
    /// The same with the battle's present states.
    void UpdateState();
    void RunIfNotDisabled(const std::function<void()>& action);
    bool UICameraClearColor() const;
    /// Offers a video for more of the reward of the round that has just ended, once for that end; the offer waits 4 s
    /// and goes when a round takes the player in before it is answered.
    void StartAdPopup(AdRewards rewardType, AdPotentialReward potential);
    /// The scoreboard peek, held up by the top of the screen on a phone and by the Tab key on a desktop. It belongs to
    /// the round in play: it shows over the HUD, the pause or the death card, and never over a start or end display.
    void Peek(bool isHeld);
    /// One line of the kill feed, for 5.9 s; the line comes from the screen's pool and goes back to it.
    Routine ShowKillEvent(std::string name1, bool isOwnTeam1, std::string name2, bool isOwnTeam2, WeaponType weaponType,
                          bool isSelf);
    /// Back to the lobby: the feed, the medals and the peeks go.
    void Clear();

    /// Which of the tabs is current.
    BattleTab CurrentTabKind() const;
    /// The battle's result, as the battle object stores it in the end tabs.
    std::optional<tarnwick::BattleResult> EndResult;
    /// The offers the end sequence asks for; the test sets it instead of asking the backend.
    std::function<Routine(std::function<void(AdPotentialReward)>)> RequestOffers;
    /// Whether a video is ready; the application core's answer unless a test sets it.
    std::function<bool()> VideoLoaded;
    /// The same for the popup with the video offer.
    std::function<Routine(AdRewards, AdPotentialReward, std::function<void(bool)>)> AskForVideo;

protected:
    std::vector<Handle<Tab>> TabsGet() override;
    void Describe(FieldTable& fields) override;
    /// Connects the screen to the battle already here: a screen that is not shown yet must still hear the battle.
    void OnBind() override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine updateState(RoomState roomState, PlayerNetworkState state);
    Routine endSequence(BattleMode mode, int occasion);
    Routine adPopup(AdRewards rewardType, AdPotentialReward potential, int occasion);
    void StopPeek();
    bool IsVideoLoaded();
    /// The end of the round `occasion` is still before the player: the battle's end display, or the lobby after it.
    bool IsEndBeforeThePlayer(int occasion) const;

    bool isPaused = false;
    bool videoClosed = false;
    std::optional<Reward> reward;
    bool _listening = false;
    /// Counts the rounds' ends: it moves on with every update of the battle that is not at its end, so that what an
    /// end began (its sequence, its offer) knows when a round has taken the player in.
    int _occasion = 0;
    /// The end whose sequence has run, and the one that has made its offer: each end shows and offers once.
    std::optional<int> _sequenceOf, _offerOf;
    /// The tab that the peek holds up.
    Handle<BattleEndScreenTab> _peeking;
};

}  // namespace tarnwick
