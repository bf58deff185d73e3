/*
 * Runs the clan form in two modes, chosen by whether the player has a clan. OnEnable wires the
 * buttons once, fills the form through UpdateState and starts validate, a loop that sleeps until
 * shouldValidate is set. Typing only stamps a time; OnPhysicsStep turns an old enough stamp into
 * that flag and refreshes the controls from validationText and the screen's busy state.
 * createClan, updateClan and deleteClan run on the root object, and reload the user once the
 * backend has accepted.
 */
#include "game/menus/ClansEditPage.h"

#include <algorithm>

#include "engine/base/Text.h"
#include "engine/scene/FieldTable.h"
#include "game/core/Character.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/ClansScreen.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/ToastController.h"

namespace tarnwick {

TARNWICK_COMPONENT(ClansEditPage);

namespace {

// Signed, so that IconCount() - 1 is -1 and not a huge unsigned number when there are no icons.
int IconCount() {
    return static_cast<int>(GameController::Instance().ClanIcons.size());
}

// Zero-based place in the screen's MenuButtons of the entry that createClan switches on.
constexpr size_t kEditEntry = 3;

}  // namespace

// Reads one toggle only and relies on setPublic to keep the other opposite.
bool ClansEditPage::isPublic() const {
    return Controls.OpenBtn->IsOn();
}

// Both toggles are set without notice, so their handlers, which call this method, do not run
// again.
void ClansEditPage::setPublic(bool value) {
    Controls.OpenBtn->SetIsOn(value, widgets::Notify::No);
    Controls.CloseBtn->SetIsOn(!value, widgets::Notify::No);
}

// Texts are compared as typed: a space added after the name counts as a change, although validate
// still takes it for the clan's own name.
bool ClansEditPage::HasChanges() const {
    const auto& clan = Player().Clan;
    if (!clan) return true;
    return Controls.NameField->GetText() != clan->Name || Controls.MottoField->GetText() != clan->Description ||
           clanIconIdx != clan->IconIndex || isPublic() != (clan->PrivacyType == ClanPrivacyType::Public);
}

std::optional<std::string> ClansEditPage::LocalNameMessage(std::string_view name) {
    // The backend keeps and counts the name without the white space around it, and refuses a name for its
    // characters or its length before it looks whether the name is free: each is said here, and never as "taken".
    if (PlayerText::Trimmed(name).empty()) return Locale::name_is_empty() + "\n";
    switch (PlayerText::FaultOf(name, PlayerText::ClanName)) {
        case PlayerText::Fault::None: return std::nullopt;
        case PlayerText::Fault::Unprintable: return Locale::name_has_characters_that_cannot_be_used() + "\n";
        case PlayerText::Fault::TooShort: return Locale::name_must_be_at_lease_0_characters_long(kShortestName);
        case PlayerText::Fault::TooLong:
            return Locale::name_can_have_at_most_0_characters(PlayerText::ClanName.Longest) + "\n";
    }
    // Reached only by a value outside the cases above; the backend is then asked.
    return std::nullopt;
}

void ClansEditPage::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    if (!Screen) return;
    // The exchange returns the old flag, so handlers are added on the first enable that has a
    // Screen. Adding them again would start a routine twice for one press.
    if (!std::exchange(_init, true)) {
        // These three routines belong to the root object and not to the page, since deleteClan
        // switches the page off and still has to close the screen and show its toast.
        Controls.BtnSave->OnClick.Add(*this, [this] { GameController().StartRoutine(updateClan()); });
        Controls.BtnDelete->OnClick.Add(*this, [this] { GameController().StartRoutine(deleteClan()); });
        Controls.BtnCreate->OnClick.Add(*this, [this] { GameController().StartRoutine(createClan()); });
        // The index stops at both ends and does not wrap: with 10 icons it stays within 0 and 9.
        Controls.NextBtn->OnClick.Add(*this, [this] { clanIconIdx = std::min(IconCount() - 1, clanIconIdx + 1); });
        Controls.PrevBtn->OnClick.Add(*this, [this] { clanIconIdx = std::max(0, clanIconIdx - 1); });
        Controls.NameField->OnValueChanged.Add(*this, [this](const std::string&) { OnNameChanged(); });
        // The two types form a pair: the one that is pressed is the one that is on.
        Controls.OpenBtn->OnValueChanged.Add(*this, [this](bool isOn) {
            if (isOn) setPublic(true);
        });
        Controls.CloseBtn->OnValueChanged.Add(*this, [this](bool isOn) {
            if (isOn) setPublic(false);
        });
    }
    Controls.NameField->Placeholder().SetText(Locale::clan_name());
    Controls.MottoField->Placeholder().SetText(Locale::clan_motto());
    Controls.ClanImageLabel->SetText(Locale::clan_icon());
    Controls.ClanImageLabel2.SetActive(false);
    Controls.ClanTypeLabel->SetText(Locale::choose_clan_type());
    Controls.OpenBtnLabel->SetText(Locale::clan_public());
    Controls.CloseBtnLabel->SetText(Locale::clan_private());
    Controls.BtnCreateLabel->SetText(Locale::create());
    Controls.BtnCreateCost->SetNumber(ClansScreen::ClanCreateCost);
    Controls.BtnSaveLabel->SetText(Locale::ok());
    Controls.BtnDeleteLabel->SetText(Locale::delete_());
    // The form is filled before validate reads the name from it. The direct OnPhysicsStep call
    // brings buttons, icon and error text in line without waiting for the next step.
    UpdateState();
    StartRoutine(validate());
    OnPhysicsStep();
}

void ClansEditPage::OnNameChanged() {
    // Each change overwrites the stamp and restarts the wait: with a delay of 1 s, changes at 10.0
    // and 10.6 lead to one check, after 11.6.
    requestValidationTime = GetClock().Time();
}

void ClansEditPage::UpdateState() {
    const auto& clan = Player().Clan;
    if (clan) {
        // Filled without notice, so OnNameChanged does not take it for typing and request a check.
        Controls.NameField->SetText(clan->Name, widgets::Notify::No);
        Controls.MottoField->SetText(clan->Description, widgets::Notify::No);
        // A stored index past the list shows the last icon: with 10 icons, 12 becomes 9. The inner
        // max keeps the upper bound from falling below 0, which std::clamp does not allow.
        clanIconIdx = std::clamp(clan->IconIndex, 0, std::max(0, IconCount() - 1));
        setPublic(clan->PrivacyType == ClanPrivacyType::Public);
        Screen->Controls.PageTitle->SetText(fmt::format("{} - ID: {}", Locale::edit_clan(), clan->Id));
    } else {
        // Only the type is reset here. Texts and icon stay, so a half-written new clan survives
        // leaving the page.
        setPublic(true);
        Screen->Controls.PageTitle->SetText(Locale::create_clan());
    }
    Controls.BtnCreate.SetActive(!clan);
    Controls.BtnDelete.SetActive(clan != nullptr);
    Controls.BtnSave.SetActive(clan != nullptr);
}

void ClansEditPage::OnPhysicsStep() {
    if (!Screen) return;
    const Character& player = Player();
    Controls.ClanIcon->SetSprite(ClansScreen::ClanIcon(clanIconIdx));
    Controls.NextBtn.SetActive(clanIconIdx < IconCount() - 1);
    Controls.PrevBtn.SetActive(clanIconIdx > 0);
    // Needs an idle screen, a name without a message and enough coins. validate holds ScreenBusy
    // during its check, so the button also waits for the backend's reply.
    Controls.BtnCreate->SetInteractable(!Screen->IsBusy && validationText.empty() &&
                                        player.Money >= ClansScreen::ClanCreateCost);
    Controls.ErrorText->SetText(validationText);
    const double now = GetClock().Time();
    if (requestValidationTime > 0 && now - requestValidationTime > kValidationDelay) {
        // Zero means nothing is pending, so one pause in typing raises the flag once.
        requestValidationTime = 0;
        shouldValidate = true;
    }
    if (player.Clan) Controls.BtnSave->SetInteractable(HasChanges() && !Screen->IsBusy);
    Controls.JoinClanLabel->SetText(isPublic() ? Locale::clan_public_desc() : Locale::clan_private_desc());
    Controls.BtnDelete->SetInteractable(!Screen->IsBusy);
}

Routine ClansEditPage::validate() {
    for (;;) {
        // Cleared before the name is read: a change flagged while the backend is being asked
        // survives the wait and starts another pass at once.
        shouldValidate = false;
        std::string message;
        {
            // Lives in its own block so that it ends before the Until below; otherwise the screen
            // would stay busy until the next change of the name.
            const ScreenBusy busy(*Screen);
            const std::string name = Controls.NameField->GetText();
            const auto& clan = Player().Clan;
            // The clan's unchanged name needs no check; the empty message also clears an earlier
            // one.
            if (!(clan && clan->Name == PlayerText::Trimmed(name))) {
                if (const auto local = LocalNameMessage(name)) {
                    message = *local;
                } else {
                    // Taken until the backend says that it is free; no reply says nothing.
                    bool isFree = false;
                    co_await GameController().Client->ClansCheckName(name, [&isFree](bool free) { isFree = free; });
                    if (!isFree) message = Locale::name_is_already_taken() + "\n";
                }
            }
        }
        validationText = std::move(message);
        co_await Until{[this] { return shouldValidate; }};
    }
}

// Starts from the given clan, so fields that the form does not show, such as Id, keep their
// values.
Clan ClansEditPage::Edited(Clan clan) const {
    clan.Name = Controls.NameField->GetText();
    clan.Description = Controls.MottoField->GetText();
    clan.PrivacyType = isPublic() ? ClanPrivacyType::Public : ClanPrivacyType::Private;
    clan.IconIndex = clanIconIdx;
    return clan;
}

Routine ClansEditPage::createClan() {
    const ScreenBusy busy(*Screen);
    Received<bool> answer;
    co_await ScreenManager().Screens.Popup->ShowCreateClan(ClansScreen::ClanCreateCost, answer);
    // A popup closed without a choice leaves the answer empty, which counts as a no.
    if (!answer || !*answer) co_return;
    // A refusal (a taken name, too few coins) shows the backend's text, and the player stays without a clan.
    bool created = false;
    std::optional<std::string> refusal;
    try {
        co_await GameController().Client->ClanCreate(Edited(Clan{}), [&created](bool ok) { created = ok; });
    } catch (const std::exception& error) {
        refusal = error.what();
    }
    if (refusal) GameController().ShowError(*refusal);
    if (!created) co_return;
    // The user is loaded first, because UpdateState picks the edit mode by the player's clan.
    co_await GameController().LoadUser(true);
    Screen->UpdateState(false);
    UpdateState();
    if (Screen->Controls.MenuButtons.size() > kEditEntry) {
        // Only the mark in the menu changes here; SelectPage below does the switch of page.
        Screen->Controls.MenuButtons[kEditEntry]->Controls.Toggle->SetIsOn(true, widgets::Notify::No);
    }
    GameController().ToastController->Show(Locale::clan_created(), ClansScreen::kToastSeconds);
    Screen->SelectPage([](ClansScreen& screen) -> Node& { return screen.Controls.MyPage->GetNode(); });
}

Routine ClansEditPage::updateClan() {
    const ScreenBusy busy(*Screen);
    if (!Player().Clan) co_return;
    const Clan edited = Edited(*Player().Clan);
    // The player's clan changes only once the backend has taken the change; a refusal keeps the true clan, and the
    // form shows it again.
    bool saved = false;
    std::optional<std::string> refusal;
    try {
        co_await GameController().Client->ClanUpdate(edited, [&saved](bool ok) { saved = ok; });
    } catch (const std::exception& error) {
        refusal = error.what();
    }
    if (!saved) {
        if (refusal) GameController().ShowError(*refusal);
        // The player may have left the page during the wait. A form that is not showing is filled
        // by OnEnable when it opens again.
        if (GetNode().IsActiveInHierarchy()) UpdateState();
        co_return;
    }
    // Checked again, since the clan may have gone during the wait.
    if (Player().Clan) *Player().Clan = edited;
    co_await GameController().LoadUser(false);
    Screen->UpdateState(false);
    if (GetNode().IsActiveInHierarchy()) UpdateState();
    GameController().ToastController->Show(Locale::clan_updated(), ClansScreen::kToastSeconds);
}

Routine ClansEditPage::deleteClan() {
    const ScreenBusy busy(*Screen);
    Received<bool> answer;
    co_await ScreenManager().Screens.Popup->ShowDeleteClan(answer);
    // The left button deletes; the back key answers nothing.
    if (!answer || *answer || !Player().Clan) co_return;
    bool ok = false;
    co_await GameController().Client->ClanDelete(Player().Clan->Id, [&ok](bool isOk) { ok = isOk; });
    if (!ok) co_return;
    // Cleared by hand, because UpdateState leaves texts and icon alone when there is no clan.
    clanIconIdx = 0;
    Controls.NameField->SetText("", widgets::Notify::No);
    Controls.MottoField->SetText("", widgets::Notify::No);
    setPublic(true);
    // The name was emptied without notice, so no stamp was set and the check has to be requested
    // directly.
    shouldValidate = true;
    co_await GameController().LoadUser(true);
    Screen->UpdateState(false);
    GetNode().SetActive(false);
    Screen->Close();
    GameController().ToastController->Show(Locale::clan_deleted(), ClansScreen::kToastSeconds);
}

}  // namespace tarnwick
