#pragma once

#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class LeadersScreen;
using LeadersTab = BaseScreenTab<LeadersScreen>;

/// One entry of the leaderboards' menu: a toggle that shows its page, with its own image lit while it is on. Without
/// a page it cannot be switched on.
class LeaderMenuButton : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Toggle> Toggle{this};
        Control<widgets::Image> BackImage{this};
        Control<widgets::Text> Text{this, "Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The page that it shows; authored, and may be empty.
    Handle<Node> Page;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;

private:
    bool _init = false;
};

/// A row of a leaderboard. Nothing fills the lists yet; the row only keeps its level text as wide as its mode says.
class LeadersScreenItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> BgSelected{this, "bg selected"};
        Control<widgets::Text> LevelText{this, "middle/level text"};
        Control<widgets::Image> Pic{this, "middle/pic"};
        Control<widgets::Text> TopMiddleText{this, "middle/texts/top middle text"};
        Control<widgets::Text> BottomMiddleText{this, "middle/texts/bottom middle text"};
        Control<widgets::Text> RightText{this, "right/right text"};
        Control<widgets::Image> RightImage{this, "right/right image"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    bool LevelTextWideMode = false;
    /// Widths of the level text, in reference units.
    float LevelTextNarrow = 55.6f;
    float LevelTextWide = 120;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;
};

/// A leaderboard page. Its list has no source yet, so it shows its empty line whenever the list has no row.
class LeadersPage : public LeadersTab {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Rect> Content{this, "Scroll View/Viewport/Content"};
        Control<widgets::Text> Title{this, "title"};
        Control<widgets::Text> EmptyText{this, "empty text"};
        // The clans page's season timer.
        OptionalControl<widgets::Text> TimeLabel{this, "time/label"};
        OptionalControl<widgets::Text> TimeDays{this, "time/days"};
        OptionalControl<widgets::Text> TimeDaysLabel{this, "time/days label"};
        OptionalControl<widgets::Text> TimeTime{this, "time/time"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

protected:
    void OnEnable() override;
    void OnUpdate() override;
    /// Writes the screen's page title and the page's own labels.
    virtual void WriteTitles() = 0;
};

class LeadersFriendsPage : public LeadersPage {
protected:
    void WriteTitles() override;
};

class LeadersPlayersPage : public LeadersPage {
public:
    /// The levels that the players' board covers.
    static constexpr int kFirstLevel = 1, kLastLevel = 4;

protected:
    void WriteTitles() override;
};

/// Also the labels of the season timer; its days and time stay as authored.
class LeadersClansPage : public LeadersPage {
protected:
    void WriteTitles() override;
};

class LeadersCraftersPage : public LeadersPage {
protected:
    void WriteTitles() override;
};

/// The leaderboards, `Screens.Leaders`: four pages (friends, players, clans of the week, builders) behind a menu.
/// It asks the backend for nothing.
class LeadersScreen : public BaseScreenWithTabs<LeadersScreen> {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> CloseButton{this, "close button"};
        Control<widgets::Text> Title{this, "title"};
        Control<widgets::Text> PageTitle{this, "page title"};
        ControlArray<LeaderMenuButton> MenuButtons{this, "menu"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    Handle<LeadersFriendsPage> Friends;
    Handle<LeadersPlayersPage> Players;
    Handle<LeadersClansPage> Clans;
    Handle<LeadersCraftersPage> Crafters;
    /// A row, a LeadersScreenItem; no code makes one yet.
    TemplateRef ItemPrefab;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnUpdate() override;
    std::vector<Handle<Tab>> TabsGet() override;
};

}  // namespace tarnwick
