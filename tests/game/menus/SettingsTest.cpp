/*
 * Drives the settings window through taps, slider values and drags, and compares the widgets with
 * the live record in Root().Settings and with the record that SaveDataManager reads back.
 * SettingsTest opens the window and finds its nodes by path; the other fixtures build on it,
 * swapping in the shipped texts or a wider screen. Nodes are reached through the window's own
 * menu, so a test opens the window first, then a page, then the control. Where a change is only
 * drawn later, a frame runs between the change and the check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/base/Paths.h"
#include "game/backend/Amf.h"
#include "game/backend/Map.h"
#include "game/core/AudioManager.h"
#include "game/core/SaveDataManager.h"
#include "game/locale/Locale.h"
#include "game/locale/LocaleManager.h"
#include "game/menus/MenusTest.h"
#include "game/menus/SettingsScreen.h"
#include "game/ui/Soon.h"

namespace tarnwick {
namespace {

/// The settings over the root object's UI, opened as the lobby's button opens them.
class SettingsTest : public MenusTest {
protected:
    // The base constructor sets the screen size before it creates the screens, and fills Manager,
    // so the handle can be taken here.
    explicit SettingsTest(glm::ivec2 screenSize = {1280, 720}) : MenusTest({}, screenSize) {
        Settings = Manager->Screens.Settings;
    }

    void Open() {
        Settings->Show();
        World.RunFrames(2);
    }
    // Paths start at the window's own node. A missing node throws with its path, so a renamed node
    // fails the test by name instead of through a null handle.
    Node& At(std::string_view path) const {
        const Handle<Node> node = Settings->GetNode().Find(path);
        if (!node) throw Error("No node {}", path);
        return *node;
    }
    // Tap() waits for the node to be reachable and runs frames after the press and after the
    // release, so the click has been handled on return.
    void TapAt(std::string_view path) { Tap(At(path)); }

    /// What the next start-up reads.
    static tarnwick::Settings Stored() { return SaveDataManager::Load<tarnwick::Settings>("settings"); }

    // Within the fixtures this member hides the record type of the same name, which is why the
    // record is written tarnwick::Settings.
    Handle<SettingsScreen> Settings;
};

TEST_F(SettingsTest, EverySwitchAndSliderIsAppliedAndSavedAtOnce) {
    // The application's music source, which the preview of the screens leaves out.
    if (!Root().AudioSource) Root().AudioSource = &Root().GetNode().AddComponent<audio::AudioSource>();
    // As the start-up leaves it once it has read the files; the effects service waits for that.
    Root().SavesLoaded = true;
    World.RunFrames(2);
    // The root object's own effects service.
    ASSERT_TRUE(AudioManager::Instance);
    // Instance is static and shared by the whole process; this ties it to the root object of this
    // test before its volume is read.
    ASSERT_EQ(AudioManager::Instance->GetNode().GetComponentInParent<GameController>().Get(), &Root());
    Node& effects = AudioManager::Instance->GetNode();
    ASSERT_TRUE(AudioManager::SfxEnabled());
    Open();
    const tarnwick::Settings defaults;
    // One tap on Path, found on Page, must turn Changed from false to true. Most switches start
    // on, so their predicates are negated; the camera inversion starts off.
    struct Case {
        const char* Page;
        const char* Path;
        std::function<bool(const tarnwick::Settings&)> Changed;
    };
    const Case cases[] = {
        {"character", "page area/character/chat", [](const auto& s) { return !s.ChatEnabled; }},
        {"character", "page area/character/game messages", [](const auto& s) { return !s.GameMessagesEnabled; }},
        {"character", "page area/character/pushes", [](const auto& s) { return !s.PushEnabled; }},
        {"multimedia", "page area/multimedia/music", [](const auto& s) { return !s.MusicEnabled; }},
        {"multimedia", "page area/multimedia/effects", [](const auto& s) { return !s.SoundEnabled; }},
        {"multimedia", "page area/multimedia/fps/switch/30", [](const auto& s) { return !s.Fps60; }},
        {"multimedia", "page area/multimedia/fps/auto", [](const auto& s) { return !s.FpsAuto; }},
        {"control", "page area/control/camera", [](const auto& s) { return s.InvertCamera; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        TapAt(fmt::format("menu/{}", c.Page));
        // Shows that the tap makes the change, and that no earlier row did. After the tap on 30,
        // for instance, FpsAuto must still be set when its own row begins.
        ASSERT_FALSE(c.Changed(Root().Settings));
        TapAt(c.Path);
        EXPECT_TRUE(c.Changed(Root().Settings));
        EXPECT_TRUE(c.Changed(Stored()));
    }
    // What the switches apply besides the record.
    EXPECT_TRUE(Root().AudioSource->Mute);
    EXPECT_FALSE(AudioManager::SfxEnabled());
    // Both frame rate rows have run by now: 30 is chosen and the automatic choice is off.
    EXPECT_EQ(World.Get<input::Device>().TargetFrameRate, 30);

    TapAt("menu/multimedia");
    // No frame runs between setting the value and the two checks, so the slider has to pass the
    // volume on within the call.
    Settings->Controls.MultimediaTab->Controls.VolumeSlider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(AudioManager::Volume(), 0.4f);
    EXPECT_FLOAT_EQ(effects.Require<audio::AudioSource>().Volume, 0.4f);
    TapAt("menu/control");
    Settings->Controls.ControlTab->Controls.SensitivitySlider->SetValue(0.8f);
    const tarnwick::Settings stored = Stored();
    EXPECT_FLOAT_EQ(stored.Volume, 0.4f);
    EXPECT_FLOAT_EQ(stored.Sensitivity, 0.8f);
    // Were 0.4 the default volume, the comparison above would hold even if nothing had been saved.
    EXPECT_NE(stored.Volume, defaults.Volume);

    // Shown again, every page reads the record back.
    Settings->Close();
    World.RunFrames();
    Open();
    TapAt("menu/multimedia");
    const auto& media = Settings->Controls.MultimediaTab->Controls;
    // The tap on 30 cleared Fps60 in the record, so the pair has to come back as 60 off and 30 on.
    EXPECT_FALSE(media.Music->IsOn());
    EXPECT_FALSE(media.Fps60Toggle->IsOn());
    EXPECT_TRUE(media.Fps30Toggle->IsOn());
    EXPECT_FLOAT_EQ(media.VolumeSlider->Value(), 0.4f);
}

// Signing in comes first: it gives Me the session with which Me.Load() asks the host for its own
// copy of the name, apart from the client's.
TEST_F(SettingsTest, TheHostDecidesTheNameAndARefusalOrNoReplyKeepsTheOldOneAndWhatWasTyped) {
    SignIn();
    Open();
    const std::string before = Root().Character->Name;
    widgets::InputField& input = *Settings->Controls.CharacterTab->Controls.UsernameInput;
    // An empty name and an overlong one are both refused. The field must keep the typed text, so
    // that the player can correct it.
    for (const std::string typed : {"", "A name far too long for anyone"}) {
        SCOPED_TRACE(typed);
        input.SetText(typed);
        TapAt("page area/character/button sync");
        // The refusal shows up as an error. Looking also takes the errors, so those of the first
        // name cannot end the wait for the second.
        ASSERT_TRUE(RunUntil([this] { return !World.TakeErrors().empty(); }));
        EXPECT_EQ(Root().Character->Name, before);
        EXPECT_EQ(Me.Load().Name, before);
        EXPECT_EQ(input.GetText(), typed);
    }
    input.SetText("Ada Lovelace");
    TapAt("page area/character/button sync");
    ASSERT_TRUE(RunUntil([] { return Root().Character->Name == "Ada Lovelace"; }));
    EXPECT_EQ(Me.Load().Name, "Ada Lovelace");

    // Without a reply the name stays too.
    Host.Stop();
    input.SetText("Grace");
    TapAt("page area/character/button sync");
    // A stopped host sends no refusal, so the error comes only once the request has failed; hence
    // 30 seconds instead of the default 10.
    ASSERT_TRUE(RunUntil([this] { return !World.TakeErrors().empty(); }, 30));
    // One more second, in which a late change to the name or the field would still show.
    World.RunFor(1);
    EXPECT_EQ(Root().Character->Name, "Ada Lovelace");
    EXPECT_EQ(input.GetText(), "Grace");
    (void)World.TakeErrors();
}

TEST_F(SettingsTest, TheButtonsWithNothingBehindThemShowTheSoonBubble) {
    Open();
    // Counts below the root of the world, so a bubble is found wherever it is attached.
    const auto bubbles = [this] { return World.Root().GetComponentsInChildren<SoonController>().size(); };
    const std::pair<std::string_view, std::string_view> buttons[] = {
        {"menu/character", "page area/character/button rate"},
        {"menu/character", "page area/character/connects/fb"},
        {"menu/character", "page area/character/connects/vk"},
        {"menu/help", "page area/help/button mail"},
    };
    for (const auto& [page, button] : buttons) {
        SCOPED_TRACE(button);
        TapAt(page);
        // Waits out the whole life of the previous bubble plus half a second. The count then
        // starts at 0, and the 1 after the tap belongs to this button alone.
        World.RunFor(SoonButton::kShownSeconds + SoonButton::kFadeSeconds + 0.5);
        ASSERT_EQ(bubbles(), 0);
        TapAt(button);
        EXPECT_EQ(bubbles(), 1);
        // The settings are still on top: the tap opened no other screen or popup.
        EXPECT_EQ(Manager->Top(), Settings);
    }
}

TEST_F(SettingsTest, TheLobbyThemeStepsThroughTheListWithoutBeingStored) {
    Open();
    TapAt("menu/multimedia");
    const auto& media = Settings->Controls.MultimediaTab->Controls;
    EXPECT_EQ(media.LobbyMusicNameText->GetText(), "dummy");
    TapAt("page area/multimedia/lobby music/Image");
    EXPECT_EQ(media.LobbyMusicNameText->GetText(), "dummy2");
    TapAt("page area/multimedia/lobby music/Image (2)");
    EXPECT_EQ(media.LobbyMusicNameText->GetText(), "dummy");
    // The arrows change the name shown, but the record's theme stays unset.
    EXPECT_FALSE(Root().Settings.LobbyTheme);
}

TEST_F(SettingsTest, ReopeningShowsThePageThatWasCurrent) {
    Open();
    EXPECT_TRUE(Settings->Controls.CharacterTab.GetNode().IsActive());
    TapAt("menu/control");
    Settings->Close();
    World.RunFrames();
    Open();
    EXPECT_TRUE(Settings->Controls.ControlTab.GetNode().IsActive());
    EXPECT_FALSE(Settings->Controls.CharacterTab.GetNode().IsActive());
    // Index 2 is the control entry. The menu's mark has to agree with the page that is shown.
    EXPECT_TRUE(Settings->Controls.MenuButtons[2]->Controls.Toggle->IsOn());
}

TEST_F(SettingsTest, TheHelpPageShowsTheQuestionsOrTheAgreement) {
    Open();
    TapAt("menu/help");
    World.RunFrames(2);
    // The same holder serves both views, so the reference stays good while its children are
    // replaced.
    const Node& content = *Settings->Controls.HelpTab->Controls.Content;
    EXPECT_EQ(content.Children().size(), SettingsHelpPage::Questions.size());
    TapAt("page area/help/button tems");
    World.RunFrames(2);
    // A single child means that the questions have gone, not that the agreement was added below
    // them. It is an assertion because the next line reads child 0.
    ASSERT_EQ(content.Children().size(), 1u);
    const auto text = content.Children()[0]->GetComponentInChildren<widgets::Text>();
    EXPECT_TRUE(text->GetText().starts_with("ВНИМАТЕЛЬНО ПРОЧИТАЙТЕ ЭТО ПОЛЬЗОВАТЕЛЬСКОЕ СОГЛАШЕНИЕ."));
}

/// The shipped texts, in place of the driver's English sample.
class SettingsLanguageTest : public SettingsTest {
protected:
    // The base constructors have already built the screens with the driver's texts, so the table
    // is exchanged under a living UI and a frame runs for the labels to follow.
    SettingsLanguageTest() {
        const std::string bytes = ReadFile(Paths::CompiledContent() / "localization.amf");
        LocaleManager::SetData(
            std::make_shared<const Map>(AmfSerializer::DeserializeMap(Bytes(bytes.begin(), bytes.end()))));
        // Picks the language out of the table set above, so it has to come second.
        LocaleManager::LoadLang("en");
        World.RunFrames();
    }
    // The table is static state that outlives the fixture; without the reset, later tests in the
    // same process would start with it.
    ~SettingsLanguageTest() override { LocaleManager::Reset(); }
};

TEST_F(SettingsLanguageTest, ChoosingALanguageSavesItAndRelabelsTheWindowInTheNextFrame) {
    Open();
    const auto& languageEntry = Settings->Controls.MenuButtons[3]->Controls;
    // English from the start: the entry keeps its own picture and the table is not read again.
    const unsigned version = LocaleManager::Version();
    EXPECT_EQ(languageEntry.Image->GetSprite()->Name, "settings_language");
    EXPECT_EQ(Settings->Controls.Title->GetText(), "Settings");

    TapAt("menu/language");
    // Reading the same English table again would leave every label as it was, so only the version
    // can show it.
    EXPECT_EQ(LocaleManager::Version(), version);
    TapAt("page area/langs/holder/RU");
    EXPECT_EQ(Root().Settings.Lang, Langs::RU);
    EXPECT_EQ(Stored().Lang, Langs::RU);
    // The record is checked before this frame and the labels after it, as they change in the next
    // frame.
    World.RunFrames();
    EXPECT_EQ(languageEntry.Image->GetSprite()->Name, "flag_ru");
    EXPECT_EQ(Settings->Controls.Title->GetText(), Locale::settings());
    // Guards the comparison above, which would also hold if both sides had stayed English.
    EXPECT_NE(Locale::settings(), "Settings");
    EXPECT_EQ(languageEntry.Text->GetText(), Locale::language());
    EXPECT_EQ(Settings->Controls.PageTitle->GetText(), Locale::language());
}

/// Every page and the editor, in each language of the table, at the three shapes of screen that the game meets.
class SettingsTextsTest : public SettingsLanguageTest, public testing::WithParamInterface<glm::ivec2> {};

TEST_P(SettingsTextsTest, EveryPageFitsItsTextsInEveryLanguage) {
    // The screens were created at the default 1280x720, so the layout has to follow a change of
    // size here.
    World.Get<input::Device>().ScreenSize = GetParam();
    Open();
    for (const Langs lang : EnumValues<Langs>()) {
        SCOPED_TRACE(EnumName(lang));
        // Set in the record directly, without the language page; the relabelling follows the
        // record in the next frame.
        Root().Settings.Lang = lang;
        World.RunFrames();
        for (const char* page : {"character", "multimedia", "control", "language", "help"}) {
            SCOPED_TRACE(page);
            TapAt(fmt::format("menu/{}", page));
            World.RunFrames(2);
            // An expectation rather than an assertion, so one run reports every page that fails,
            // with language and page named by the traces.
            EXPECT_THAT(widgets::TextProblems(World), testing::IsEmpty());
        }
        TapAt("menu/control");
        TapAt("page area/control/button edit");
        EXPECT_THAT(widgets::TextProblems(World), testing::IsEmpty());
        // The editor hides the menu while it is open, so it must be closed before the next
        // language taps a menu entry.
        TapAt("control setting/button save");
    }
    EXPECT_THAT(World.TakeErrors(), testing::IsEmpty());
}

// The shapes are 16:9, 4:3 and about 2.37:1. Each test is named after its size, such as 1280x720,
// because googletest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Screens, SettingsTextsTest,
                         testing::Values(glm::ivec2{1280, 720}, glm::ivec2{1024, 768}, glm::ivec2{2560, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

/// On a screen twice the reference width and wider than the reference shape, where a unit is 1.49 pixels.
class SettingsEditorTest : public SettingsTest {
protected:
    SettingsEditorTest() : SettingsTest({2570, 1080}) {}

    // Leaves the page area and the menu hidden; a test that needs them again taps the editor's
    // save button first.
    void OpenEditor() {
        Open();
        TapAt("menu/control");
        TapAt("page area/control/button edit");
    }
    SettingsControlSetPage& Editor() const { return *Settings->Controls.ControlSetting; }
    // The name is the node's name and also the key of the control in ControlsPositions.
    Node& Control(std::string_view name) const { return At(fmt::format("control setting/controls/{}", name)); }
};

TEST_F(SettingsEditorTest, ADraggedControlIsStoredByNameAndStandsThereWhenTheEditorOpensAgain) {
    OpenEditor();
    EXPECT_TRUE(Editor().GetNode().IsActive());
    EXPECT_FALSE(Settings->Controls.PageArea.GetNode().IsActive());
    EXPECT_FALSE(Settings->Controls.Menu.GetNode().IsActive());

    // The control follows the finger, pixel for pixel.
    Node& shoot = Control("btn shoot");
    const Vector3 before = shoot.LocalPosition();
    // A box in pixels, kept from before the drag, while LocalPosition() counts in canvas units.
    const widgets::Box shown = widgets::Rect::Of(shoot).ScreenBox();
    Drag(shoot, {-100, 0});
    const Vector3 after = shoot.LocalPosition();
    EXPECT_NEAR(widgets::Rect::Of(shoot).ScreenBox().Min.x - shown.Min.x, -100, 0.01);
    // 100 pixels are 100 / 1.4917 = 67.04 units here.
    EXPECT_NEAR(after.x - before.x, -100 / 1.4917f, 0.01);
    EXPECT_NEAR(after.y, before.y, 0.01);
    ASSERT_TRUE(Stored().ControlsPositions.contains("btn shoot"));
    // Kept as it would stand on a screen of the reference shape: as far from the right edge as here.
    const widgets::Rect& rect = widgets::Rect::Of(shoot);
    // The right edge after the drag, measured in units from the right edge of the screen and
    // negative inside it. An edge at 2470 before would be at 2370 now: (2370 - 2570) / 1.4917 =
    // -134.1.
    const float fromRight = (shown.Max.x - 100 - static_cast<float>(World.Get<input::Device>().ScreenSize.x)) / 1.4917f;
    // Half the reference width is the right edge when counted from the centre. The last term goes
    // from the control's right edge to its pivot: with a pivot of 0.5 and a width of 100, 50 units
    // to the left.
    EXPECT_NEAR(Stored().ControlsPositions.at("btn shoot").x,
                widgets::kReferenceSize.x / 2 + fromRight - (1 - rect.Pivot().x) * rect.Width(), 0.05);
    // Controls that were not dragged get no entry.
    EXPECT_EQ(Stored().ControlsPositions.size(), 1u);

    // Closing the editor brings the page area and menu back; a later visit finds the control where it was left.
    TapAt("control setting/button save");
    EXPECT_FALSE(Editor().GetNode().IsActive());
    EXPECT_TRUE(Settings->Controls.PageArea.GetNode().IsActive());
    EXPECT_TRUE(Settings->Controls.ControlTab.GetNode().IsActive());
    TapAt("page area/control/button edit");
    EXPECT_NEAR(shoot.LocalPosition().x, after.x, 0.01);
}

TEST_F(SettingsEditorTest, TheSlidersPreviewAndSaveAndTheResetIsSavedAtOnce) {
    OpenEditor();
    Node& jump = Control("btn jump");
    const Vector3 home = jump.LocalPosition();
    Drag(jump, {0, 60});
    Editor().Controls.ScaleSlider->SetValue(1.3f);
    Editor().Controls.AlphaSlider->SetValue(0.5f);
    World.RunFrames();
    EXPECT_EQ(jump.LocalScale(), Vector3(1.3f, 1.3f, 1));
    EXPECT_FLOAT_EQ(jump.Require<widgets::CanvasGroup>().Alpha(), 0.5f);
    // Read before the save button is tapped: the sliders and the drag store their values
    // themselves, and the button only closes the editor here.
    const tarnwick::Settings saved = Stored();
    EXPECT_FLOAT_EQ(saved.ControlsScale, 1.3f);
    EXPECT_FLOAT_EQ(saved.ControlsAlpha, 0.5f);
    ASSERT_TRUE(saved.ControlsPositions.contains("btn jump"));

    TapAt("control setting/button save");
    // The reset sits on the control page, which is hidden until the editor is closed.
    TapAt("page area/control/button reset");
    EXPECT_NEAR(jump.LocalPosition().x, home.x, 0.01);
    EXPECT_NEAR(jump.LocalPosition().y, home.y, 0.01);
    // The reset empties the map instead of storing the home positions in it.
    EXPECT_TRUE(Root().Settings.ControlsPositions.empty());
    EXPECT_EQ(Root().Settings.ControlsScale, 1);
    EXPECT_EQ(Root().Settings.ControlsAlpha, 1);
    // What the next start-up reads is the reset layout.
    EXPECT_TRUE(Stored().ControlsPositions.empty());
    EXPECT_EQ(Stored().ControlsScale, 1);
    EXPECT_EQ(Stored().ControlsAlpha, 1);

    TapAt("page area/control/button edit");
    EXPECT_EQ(Editor().Controls.ScaleSlider->Value(), 1);
    // The slider reads 1 as soon as the editor is open; the control's scale is checked after
    // another frame.
    World.RunFrames();
    EXPECT_EQ(jump.LocalScale(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace tarnwick
