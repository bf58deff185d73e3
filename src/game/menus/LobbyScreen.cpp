/*
 * Runs the lobby's buttons, labels, quest widgets, season clock and privacy panel. Each activation
 * frees the mouse and, if the game is set up, makes sure the buttons are bound and starts a
 * refresh on the GameController. The handles of those refreshes stay in _refreshes, so that
 * StopRefresh can end them from outside. OnUpdate rewrites the labels and the clock from the
 * current player, and until there is a character it touches only the build line.
 */
#include "game/menus/LobbyScreen.h"

#include "engine/input/Device.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/BuildInfo.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/LobbyDailyQuestItem.h"
#include "game/menus/MapChooserScreen.h"
#include "game/menus/MenuButtons.h"
#include "game/ui/BadgeController.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {

TARNWICK_COMPONENT(LobbyScreen);

void LobbyScreen::Describe(FieldTable& fields) {
    BaseScreen::Describe(fields);
    fields("DailyQuestItemPrefab", DailyQuestItemPrefab);
    fields("PrivacyEn", PrivacyEn);
    fields("PrivacyRu", PrivacyRu);
    fields("BankButton", BankButton);
    fields("ChestButton", ChestButton);
    fields("QuestsButton", QuestsButton);
    fields("BankLabel", BankLabel);
    fields("ChestLabel", ChestLabel);
    fields("QuestsLabel", QuestsLabel);
    fields("SettingsLabel", SettingsLabel);
    fields("TutorLabel", TutorLabel);
    fields("PrivacyCloseLabel", PrivacyCloseLabel);
}

std::string LobbyScreen::SeasonTime(std::chrono::seconds left, const std::string& days) {
    using namespace std::chrono;
    // A season that is over would otherwise give negative parts in the clock.
    left = std::max(left, seconds(0));
    // 93784 seconds are 26 whole hours, so 1 day and hour 2; 1563 whole minutes leave minute 3,
    // and second 4 remains. With "d" for the days that reads "1 d. 02:03:04", while 86399 seconds
    // read "23:59:59" with no day part.
    const auto wholeDays = duration_cast<hours>(left).count() / 24;
    const long long hour = duration_cast<hours>(left).count() % 24;
    const long long minute = duration_cast<minutes>(left).count() % 60;
    const long long second = left.count() % 60;
    const std::string clock = fmt::format("{:02}:{:02}:{:02}", hour, minute, second);
    return wholeDays <= 0 ? clock : fmt::format("{} {}. {}", wholeDays, days, clock);
}

void LobbyScreen::OnEnable() {
    BaseScreen::OnEnable();
    // On the desktop a battle holds the mouse; the menus need it back.
    GetWorld().Get<input::Device>().IsCursorCaptured = false;
    // Leaves before InitExecute, so the buttons are bound by a later activation that finds the
    // game set up.
    if (!GameController::IsInit) {
        GameController().OnNoConnection();
        return;
    }
    InitExecute([this] {
        BindButtons();
        GameController().onVideoReward.Add(*this, &LobbyScreen::OnVideoReward);
    });
    // Drops the finished refreshes first, or the list would grow with every activation.
    std::erase_if(_refreshes, [](const RoutineHandle& refresh) { return refresh.IsDone(); });
    _refreshes.push_back(GameController().StartRoutine(updateState()));
}

void LobbyScreen::StopRefresh() {
    // The member is emptied before the first Stop, so the loop walks its own list and nothing is
    // left to be stopped twice.
    for (const RoutineHandle& refresh : std::exchange(_refreshes, {})) refresh.Stop();
}

void LobbyScreen::BindButtons() {
    const ScreenManager::ScreensClass& screens = ScreenManager->Screens;
    const auto bind = [](const Handle<widgets::Button>& button, const Handle<BaseScreen>& screen,
                         SoonDirection direction) {
        // The chest and quests entries may be absent from the layout.
        if (!button) return;
        // The lambda copies the handle, because the parameter is a reference and the press comes
        // after this call has returned.
        MenuButtons::OpenOrSoon(*button, screen.Get(), [screen] { screen->Show(); }, direction);
    };
    bind(Controls.ArsenalButton, screens.Arsenal, SoonDirection::Top);
    bind(Controls.ButtonStartBattle, screens.MapChooser, SoonDirection::Top);
    bind(Controls.SettingsButton, screens.Settings, SoonDirection::Bottom);
    bind(Controls.FriendsButton, screens.Friends, SoonDirection::Right);
    bind(Controls.LeadersButton, screens.Leaders, SoonDirection::Right);
    bind(Controls.ClansButton, screens.Clans, SoonDirection::Right);
    bind(Controls.Tutor, screens.Tutor, SoonDirection::Bottom);
    bind(ChestButton, screens.Roulette, SoonDirection::Left);
    bind(QuestsButton, screens.DailyQuests, SoonDirection::Left);
    // Bound apart from the others, so that a press takes the same path as a call of OpenBank from
    // elsewhere.
    if (BankButton) {
        MenuButtons::OpenOrSoon(*BankButton, screens.Bank.Get(), [this] { OpenBank(); }, SoonDirection::Left);
    }
    Controls.PrivacyButtonClose->OnClick.Add(*this, [this] { Controls.Privacy.SetActive(false); });
}

void LobbyScreen::ShowPrivacy() {
    Controls.Privacy.SetActive(true);
    // Any language other than Russian gets the English text.
    Controls.PrivacyText->SetText(GameController().Settings.Lang == Langs::RU ? PrivacyRu : PrivacyEn);
    // Written here and not in OnUpdate, which returns early without a character; the panel needs
    // none.
    if (PrivacyCloseLabel) PrivacyCloseLabel->SetText(Locale::ok());
}

// Does nothing when there is no bank screen.
void LobbyScreen::OpenBank() {
    // The bank opens on its first tab, the coins.
    if (const Handle<BaseScreen>& bank = ScreenManager->Screens.Bank) bank->Show();
}

void LobbyScreen::UpdateQuests() {
    std::vector<UserDailyQuest> quests;
    for (const UserDailyQuest& quest : Player().DailyQuests.Items) {
        if (quest.State == DailyQuestState::Active || quest.State == DailyQuestState::Finished) quests.push_back(quest);
    }
    // Quests with equal positions keep their order from Items, so they do not change places
    // between refreshes.
    std::ranges::stable_sort(quests, {}, &UserDailyQuest::Position);

    Node& holder = Controls.DailyQuestsHolder->GetNode();
    // Copied first: destroying takes effect at the end of the frame, and new widgets join the end.
    const auto& current = holder.Children();
    const std::vector<Node*> children(current.begin(), current.end());
    // Existing widgets are reused slot by slot. With two quests and three widgets, the first two
    // are set again and the third is destroyed; a fourth quest would get no widget.
    for (size_t slot = 0; slot < kQuestSlots; ++slot) {
        LobbyDailyQuestItem* widget =
            slot < children.size() ? children[slot]->FindComponent<LobbyDailyQuestItem>() : nullptr;
        if (slot < quests.size()) {
            if (!widget) widget = &GetWorld().Instantiate(DailyQuestItemPrefab, &holder).Require<LobbyDailyQuestItem>();
            widget->Set(quests[slot]);
        } else if (widget) {
            widget->GetNode().Destroy();
        }
    }
}

void LobbyScreen::OnUpdate() {
    Controls.BuildInfoText.SetActive(Config::IsDebug());
    // Stands before the character check, so a debug build shows its date even with no player
    // loaded.
    if (Config::IsDebug()) {
        const auto date = GetWorld().Content()->Get<BuildInfo>(BuildInfo::AssetName)->BuildDate();
        Controls.BuildInfoText->SetText(fmt::format("Build: {:02}.{:02}.{}", static_cast<unsigned>(date.day()),
                                                    static_cast<unsigned>(date.month()),
                                                    static_cast<int>(date.year())));
    }
    // Everything below reads the player, so it waits until the game is set up and has a character.
    if (!GameController::IsInit || !GameController().Character) return;
    const Character& player = Player();

    // The line is rich text, so the name is escaped; otherwise a name with tags in it would be
    // read as markup.
    Controls.NameText->SetRichText(
        fmt::format("<color=#ffcc00>{}</color> {}", player.Level, widgets::Text::Escape(player.Name)));
    Controls.BtnArsenalLabel->SetText(Locale::arsenal());
    Controls.BtnBattleLabel->SetText(Locale::battle());
    Controls.ClansButtonLabel->SetText(Locale::clans());
    Controls.CraftButtonLabel->SetText(Locale::craft());
    Controls.FriendsButtonLabel->SetText(Locale::friends());
    Controls.LeadersButtonLabel->SetText(Locale::leaders());
    Controls.MiniGamesButtonLabel->SetText(Locale::mini_games());
    Controls.NewsButtonLabel->SetText(Locale::news());
    Controls.SocialButtonLabel->SetText(Locale::social());
    Controls.ClansSeasonLabel->SetText(Locale::lobby_season());
    // These captions are authored handles that may be empty, so each is tested.
    if (BankLabel) BankLabel->SetText(Locale::treasary());
    if (ChestLabel) ChestLabel->SetText(Locale::prize_chest());
    if (QuestsLabel) QuestsLabel->SetText(Locale::daily_tasks());
    if (SettingsLabel) SettingsLabel->SetText(Locale::settings());
    if (TutorLabel) TutorLabel->SetText(Locale::tutorial());

    // Worked out anew from the season's end on every update, so the clock cannot drift. Part
    // seconds are dropped: 1.9 seconds left read 00:00:01.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(GameController().PlayerState.SeasonEnd -
                                                                       std::chrono::system_clock::now());
    Controls.ClansSeasonTime->SetText(SeasonTime(left, Locale::d()));
    // The season's label and clock lie under this image, so a player without a clan sees neither.
    Controls.Season.SetActive(player.Clan != nullptr);
}

}  // namespace tarnwick
