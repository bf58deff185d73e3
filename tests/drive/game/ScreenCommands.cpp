/*
 * Brings up the game's menus from driver commands and reports which screen is on top. The commands
 * reach the UI through the one GameController: Manager() and Popup() look their object up on each
 * call and throw a readable error while it does not exist, so "screens" or a started game has to
 * come first. The popup command turns the name of a kind into a Routine with ShowPopupKind and
 * starts it on the controller. The commands screens, popup, toast and soon run one frame before
 * they return, while texts and back leave that to whoever drives.
 */
#include <fstream>

#include "drive/game/ScreenCommands.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "game/backend/Map.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/LoadingController.h"
#include "game/locale/Locale.h"
#include "game/locale/LocaleManager.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/Soon.h"
#include "game/ui/ToastController.h"

namespace tarnwick::drive {

ScreenManager& Manager() {
    const auto& manager = GameController::Instance().ScreenManager;
    if (!manager) throw Error("There are no screens: run \"screens\" or start the game first");
    return *manager;
}

namespace {

// Goes through Manager(), so with no screens at all the error is Manager's; the one thrown here
// means that the screens exist but hold no popup.
PopupScreen& Popup() {
    const auto& popup = Manager().Screens.Popup;
    if (!popup) throw Error("There is no popup");
    return *popup;
}

// A Character made on the spot, without a host. Fields not assigned here keep their defaults, so a
// screen that shows another field needs it set here as well.
std::shared_ptr<Character> SamplePlayer() {
    auto player = std::make_shared<Character>();
    player->Name = "Ada";
    player->Money = 49;
    player->Crystalls = 50;
    player->Level = 7;
    return player;
}

/// A day's three quests, of the kinds with the longest titles.
std::vector<UserDailyQuest> SampleQuests() {
    // The loop below runs over this vector and indexes both arrays with the same i, so all three
    // lengths must stay equal; a fourth quest needs a fourth type and a fourth count.
    std::vector<UserDailyQuest> quests(3);
    const DailyQuestType types[] = {DailyQuestType::WeaponDamageHeavy, DailyQuestType::KillsHeadshot,
                                    DailyQuestType::PickupMedkit};
    const int counts[] = {2500, 15, 10};
    for (size_t i = 0; i < quests.size(); ++i) {
        quests[i].Type = types[i];
        quests[i].TargetCount = counts[i];
        // Gives 150, 200 and 250 for i = 0, 1 and 2, so each row shows a different reward.
        quests[i].RewardMoney1 = 150 + 50 * static_cast<int>(i);
    }
    return quests;
}

}  // namespace

// An ordinary function, not a coroutine: it chooses the branch during the call and returns the
// Routine of the popup's own method. An unknown kind therefore throws right here, before the
// caller has anything to start.
Routine ShowPopupKind(PopupScreen& popup, const std::string& kind) {
    // The popups with a yes or no want a callback; this one drops the answer, so nothing in the
    // driver depends on which button is pressed.
    const auto answer = [](bool) {};
    const Callback<bool> noted(popup, answer);
    // A lambda, so that the content is asked for a sprite only in the branch that needs one.
    const auto sprite = [&popup](std::string_view name) {
        return popup.GetWorld().Content()->Get<render::Sprite>(name);
    };
    // Names as long as players may choose them.
    const std::string player = "Grumbold the Bearded", clan = "Owls of the Far Hill";
    // The names compared from here on are repeated in PopupKinds(). A kind added only here can be
    // shown by name but is neither listed nor given an opener; one added only there throws when it
    // is opened.
    if (kind == "confirm") {
        return popup.ShowConfirm(Locale::no(), Locale::yes(), Locale::are_you_sure(), Locale::leave_battle(), noted);
    }
    if (kind == "info") return popup.ShowInfo(Locale::mobile_version_old(), Locale::quit(), "");
    if (kind == "create_clan") return popup.ShowCreateClan(50, noted);
    if (kind == "delete_clan") return popup.ShowDeleteClan(noted);
    if (kind == "expand_clan") return popup.ShowExpandClan(noted);
    if (kind == "leave_clan") return popup.ShowLeaveClan(noted);
    if (kind == "kick_clan") return popup.ShowKickClan(noted, sprite("icon_player"), player);
    if (kind == "switch_clan") return popup.ShowSwitchClan(noted);
    if (kind == "ad_on_start") return popup.ShowAdVideoOnStart(noted);
    if (kind == "ad_on_battle_end") return popup.ShowAdVideoOnBattleEnd(AdRewards::R1, {.Ratio = 0.255f}, noted);
    // Level-up has no method of its own here: it is the battle-end popup with another reward and a
    // full ratio.
    if (kind == "ad_on_level_up") return popup.ShowAdVideoOnBattleEnd(AdRewards::R3, {.Ratio = 1.0f}, noted);
    if (kind == "clan_full") return popup.ShowClanFull();
    if (kind == "clan_accept") return popup.ShowClanNotification(UserNotificationType::ClanAccept, clan);
    if (kind == "clan_kick") return popup.ShowClanNotification(UserNotificationType::ClanKick, clan);
    if (kind == "clan_decline") return popup.ShowClanNotification(UserNotificationType::ClanDecline, clan);
    if (kind == "chests_available") return popup.ShowChestsAvailable(3);
    if (kind == "reward_crystal") return popup.ShowRewardCrystal(25);
    if (kind == "reward_all_quests") return popup.ShowRewardCrystal(15, Locale::popup_daily_all_task());
    // The flag picks the currency that is short: true for money, false for crystals.
    if (kind == "not_enough_money") return popup.ShowNotEnoughMoney(true);
    if (kind == "not_enough_crystals") return popup.ShowNotEnoughMoney(false);
    // Of the three chest kinds, only chests_reward_after_ad passes true as the last argument; the
    // empty lambda stands where the game would pass its own callback.
    if (kind == "chests_reward") return popup.ShowChestsReward(2, 300, 5, [] {}, false);
    if (kind == "chest_reward") return popup.ShowChestsReward(1, 1250, 12, [] {}, false);
    if (kind == "chests_reward_after_ad") return popup.ShowChestsReward(1, 150, 3, [] {}, true);
    if (kind == "reward_popup") return popup.ShowRewardPopup({.VisualMoney1 = 200, .VisualMoney2 = 5});
    if (kind == "reward_on_start") {
        return popup.ShowRewardPopup({.VisualMoney1 = 100}, Locale::ad_reward_start_popup_text());
    }
    if (kind == "daily_quest") return popup.ShowDailyQuest(SampleQuests());
    if (kind == "chip_info") return popup.ShowChipInfo({WeaponType::Assault, ChipQuality::Epic, ChipTarget::FireRate});
    if (kind == "roulette_chest_key") return popup.ShowRouletteRewardChestKey(3);
    if (kind == "chest_key_received") return popup.ShowChestKeyReceived(1);
    // Here too a flag picks the currency: 500 with true are coins, 12 with false are crystals.
    if (kind == "roulette_coins") return popup.ShowRouletteRewardCoinsOrCrystals(500, true);
    if (kind == "roulette_crystals") return popup.ShowRouletteRewardCoinsOrCrystals(12, false);
    if (kind == "roulette_item") {
        // Only the id and the tab are filled in; the other fields of the weapon keep their
        // defaults.
        auto item = std::make_shared<ItemWeapon>();
        item->Id = "pi_1";
        item->Tab = InventoryTab::Weapon;
        return popup.ShowRouletteRewardItem(item, 3);
    }
    if (kind == "no_chest_keys") return popup.ShowNoChestKeys();
    // Reached when no name matched; an empty kind ends here too, though the popup command handles
    // that case earlier.
    throw Error("There is no popup kind \"{}\"", kind);
}

// ScreenOpeners() makes one "popup_" opener from each name, so a name added here also becomes a
// screen that "open" can bring up.
const std::vector<std::string>& PopupKinds() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string> kinds = {"confirm",
                                                   "info",
                                                   "create_clan",
                                                   "delete_clan",
                                                   "expand_clan",
                                                   "leave_clan",
                                                   "kick_clan",
                                                   "switch_clan",
                                                   "ad_on_start",
                                                   "ad_on_battle_end",
                                                   "ad_on_level_up",
                                                   "clan_full",
                                                   "clan_accept",
                                                   "clan_kick",
                                                   "clan_decline",
                                                   "chests_available",
                                                   "reward_crystal",
                                                   "reward_all_quests",
                                                   "not_enough_money",
                                                   "not_enough_crystals",
                                                   "chests_reward",
                                                   "chest_reward",
                                                   "chests_reward_after_ad",
                                                   "reward_popup",
                                                   "reward_on_start",
                                                   "daily_quest",
                                                   "chip_info",
                                                   "roulette_chest_key",
                                                   "chest_key_received",
                                                   "roulette_coins",
                                                   "roulette_crystals",
                                                   "roulette_item",
                                                   "no_chest_keys"};
    return kinds;
}

/// screens: the root object's UI in the scene as it is, with a sample player, for looking at screens offline.
DRIVER_COMMAND(screens) {
    World& world = driver.GetWorld();
    // Inactive objects count as well, so a second "screens", or one after the game has started,
    // does not add another copy of the UI.
    if (!world.FindComponent<ScreenManager>(Include::Inactive)) {
        world.Instantiate(world.Content()->Get<Template>("screens_preview"));
    }
    GameController& root = GameController::Instance();
    // A player who is already there stays, so running this after a sign-in does not replace the
    // real one by the sample.
    if (!root.Character) root.Character = SamplePlayer();
    driver.RunFrame();
    return {};
}

/// texts FILE.json [LANGUAGE]: makes a flat object of key and text the table of that language (default "en").
DRIVER_COMMAND(texts) {
    std::string path = arguments.Rest(), language = "en";
    // The last word is a language only if the whole does not end in ".json". "my texts.json de"
    // splits into "my texts.json" and "de", while "my texts.json" keeps its blank and stays "en".
    if (const size_t space = path.rfind(' '); space != std::string::npos && !path.ends_with(".json")) {
        language = path.substr(space + 1);
        path.resize(space);
    }
    std::ifstream file(path);
    if (!file) throw Error("There is no such file");
    const Json flat = Json::parse(file);
    Json rows = Json::object();
    // Turns each pair into a row under its own key: with language "de", "quit": "Ende" becomes
    // "quit": {"key": "quit", "de": "Ende"}.
    for (const auto& [key, text] : flat.items()) rows[key] = {{"key", key}, {language, text}};
    // The data has to be in place before LoadLang picks the language from it. SetData takes a
    // table, hence the way through text and DataValue.
    LocaleManager::SetData(DataValue::FromJson(rows.dump()).As<TablePtr>());
    LocaleManager::LoadLang(language);
    return {{"keys", flat.size()}};
}

/// popup [KIND]: shows a popup kind with sample arguments; without one, lists the kinds.
DRIVER_COMMAND(popup) {
    const std::string kind = arguments.Rest();
    // Answered before the popup is looked up, so the list is available even without screens.
    if (kind.empty()) return {{"kinds", PopupKinds()}};
    PopupScreen& popup = Popup();
    // ShowPopupKind is evaluated first, so a wrong name leaves the command with an error and
    // starts no routine.
    GameController::Instance().StartRoutine(ShowPopupKind(popup, kind));
    driver.RunFrame();
    // Read after the frame, so it tells whether the popup was up once the routine had had its
    // chance to run.
    return {{"shown", popup.IsShown}};
}

/// toast TEXT: the toast, for 2 s.
DRIVER_COMMAND(toast) {
    const auto& toast = GameController::Instance().ToastController;
    if (!toast) throw Error("There is no toast: run \"screens\" first");
    toast->Show(arguments.Rest(), ScreenManager::kBackToastSeconds);
    driver.RunFrame();
    return {};
}

/// soon PATH DIRECTION: the "soon" bubble beside that node, as a click on a control that is not ready shows it.
DRIVER_COMMAND(soon) {
    // The direction has to be taken off the end first; what Rest() then gives is the path, which
    // may contain blanks.
    const std::string direction = arguments.LastWord();
    const std::vector<Node*> found = driver.FindActive(arguments.Rest());
    if (found.empty()) throw Error("There is no such node");
    auto* button = found.front()->FindComponent<SoonButton>();
    // A node without the component gets one, and keeps it after the command, so a later "soon" on
    // that node reuses it.
    if (!button) button = &found.front()->AddComponent<SoonButton>();
    button->Direction = ParseEnum<SoonDirection>(direction, true);
    button->OnPointerClick({});
    driver.RunFrame();
    return {};
}

/// back: one press of the back key.
DRIVER_COMMAND(back) {
    // One press is two events, down and then up.
    driver.Send(input::KeyEvent{input::Key::Escape, true});
    driver.Send(input::KeyEvent{input::Key::Escape, false});
    return {};
}

DRIVER_STATE(Screens) {
    // A state report must not fail before the game is up, so this asks for Existing() and checks
    // each step instead of calling Manager(), which throws.
    const Handle<GameController>& root = GameController::Existing();
    const ScreenManager* manager = root && root->ScreenManager ? &*root->ScreenManager : nullptr;
    const Handle<BaseScreen> top = manager ? manager->Top() : nullptr;
    // The name of the top screen's node, or JSON null when there is no root, no manager or no
    // screen open.
    state["screen"] = top ? Json(top->GetNode().Name) : Json();
    state["loading"] = LoadingController::Instance && LoadingController::Instance->GetNode().IsActiveInHierarchy();
}

}  // namespace tarnwick::drive
