/*
 * Builds the list of named ways to bring up a screen, panel or popup, and the "open" command that
 * runs one of them by name. MakeOpeners joins fixed entries, the friends' openers, and entries
 * generated from clan pages, battle views and PopupKinds(); ScreenOpeners() keeps the result. An
 * opener acts on the shared GameController and its screens only when it is run, so "screens" has
 * to come before it, and a sign-in too where SignsIn is set. Some openers change the controller's
 * client, save data or settings and do not put them back.
 */
#include "drive/game/ScreenOpeners.h"

#include "drive/game/BankCommands.h"
#include "drive/game/ClanCommands.h"
#include "drive/game/FriendCommands.h"
#include "drive/game/ScreenCommands.h"
#include "drive/game/UpgradeCommands.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Text.h"
#include "game/backend/Client.h"
#include "game/core/GameController.h"
#include "game/core/LoadingController.h"
#include "game/locale/Locale.h"
#include "game/locale/LocaleManager.h"
#include "game/menus/DailyQuestItem.h"
#include "game/menus/DailyQuestsScreen.h"
#include "game/menus/RouletteScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick::drive {
namespace {

/// The session-loss panel comes up by itself once the game has started and its session token is gone.
void LoseSession(Driver& driver) {
    GameController& root = GameController::Instance();
    root.Client = std::make_shared<Client>("http://127.0.0.1:9/");
    // Both halves are needed before the frame: a client newly made, which has not signed in, and a
    // game that counts as started.
    GameController::IsInit = true;
    driver.RunFrame();
}

/// The overlay as start-up shows it when a download fails, with the longest of the hints.
void ShowLoading(Driver& driver) {
    World& world = driver.GetWorld();
    // The overlay is made only once; later calls reuse the instance.
    if (!LoadingController::Instance) world.Instantiate(world.Content()->Get<Template>("loading_preview"));
    LoadingController::StartLoading();
    driver.RunFrame();
    LoadingController& loading = *LoadingController::Instance;
    // The texts are set after StartLoading and its frame, so they replace whatever those two put
    // there.
    loading.HelpTextTop->SetText(Locale::loading_no_internet());
    std::vector<std::string> hints = LocaleManager::HelpTexts(true);
    std::ranges::copy(LocaleManager::HelpTexts(false), std::back_inserter(hints));
    // With no hints, max_element would return the end iterator, which must not be dereferenced.
    if (hints.empty()) return;
    // Length is size(), which counts bytes, not letters; of equally long hints the first wins.
    loading.HelpText->SetText(
        *std::ranges::max_element(hints, {}, [](const std::string& hint) { return hint.size(); }));
}

/// The lobby's menu once its privacy notice has been read.
void ShowLobby(Driver&) {
    GameController& root = GameController::Instance();
    // Set before Show(), and set explicitly because ShowLobbyFirstTime may have cleared the flag
    // earlier in the same run.
    root.SaveData.PrivacyShown = true;
    root.Settings.ShowTutorialOnStartUp = false;
    Manager().Screens.Lobby->Show();
}

/// The lobby as a player meets it the first time.
void ShowLobbyFirstTime(Driver&) {
    GameController::Instance().SaveData.PrivacyShown = false;
    Manager().Screens.Lobby->Show();
}

/// The battle screen over a made-up round, as the driver's battle_ui shows it: "touch team hud".
ScreenOpener BattleTab(const std::string& shown) {
    std::string name = "battle_" + shown;
    // Blanks are not allowed in opener names: "touch team hud" gives "battle_touch_team_hud",
    // while the command below still gets the text with its blanks. The lambda keeps its own copy
    // of it, as it runs long after this function has returned.
    std::ranges::replace(name, ' ', '_');
    return {name, [shown](Driver& driver) { driver.Run("battle_ui " + shown); }};
}

/// The prize chest once its strip has come from the host.
void ShowRoulette(Driver& driver) {
    RouletteScreen& roulette = *Manager().Screens.Roulette.As<RouletteScreen>();
    roulette.Show();
    // The bottom button becoming interactable is the sign that the strip has arrived; if it does
    // not within the limit of 10, the wait ends with the message.
    driver.AwaitAnswer([&roulette] { return roulette.Controls.BtnBottom->IsInteractable(); }, 10,
                       "The prize strip did not come");
}

/// The swap of the first daily quest.
void ShowQuestSwap(Driver& driver) {
    DailyQuestsScreen& quests = *Manager().Screens.DailyQuests.As<DailyQuestsScreen>();
    quests.Show();
    // The frame comes between showing the screen and reaching for its items; the holder must by
    // then have a first child that carries a DailyQuestItem.
    driver.RunFrame();
    quests.OnItemButtonClicked(quests.Controls.ItemHolder->GetNode().Children().at(0)->Require<DailyQuestItem>());
}

std::vector<ScreenOpener> MakeOpeners() {
    // A third value of true marks an opener that needs a signed-in player; entries without it keep
    // the default, false.
    std::vector<ScreenOpener> openers = {
        {"session_loss", LoseSession},
        {"no_connection", [](Driver&) { GameController::Instance().OnNoConnection(); }},
        {"connection_lost", [](Driver&) { GameController::Instance().OnConnectionLost(); }},
        {"loading", ShowLoading},
        {"lobby", ShowLobby, true},
        {"lobby_privacy", ShowLobbyFirstTime, true},
        {"map_chooser", [](Driver&) { Manager().Screens.MapChooser->Show(); }, true},
        {"roulette", ShowRoulette, true},
        {"daily_quests", [](Driver&) { Manager().Screens.DailyQuests->Show(); }, true},
        {"daily_quests_swap", ShowQuestSwap, true},
        {"bank", [](Driver& driver) { ShowBank(driver, BankItemType::Coin); }, true},
        {"bank_crystals", [](Driver& driver) { ShowBank(driver, BankItemType::Crystall); }, true},
        {"tutor", [](Driver&) { Manager().Screens.Tutor->Show(); }},
        {"arsenal", [](Driver&) { Manager().Screens.Arsenal->Show(); }, true},
        {"upgrade", [](Driver& driver) { ShowUpgrade(driver, 0); }, true},
        {"upgrade_chips", [](Driver& driver) { ShowUpgrade(driver, 1); }, true},
        {"upgrade_price", [](Driver& driver) { ShowUpgrade(driver, 2); }, true},
        {"upgrade_done", [](Driver& driver) { ShowUpgrade(driver, 3); }, true},
    };
    std::ranges::move(FriendOpeners(), std::back_inserter(openers));
    // Capturing the bare pointer is fine here, since string literals live as long as the program.
    for (const char* page : {"search", "top", "create", "invites", "profile", "my_owner", "my_member", "edit"}) {
        openers.push_back(
            {fmt::format("clans_{}", page), [page](Driver& driver) { ShowClanPage(driver, page); }, true});
    }
    for (const char* what : {"hud", "prewarm", "start", "end", "end_lost", "levelup", "pause", "exit", "death",
                             "status", "peek", "kills"}) {
        openers.push_back(BattleTab(fmt::format("touch team {}", what)));
    }
    for (const char* shown : {"deathmatch start", "deathmatch end", "deathmatch peek", "duel start", "duel end",
                              "duel end_lost", "duel peek", "desktop team hud", "desktop team death"}) {
        // Entries that begin with "desktop" are passed on as they are, and the others get "touch "
        // in front: "duel end_lost" becomes "touch duel end_lost", named
        // "battle_touch_duel_end_lost".
        openers.push_back(
            BattleTab(std::string(shown).starts_with("desktop") ? shown : fmt::format("touch {}", shown)));
    }
    for (const std::string& kind : PopupKinds()) {
        // The kind is captured by value, but the popup is looked up only when the opener runs,
        // because the list may be built before any screens exist.
        openers.push_back({"popup_" + kind, [kind](Driver&) {
                               GameController::Instance().StartRoutine(ShowPopupKind(*Manager().Screens.Popup, kind));
                           }});
    }
    return openers;
}

}  // namespace

const std::vector<ScreenOpener>& ScreenOpeners() {
    // Made on the first call and never changed afterwards, so references to its entries stay
    // valid.
    static const std::vector<ScreenOpener> openers = MakeOpeners();
    return openers;
}

/// open [NAME]: brings up a screen as the nine-language test does ("open popup_confirm"); without a name, lists them.
DRIVER_COMMAND(open) {
    const std::string name = arguments.Rest();
    std::vector<std::string> names;
    // One pass serves both uses: a match opens the screen and returns, and otherwise the names
    // collected on the way become the list.
    for (const ScreenOpener& opener : ScreenOpeners()) {
        if (opener.Name == name) {
            // SignsIn is not consulted here, so whoever calls "open" for such a screen signs in
            // first.
            opener.Open(driver);
            driver.RunFrame();
            return {};
        }
        names.push_back(opener.Name);
    }
    if (!name.empty()) throw Error("There is no screen opener \"{}\"", name);
    return {{"openers", names}};
}

}  // namespace tarnwick::drive
