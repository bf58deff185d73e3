/*
 * Runs the leaderboards' menu and its four pages. The screen gives the tabs their screen and
 * switches on the first menu entry; after that each toggle's handler shows or hides its own page.
 * A page that is enabled writes the screen's shared page title and its own labels through
 * WriteTitles, then keeps its empty line in step with its rows.
 */
#include "game/menus/LeadersScreen.h"

#include <algorithm>

#include "engine/scene/FieldTable.h"
#include "game/locale/Locale.h"

namespace tarnwick {

TARNWICK_COMPONENT(LeaderMenuButton);
TARNWICK_COMPONENT(LeadersScreenItem);
TARNWICK_COMPONENT(LeadersFriendsPage);
TARNWICK_COMPONENT(LeadersPlayersPage);
TARNWICK_COMPONENT(LeadersClansPage);
TARNWICK_COMPONENT(LeadersCraftersPage);
TARNWICK_COMPONENT(LeadersScreen);

// The menu.

void LeaderMenuButton::Describe(FieldTable& fields) {
    ControlsMonoBehavior::Describe(fields);
    fields("Page", Page);
}

void LeaderMenuButton::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    if (std::exchange(_init, true)) return;
    // The handler below runs only on a change, so the image first has to be matched to the
    // toggle's present state.
    Controls.BackImage->SetEnabled(Controls.Toggle->IsOn());
    Controls.Toggle->OnValueChanged.Add(*this, [this](bool isOn) {
        if (Page) Page->SetActive(isOn);
        Controls.BackImage->SetEnabled(isOn);
    });
    // Read only on the first enabling, so a Page assigned later would not unlock the toggle.
    Controls.Toggle->SetInteractable(static_cast<bool>(Page));
}

// A row.

void LeadersScreenItem::Describe(FieldTable& fields) {
    ControlsMonoBehavior::Describe(fields);
    fields("LevelTextWideMode", LevelTextWideMode);
    fields("LevelTextNarrow", LevelTextNarrow);
    fields("LevelTextWide", LevelTextWide);
}

void LeadersScreenItem::OnUpdate() {
    if (!Controls.LevelText) return;
    // Set on every update, so a change of mode or width shows at the next one.
    Controls.LevelText->GetRect().SetWidth(LevelTextWideMode ? LevelTextWide : LevelTextNarrow);
}

// The pages.

void LeadersPage::OnEnable() {
    LeadersTab::OnEnable();
    // The WriteTitles overrides use Screen without a test, so this check has to come before them.
    if (!Screen) return;
    WriteTitles();
    Controls.EmptyText->SetText(Locale::leaders_empty());
    OnUpdate();
}

void LeadersPage::OnUpdate() {
    const auto& rows = Controls.Content->GetNode().Children();
    // Inactive rows do not count: an empty list and a list of two hidden rows both show the line.
    Controls.EmptyText.SetActive(std::ranges::none_of(rows, [](const Node* row) { return row->IsActive(); }));
}

void LeadersFriendsPage::WriteTitles() {
    Screen->Controls.PageTitle->SetText(Locale::friends());
    Controls.Title->SetText(Locale::top_friends());
}

void LeadersPlayersPage::WriteTitles() {
    Screen->Controls.PageTitle->SetText(Locale::players());
    Controls.Title->SetText(Locale::player_levels_0_1(kFirstLevel, kLastLevel));
}

void LeadersClansPage::WriteTitles() {
    Screen->Controls.PageTitle->SetText(Locale::clans());
    Controls.Title->SetText(Locale::clans_that_gathered_most_medals_during_past_week());
    // The timer's controls are optional, so each is tested before it is written.
    if (Controls.TimeLabel) Controls.TimeLabel->SetText(Locale::season_ends_in());
    if (Controls.TimeDaysLabel) Controls.TimeDaysLabel->SetText(Locale::d());
}

void LeadersCraftersPage::WriteTitles() {
    Screen->Controls.PageTitle->SetText(Locale::builders());
    Controls.Title->SetText(Locale::top_builders());
}

// The screen.

void LeadersScreen::Describe(FieldTable& fields) {
    BaseScreen::Describe(fields);
    fields("Friends", Friends);
    fields("Players", Players);
    fields("Clans", Clans);
    fields("Crafters", Crafters);
    fields("ItemPrefab", ItemPrefab);
}

std::vector<Handle<LeadersScreen::Tab>> LeadersScreen::TabsGet() {
    return {Friends, Players, Clans, Crafters};
}

void LeadersScreen::OnEnable() {
    BaseScreen::OnEnable();
    // Has to precede the activation below, because a page without its screen leaves OnEnable
    // before writing its titles.
    GiveTabsTheirScreen();
    InitExecute([this] {
        // The menu needs at least one entry, as the first is taken without a check.
        const Handle<LeaderMenuButton> first = Controls.MenuButtons[0];
        first->Controls.Toggle->SetIsOn(true);
        // Activated directly as well, since the toggle's handler does not run if the toggle was
        // already on or has no handler yet.
        if (first->Page) first->Page->SetActive(true);
        Controls.CloseButton->OnClick.Add(*this, [this] { Close(); });
    });
    OnUpdate();
}

void LeadersScreen::OnUpdate() {
    Controls.Title->SetText(Locale::leaders());
    // Holds the text functions, not their results, in the order of the menu's entries.
    const Locale::Key labels[] = {Locale::friends, Locale::top_players, Locale::top_clans, Locale::builders};
    // Stops at the shorter of the two: three buttons take the first three captions, and a fifth
    // would keep its authored text.
    for (size_t i = 0; i < std::size(labels) && i < Controls.MenuButtons.size(); ++i) {
        Controls.MenuButtons[i]->Controls.Text->SetText(labels[i]());
    }
}

}  // namespace tarnwick
