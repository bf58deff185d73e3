/*
 * Each settings page here follows one pattern: OnEnable adds the handlers once, and Show fills in
 * the localised texts and the stored values before the base shows the page. The pages share the
 * game's Settings record through Prefs; a control that stands for a setting writes its field there
 * and calls Save at once, so there is no separate apply step. Values are loaded with Notify::No,
 * which keeps loading from looking like a change by the player. Two actions outlast a single call
 * and run as routines: sending a new name to the backend and rebuilding the help text.
 */
#include "game/menus/SettingsPages.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldTable.h"
#include "game/backend/PlayerText.h"
#include "game/core/AudioManager.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/menus/SettingsScreen.h"

namespace tarnwick {

TARNWICK_COMPONENT(SettingsConnectButton);
TARNWICK_COMPONENT(SettingsCharacterPage);
TARNWICK_COMPONENT(SettingsMultimediaPage);
TARNWICK_COMPONENT(SettingsControlPage);
TARNWICK_COMPONENT(SettingsLangItem);
TARNWICK_COMPONENT(SettingsLangPage);
TARNWICK_COMPONENT(SettingsHelpPage);

namespace {

// Returns a reference to the live record, so an assignment through it takes effect in memory at
// once; Save is still needed to keep it.
Settings& Prefs() {
    return GameController::Instance().Settings;
}
void Save() {
    GameController::Instance().SaveSettings();
}

}  // namespace

// The network links.

void SettingsConnectButton::Describe(FieldTable& fields) {
    Component::Describe(fields);
    fields("Type", Type);
    fields("Title", Title);
    fields("Image", Image);
    fields("Reward", Reward);
    fields("Button", Button);
}

// Runs each time the character page is shown, so the label follows the current language. A button
// without a title or an image is allowed, and that part is skipped.
void SettingsConnectButton::Init(const SettingsScreen& screen) {
    if (Title) Title->SetText(Locale::connect());
    if (Image) Image->SetSprite(SettingsScreen::SpriteFor(screen.ConnectSprites, EnumName(Type), "network"));
}

// The character page.

void SettingsCharacterPage::OnEnable() {
    SettingsTab::OnEnable();
    // OnEnable can run many times, but the handlers must be added once. The exchange returns the
    // old flag: false the first time, true from then on. The other pages use the same guard.
    if (std::exchange(_init, true)) return;
    Controls.IdButton.SetActive(false);
    Controls.UsernameButton->OnClick.Add(*this, [this] { Controls.UsernameInput->Focus(); });
    // The handler keeps only the pointer to the Settings member, by value, so it stays valid after
    // bindToggle and its toggle reference are gone. One body thus serves all three switches.
    const auto bindToggle = [this](widgets::Toggle& toggle, bool Settings::* field) {
        toggle.OnValueChanged.Add(*this, [field](bool isOn) {
            Prefs().*field = isOn;
            Save();
        });
    };
    bindToggle(*Controls.ChatToggle, &Settings::ChatEnabled);
    bindToggle(*Controls.GameMessagesToggle, &Settings::GameMessagesEnabled);
    bindToggle(*Controls.PushesToggle, &Settings::PushEnabled);
    // Typing alone changes nothing; the name is sent only when this button is pressed.
    Controls.ButtonSync->OnClick.Add(*this, [this] { StartRoutine(ChangeName()); });
}

void SettingsCharacterPage::Show() {
    Screen->Controls.PageTitle->SetText(Locale::character());
    for (const Handle<SettingsConnectButton>& button : Controls.ConnectButtons) button->Init(*Screen);
    tarnwick::GameController& game = GameController::Instance();
    Controls.IdText->SetText(fmt::format("Id: {0}", game.SaveData.Uid));
    // Before a character is loaded the box is simply empty. Setting the text also drops whatever
    // was typed on an earlier visit but not sent.
    Controls.UsernameInput->SetText(game.Character ? game.Character->Name : "", widgets::Notify::No);
    const Settings& settings = Prefs();
    Controls.ChatToggle->SetIsOn(settings.ChatEnabled, widgets::Notify::No);
    Controls.GameMessagesToggle->SetIsOn(settings.GameMessagesEnabled, widgets::Notify::No);
    Controls.PushesToggle->SetIsOn(settings.PushEnabled, widgets::Notify::No);
    Controls.ButtonRateLabel->SetText(Locale::rate_the_game());
    Controls.ButtonSyncLabel->SetText(Locale::sync());
    Controls.ChatToggleLabel->SetText(Locale::chat_enabled());
    Controls.GameMessagesToggleLabel->SetText(Locale::game_messages());
    Controls.PushesToggleLabel->SetText(Locale::push_messages());
    SettingsTab::Show();
}

// Three outcomes are told apart by the optional: no value means that no reply came, false that the
// name was refused, and true that it was accepted. Only the last one changes the local character.
Routine SettingsCharacterPage::ChangeName() {
    tarnwick::GameController& game = GameController::Instance();
    if (!game.Client) co_return;
    std::optional<bool> accepted;
    // The text is copied before the wait, because the player can go on typing while the request is
    // under way.
    const std::string typed = Controls.UsernameInput->GetText();
    // The callback writes to a local by reference. That works because the local lives in the
    // routine's frame, which is kept while the routine waits here.
    co_await game.Client->SetName(typed, [&accepted](bool ok) { accepted = ok; });
    // No reply at all is the connection loss, which the client has already reported.
    if (!accepted) co_return;
    // Thrown before the local name is touched, so after a refusal the character keeps its old name
    // and the box keeps what was typed.
    if (!*accepted) throw Error("The server refused the name");
    // The backend keeps the name without the white space around it.
    const std::string kept(PlayerText::Trimmed(typed));
    if (game.Character) game.Character->Name = kept;
    // If " Rook " was sent and the box still holds it, the box becomes "Rook". If the player has
    // typed on in the meantime, the newer text is left alone.
    if (Controls.UsernameInput->GetText() == typed) Controls.UsernameInput->SetText(kept, widgets::Notify::No);
}

// The multimedia page.

const std::vector<std::string> SettingsMultimediaPage::LobbyThemes = {"dummy", "dummy2"};

void SettingsMultimediaPage::OnEnable() {
    SettingsTab::OnEnable();
    if (std::exchange(_init, true)) return;
    Controls.Music->OnValueChanged.Add(*this, [](bool isOn) {
        Prefs().MusicEnabled = isOn;
        tarnwick::GameController& game = GameController::Instance();
        // The source is muted rather than stopped. It may not exist, in which case only the
        // setting is stored.
        if (game.AudioSource) game.AudioSource->Mute = !isOn;
        Save();
    });
    Controls.Effects->OnValueChanged.Add(*this, [](bool isOn) {
        Prefs().SoundEnabled = isOn;
        AudioManager::SetSfxEnabled(isOn);
        Save();
    });
    Controls.VolumeSlider->OnValueChanged.Add(*this, [](float value) {
        Prefs().Volume = value;
        AudioManager::SetSfxVolume(value);
        Save();
    });
    Controls.FpsAutoToggle->OnValueChanged.Add(*this, [](bool isOn) {
        Prefs().FpsAuto = isOn;
        Save();
        // SetFps gets no argument, so the new value has to be in the settings before the call. The
        // same order holds for the next toggle.
        GameController::Instance().SetFps();
    });
    Controls.Fps60Toggle->OnValueChanged.Add(*this, [](bool isOn) {
        Prefs().Fps60 = isOn;
        Save();
        GameController::Instance().SetFps();
    });
    Controls.LobbyMusicNextButton->OnClick.Add(*this, [this] { StepTheme(); });
    // Both buttons step forward. With two themes, one step forward and one step back land on the
    // same name; this holds only while LobbyThemes has exactly two entries.
    Controls.LobbyMusicPrevButton->OnClick.Add(*this, [this] { StepTheme(); });
}

void SettingsMultimediaPage::Show() {
    Screen->Controls.PageTitle->SetText(Locale::multimedia());
    Controls.MusicLabel->SetText(Locale::music());
    Controls.EffectsLabel->SetText(Locale::effects());
    Controls.VolumeLabel->SetText(Locale::volume());
    Controls.LobbyMusicLabel->SetText(Locale::lobby_music());
    Controls.FpsLabel->SetText(Locale::fps());
    Controls.FpsAutoLabel->SetText(Locale::auto_());
    Controls.Fps60Label->SetText("60");
    Controls.Fps30Label->SetText("30");
    const Settings& settings = Prefs();
    Controls.Music->SetIsOn(settings.MusicEnabled, widgets::Notify::No);
    Controls.Effects->SetIsOn(settings.SoundEnabled, widgets::Notify::No);
    Controls.FpsAutoToggle->SetIsOn(settings.FpsAuto, widgets::Notify::No);
    Controls.Fps60Toggle->SetIsOn(settings.Fps60, widgets::Notify::No);
    // The frame rate is one flag shown as two toggles, so they are loaded as opposites: with Fps60
    // false, the 60 toggle is off and the 30 toggle is on.
    Controls.Fps30Toggle->SetIsOn(!settings.Fps60, widgets::Notify::No);
    Controls.LobbyMusicNameText->SetText(settings.LobbyTheme.value_or(""));
    StepTheme();
    Controls.VolumeSlider->SetValue(settings.Volume, widgets::Notify::No);
    SettingsTab::Show();
}

// The name on the label is itself the current position; no index is kept. From "dummy2", at index
// 1, the next is (1 + 1) % 2 = 0, so "dummy". A name that is not in the list leads to the first
// entry, which is why the list must not be empty.
void SettingsMultimediaPage::StepTheme() {
    const std::string shown(Controls.LobbyMusicNameText->GetText());
    const auto found = std::ranges::find(LobbyThemes, shown);
    const size_t next = found == LobbyThemes.end() ? 0 : (found - LobbyThemes.begin() + 1) % LobbyThemes.size();
    Controls.LobbyMusicNameText->SetText(LobbyThemes[next]);
}

// The control page.

void SettingsControlPage::OnEnable() {
    SettingsTab::OnEnable();
    if (std::exchange(_init, true)) return;
    Controls.CameraInvertToggle->OnValueChanged.Add(*this, [](bool isOn) {
        Prefs().InvertCamera = isOn;
        Save();
    });
    Controls.SensitivitySlider->OnValueChanged.Add(*this, [](float value) {
        Prefs().Sensitivity = value;
        Save();
    });
    Controls.ButtonEdit->OnClick.Add(*this, [this] { Screen->Controls.ControlSetting->Show(); });
    // This acts on the layout editor without opening it, and resets the opacity and scale of the
    // battle controls along with their positions. The camera and sensitivity settings of this page
    // are not affected.
    Controls.ButtonReset->OnClick.Add(*this, [this] { Screen->Controls.ControlSetting->ResetPos(); });
}

void SettingsControlPage::Show() {
    Screen->Controls.PageTitle->SetText(Locale::control());
    Controls.CameraInvertLabel->SetText(Locale::invert_camera());
    Controls.SensitivityLabel->SetText(Locale::sensitivity());
    Controls.Label->SetText(Locale::edit_battle_control());
    Controls.ButtonEditLabel->SetText(Locale::edit());
    Controls.ButtonResetLabel->SetText(Locale::reset_to_default());
    const Settings& settings = Prefs();
    Controls.CameraInvertToggle->SetIsOn(settings.InvertCamera, widgets::Notify::No);
    Controls.SensitivitySlider->SetValue(settings.Sensitivity, widgets::Notify::No);
    SettingsTab::Show();
}

// The language page.

void SettingsLangItem::Describe(FieldTable& fields) {
    ControlsMonoBehavior::Describe(fields);
    // Lang decides the item's flag, label and checked state, and the page's handler copies it when
    // the handlers are added, so a later change would not reach that handler.
    fields("Lang", Lang);
}

void SettingsLangItem::Init(const SettingsScreen& screen) {
    Controls.Image->SetSprite(SettingsScreen::SpriteFor(screen.FlagSprites, EnumName(Lang), "flag"));
    // The label is the enumerator's own name and not a Locale text, so it reads the same in
    // whatever language the game is set to.
    Controls.Label->SetText(EnumName(Lang));
    Controls.Toggle->SetIsOn(Lang == Prefs().Lang, widgets::Notify::No);
}

void SettingsLangPage::OnEnable() {
    SettingsTab::OnEnable();
    if (std::exchange(_init, true)) return;
    for (const Handle<SettingsLangItem>& item : Controls.LangItems) {
        const Langs lang = item->Lang;
        item->Controls.Toggle->OnValueChanged.Add(*this, [lang](bool isOn) {
            // Choosing another language can also switch the old item off, and that event must not
            // store the language being left. Only the item that turns on counts.
            if (!isOn) return;
            Prefs().Lang = lang;
            Save();
        });
    }
}

void SettingsLangPage::Show() {
    for (const Handle<SettingsLangItem>& item : Controls.LangItems) item->Init(*Screen);
    // Sets the title right away instead of leaving the previous page's title until the first
    // update.
    OnUpdate();
    SettingsTab::Show();
}

// The title is set again in each update, so that it follows a language picked while this page is
// open.
void SettingsLangPage::OnUpdate() {
    if (Screen) Screen->Controls.PageTitle->SetText(Locale::language());
}

// The help page.

const std::vector<std::string> SettingsHelpPage::Questions = {
    "1. Могу ли я изменить расположение кнопок боя?\n - для этого нужно зайти в настройки игры, выбрать раздел "
    "\"управление\".",
    "2. Я не хочу читать сообщения в чате!\n - вы можете отключить чат в панели настроек в раздделе \"мультимедия\".",
    "3. как добавить друга?\n - если вы играете онлайн, пожалуйста, нажмите на человека, которого хотите внести "
    "всписок игроков как своего друга, и нажмите на +",
};

// One long text, shown whole in a single node. Like Questions it does not come from Locale, so it
// does not change with the chosen language.
const std::string SettingsHelpPage::Agreement =
    "ВНИМАТЕЛЬНО ПРОЧИТАЙТЕ ЭТО ПОЛЬЗОВАТЕЛЬСКОЕ СОГЛАШЕНИЕ. УСТАНАВЛИВАЯ, ЗАПУСКАЯ ИЛИ ИСПОЛЬЗУЯ ИГРУ TARNWICK, "
    "ВЫ ПРИНИМАЕТЕ ЕГО УСЛОВИЯ. ЕСЛИ ВЫ НЕ СОГЛАСНЫ С НИМИ, НЕ ИСПОЛЬЗУЙТЕ ИГРУ.\n\n"
    "1. ИГРА TARNWICK ПРЕДОСТАВЛЯЕТСЯ «КАК ЕСТЬ». ВСЕ ПРАВА НА ИГРУ, ЕЁ ГРАФИКУ, ЗВУКИ И ТЕКСТЫ ПРИНАДЛЕЖАТ ЕЁ "
    "АВТОРАМ.\n\n"
    "2. ИГРОВАЯ ВАЛЮТА И ПРЕДМЕТЫ НЕ ЯВЛЯЮТСЯ ДЕНЬГАМИ, НЕ ОБМЕНИВАЮТСЯ НА ДЕНЬГИ И СУЩЕСТВУЮТ ТОЛЬКО В ИГРЕ.\n\n"
    "3. ЗАПРЕЩАЕТСЯ ИСПОЛЬЗОВАТЬ ОШИБКИ ИГРЫ, ПОСТОРОННИЕ ПРОГРАММЫ И ОСКОРБИТЕЛЬНЫЕ ИМЕНА. ЗА НАРУШЕНИЕ УЧЁТНАЯ "
    "ЗАПИСЬ МОЖЕТ БЫТЬ ЗАБЛОКИРОВАНА.\n\n"
    "4. ИГРА ХРАНИТ И ПЕРЕДАЁТ ДАННЫЕ, НЕОБХОДИМЫЕ ДЛЯ ЕЁ РАБОТЫ, КАК ОПИСАНО В УВЕДОМЛЕНИИ О КОНФИДЕНЦИАЛЬНОСТИ.\n\n"
    "5. АВТОРЫ МОГУТ ИЗМЕНЯТЬ ИГРУ И ЭТО СОГЛАШЕНИЕ. ПРОДОЛЖАЯ ИГРАТЬ, ВЫ ПРИНИМАЕТЕ ИЗМЕНЕНИЯ.";

// Refresh makes one HelpItemPrefab for each question, or a single HelpTextPrefab for the
// agreement.
void SettingsHelpPage::Describe(FieldTable& fields) {
    SettingsTab::Describe(fields);
    fields("HelpItemPrefab", HelpItemPrefab);
    fields("HelpTextPrefab", HelpTextPrefab);
}

void SettingsHelpPage::OnEnable() {
    SettingsTab::OnEnable();
    if (std::exchange(_init, true)) return;
    // The new value is ignored, because Refresh reads the toggle itself. Switching it either way
    // therefore rebuilds the content.
    Controls.ButtonFaq->OnValueChanged.Add(*this, [this](bool) { StartRoutine(Refresh()); });
}

void SettingsHelpPage::Show() {
    Screen->Controls.PageTitle->SetText(Locale::help());
    Controls.ButtonMailLabel->SetText(Locale::contact_us());
    Controls.ButtonTermsLabel->SetText(Locale::terms_of_use());
    Controls.ButtonFaqLabel->SetText(Locale::faq());
    SettingsTab::Show();
    StartRoutine(Refresh());
}

Routine SettingsHelpPage::Refresh() {
    for (Node* child : Controls.Content->Children()) child->Destroy();
    // The old entries are destroyed before this wait and the new ones are added after it, so the
    // two sets are not handled in the same step of the frame.
    co_await EndOfFrame{};
    const auto add = [this](const TemplateRef& prefab, const std::string& text) {
        Node& node = GetWorld().Instantiate(prefab, Controls.Content);
        // Inactive children are searched too, so a label that is switched off in the template
        // still gets its text. A template without any label is added unchanged.
        if (const Handle<widgets::Text> label = node.GetComponentInChildren<widgets::Text>(Include::Inactive)) {
            label->SetText(text);
        }
    };
    if (Controls.ButtonFaq->IsOn()) {
        for (const std::string& question : Questions) add(HelpItemPrefab, question);
    } else {
        add(HelpTextPrefab, Agreement);
    }
}

void SettingsHelpPage::OnUpdate() {
    const widgets::Rect& content = widgets::Rect::Of(*Controls.Content);
    const Handle<Node> parentNode = Controls.Content->Parent();
    const widgets::Rect* parent = parentNode ? parentNode->FindComponent<widgets::Rect>() : nullptr;
    // The part of the content that does not fit, and so the furthest it can scroll. With content
    // 900 high in a parent of 600, d is 300; zero or less means that everything fits.
    const float d = content.Size().y - (parent ? parent->Size().y : 0);
    const float y = Controls.Content->LocalPosition().y;
    // An edge image is dimmed to half when there is nothing more to see on its side. With d at
    // 300, y = 0 dims the top one and y = 300 the bottom one; in between both are full, and when
    // everything fits both are dim.
    Controls.ImageTop->SetAlpha(y == 0 || d <= 0 ? 0.5f : 1);
    // The end of the scroll is compared with a tolerance of 0.1, since the position may stop a
    // fraction away from d.
    Controls.ImageBottom->SetAlpha(d <= 0 || std::abs(y - d) <= 0.1f ? 0.5f : 1);
}

}  // namespace tarnwick
