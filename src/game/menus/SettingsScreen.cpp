/*
 * Runs the settings screen and its menu. The screen hands itself to the menu entries, hides the
 * pages and opens the character page; after that a toggle that goes on shows its page through the
 * screen's controls. Titles are written again on each update, so they follow a change of language
 * without being told. The language entry watches the stored language and, when it differs from the
 * last one applied, changes its flag and the locale. Entries need their Screen handle before they
 * can do either.
 */
#include "game/menus/SettingsScreen.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/FieldTable.h"
#include "game/core/GameController.h"
#include "game/core/Sequences.h"
#include "game/locale/Locale.h"
#include "game/locale/LocaleManager.h"
#include "game/menus/LobbyScreen.h"
#include "game/ui/ScreenManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(SettingsMenuButton);
TARNWICK_COMPONENT(SettingsScreen);

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char gives for bytes above 127 where char is signed.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

}  // namespace

// Both sides are lowered and the name need only contain the word, so the word "EN" finds "flag_en"
// but would also match "green". A new sprite in a list must not contain the word of another one.
// Empty references are skipped.
SettingsScreen::SpriteRef SettingsScreen::SpriteFor(const std::vector<SpriteRef>& sprites, std::string_view word,
                                                    std::string_view what) {
    const std::string lower = Lower(word);
    return Single(sprites, fmt::format("{} sprite for {}", what, word), [&lower](const SpriteRef& sprite) {
        return sprite && Lower(sprite->Name).find(lower) != std::string::npos;
    });
}

void SettingsScreen::Describe(FieldTable& fields) {
    BaseScreen::Describe(fields);
    fields("MenuFlagSprites", MenuFlagSprites);
    fields("FlagSprites", FlagSprites);
    fields("ConnectSprites", ConnectSprites);
}

BaseScreen& SettingsScreen::Show() {
    SetAsShown();
    // Done before the base class shows the screen, because an entry without its screen ignores its
    // toggle and does not update its flag.
    for (const Handle<SettingsMenuButton>& button : Controls.MenuButtons) button->Screen = this;
    return BaseScreenWithTabs::Show();
}

std::vector<Handle<SettingsScreen::Tab>> SettingsScreen::TabsGet() {
    // The layout editor is listed with the five menu pages, although no menu entry leads to it, so
    // the loop in OnEnable hides it as well.
    return {Controls.CharacterTab,  Controls.ControlTab, Controls.HelpTab,
            Controls.MultimediaTab, Controls.LangsTab,   Controls.ControlSetting};
}

void SettingsScreen::OnEnable() {
    BaseScreen::OnEnable();
    // Shown without Show, as the driver and tests may, the pages and buttons still need their screen.
    GiveTabsTheirScreen();
    for (const Handle<SettingsMenuButton>& button : Controls.MenuButtons) button->Screen = this;
    InitExecute([this] {
        // Comes before the loop that switches this page off along with the others.
        Controls.ControlSetting->Store();
        Controls.CloseButton->OnClick.Add(*this, [this] { Close(); });
        Controls.ButtonPrivacy->OnClick.Add(*this, [this] {
            // The lobby's handle is taken before Close, so what follows does not depend on the
            // state in which closing leaves this screen.
            const Handle<BaseScreen> lobby = ScreenManager->Screens.Lobby;
            Close();
            if (lobby && lobby.As<LobbyScreen>()) lobby.As<LobbyScreen>()->ShowPrivacy();
        });
        // Every page but the one shown starts hidden.
        for (const Handle<Tab>& tab : Tabs) tab->GetNode().SetActive(false);
        // Relies on the first entry being the character one. The toggle is set silently because
        // the page is shown directly on the next line; a notification could show it a second time.
        Controls.MenuButtons[0]->Controls.Toggle->SetIsOn(true, widgets::Notify::No);
        Controls.CharacterTab->Show();
    });
    OnUpdate();
}

void SettingsScreen::OnUpdate() {
    Controls.Title->SetText(Locale::settings());
    Controls.ButtonPrivacyText->SetText(Locale::privacy_policy());
}

void SettingsMenuButton::Describe(FieldTable& fields) {
    ControlsMonoBehavior::Describe(fields);
    fields("Type", Type);
}

// Needs a valid Screen; the toggle's handler checks that before calling.
void SettingsMenuButton::ShowPage() {
    switch (Type) {
        case SettingsMenuButtonType::Character: Screen->Controls.CharacterTab->Show(); break;
        case SettingsMenuButtonType::Multimedia: Screen->Controls.MultimediaTab->Show(); break;
        case SettingsMenuButtonType::Control: Screen->Controls.ControlTab->Show(); break;
        case SettingsMenuButtonType::Language: Screen->Controls.LangsTab->Show(); break;
        case SettingsMenuButtonType::Help: Screen->Controls.HelpTab->Show(); break;
    }
}

void SettingsMenuButton::OnEnable() {
    ControlsMonoBehavior::OnEnable();
    // std::exchange returns the old value, so only the first enabling finds false and adds the
    // handler.
    if (!std::exchange(_init, true)) {
        Controls.Toggle->OnValueChanged.Add(*this, [this](bool isOn) {
            // When the choice moves, the entry that goes off reports a change too; only the one
            // that goes on may show a page.
            if (isOn && Screen) ShowPage();
        });
    }
    OnUpdate();
}

void SettingsMenuButton::OnUpdate() {
    switch (Type) {
        case SettingsMenuButtonType::Character: Controls.Text->SetText(Locale::character()); break;
        case SettingsMenuButtonType::Multimedia: Controls.Text->SetText(Locale::multimedia()); break;
        case SettingsMenuButtonType::Control: Controls.Text->SetText(Locale::control()); break;
        case SettingsMenuButtonType::Language: Controls.Text->SetText(Locale::language()); break;
        case SettingsMenuButtonType::Help: Controls.Text->SetText(Locale::help()); break;
    }
    if (Type != SettingsMenuButtonType::Language || !Screen) return;
    const Langs lang = GameController::Instance().Settings.Lang;
    // With EN stored from the start, the two are equal and neither flag nor locale is touched
    // here. With RU stored, the first update that has a screen sets both, and the following ones
    // stop at this line.
    if (lang == savedLang) return;
    savedLang = lang;
    Controls.Image->SetSprite(SettingsScreen::SpriteFor(Screen->MenuFlagSprites, EnumName(lang), "flag"));
    LocaleManager::ChangeLocale(LangsExt::ToLocale(savedLang));
}

}  // namespace tarnwick
