/*
 * Declares the pages that SettingsScreen shows one at a time, plus the row types used inside two
 * of them. A page ties its widgets to node paths in a controls record, and SettingsScreen or a
 * menu entry opens it through Show. The language page is the one whose effect is finished
 * elsewhere: the chosen language goes into the stored settings, and SettingsMenuButton::OnUpdate
 * compares that value with the one it last applied. The node paths are plain strings that the
 * compiler does not check, so a node and its path here must be renamed together.
 */
#pragma once

#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "game/locale/Languages.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {

// SettingsScreen.h includes this header and holds the pages as controls, so this header cannot
// include it back. The alias and the classes below therefore have to manage with an incomplete
// SettingsScreen; code that reaches into the screen belongs in a source file.
class SettingsScreen;
using SettingsTab = BaseScreenTab<SettingsScreen>;

TARNWICK_ENUM(SettingConnectType, FB, MoyMir, Twitter, Instagram, OK, VK);

/// A social network that an account could be linked with. It has no action of its own.
class SettingsConnectButton : public Component {
public:
    // FB is only the starting value. An entry whose type is left unset passes for FB and gives no
    // error.
    SettingConnectType Type = SettingConnectType::FB;
    Handle<widgets::Text> Title;
    Handle<widgets::Image> Image;
    Handle<Node> Reward;
    Handle<widgets::Button> Button;

    // The screen comes in as const: an entry may look up its sprite in the screen's lists but
    // cannot change the screen through this reference.
    void Init(const SettingsScreen& screen);

protected:
    void Describe(FieldTable& fields) override;
};

/// The player's name and id, the message switches and the network links.
class SettingsCharacterPage : public SettingsTab {
public:
    // Each control receives the record it lies in and a path relative to the page's node. A slash
    // steps down one level, so "id/Text" is the node "Text" under the node "id".
    struct ControlsClass : ControlsRecord {
        ControlArray<SettingsConnectButton> ConnectButtons{this, "connects"};
        Control<widgets::InputField> UsernameInput{this, "username/InputField"};
        Control<widgets::Button> UsernameButton{this, "username/Image"};
        Control<widgets::Button> IdButton{this, "id/Image"};
        Control<widgets::Text> IdText{this, "id/Text"};
        Control<ButtonExtended> ButtonSync{this, "button sync"};
        Control<widgets::Text> ButtonSyncLabel{this, "button sync/label"};
        Control<widgets::Toggle> ChatToggle{this, "chat"};
        Control<widgets::Text> ChatToggleLabel{this, "chat/Text"};
        Control<widgets::Toggle> GameMessagesToggle{this, "game messages"};
        Control<widgets::Text> GameMessagesToggleLabel{this, "game messages/Text"};
        Control<widgets::Toggle> PushesToggle{this, "pushes"};
        Control<widgets::Text> PushesToggleLabel{this, "pushes/Text"};
        Control<ButtonExtended> ButtonRate{this, "button rate"};
        Control<widgets::Text> ButtonRateLabel{this, "button rate/label"};
    } Controls;
    // Returns the page's own record as its base type, so shared screen code can reach the controls
    // without knowing the page's class.
    ControlsRecord& GetControls() override { return Controls; }

    // Called by SettingsScreen when it is first set up, as the starting page, and later by the
    // Character menu entry.
    void Show() override;
    /// Asks the backend for the name in the input; the player's name follows only when the backend agrees.
    Routine ChangeName();

protected:
    void OnEnable() override;

private:
    // One flag for each page object. SettingsScreen switches pages off and on again, so enabling
    // can happen more than once in a page's life, and a click handler added twice would run twice
    // for one click.
    bool _init = false;
};

/// Music, effects, volume, the lobby theme and the frame rate.
class SettingsMultimediaPage : public SettingsTab {
public:
    // The order matters, since StepTheme walks it: with three names, the third is followed by the
    // first. The list is built during static initialisation, whose order between source files is
    // not fixed, so no other static initialiser may read it.
    static const std::vector<std::string> LobbyThemes;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Toggle> Music{this, "music"};
        Control<widgets::Text> MusicLabel{this, "music/Text"};
        Control<widgets::Toggle> Effects{this, "effects"};
        Control<widgets::Text> EffectsLabel{this, "effects/Text"};
        Control<widgets::Text> VolumeLabel{this, "volume/Text"};
        Control<widgets::Slider> VolumeSlider{this, "volume/Slider"};
        Control<widgets::Text> LobbyMusicLabel{this, "lobby music/label"};
        // The name lies between the two buttons in numbering: "Image" is next, "Image (1)" carries
        // the name and "Image (2)" is previous. The numbers do not follow the direction of the
        // step.
        Control<widgets::Text> LobbyMusicNameText{this, "lobby music/Image (1)/name text"};
        Control<widgets::Button> LobbyMusicNextButton{this, "lobby music/Image"};
        Control<widgets::Button> LobbyMusicPrevButton{this, "lobby music/Image (2)"};
        // The 60 and 30 toggles are neighbours under "fps/switch", while the automatic toggle
        // further down lies outside that node, directly under "fps".
        Control<widgets::Toggle> Fps60Toggle{this, "fps/switch/60"};
        Control<widgets::Text> Fps60Label{this, "fps/switch/60/Text"};
        Control<widgets::Toggle> Fps30Toggle{this, "fps/switch/30"};
        Control<widgets::Text> Fps30Label{this, "fps/switch/30/Text"};
        Control<widgets::Text> FpsLabel{this, "fps/label"};
        Control<widgets::Toggle> FpsAutoToggle{this, "fps/auto"};
        Control<widgets::Text> FpsAutoLabel{this, "fps/auto/label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    void Show() override;
    /// The theme after the shown one, cyclically; after a name not in the list, the first.
    void StepTheme();

protected:
    void OnEnable() override;

private:
    bool _init = false;
};

/// The look camera's settings and the way into the control-layout editor.
class SettingsControlPage : public SettingsTab {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Toggle> CameraInvertToggle{this, "camera"};
        Control<widgets::Text> CameraInvertLabel{this, "camera/Text"};
        Control<widgets::Text> SensitivityLabel{this, "sensitivity/Text"};
        Control<widgets::Slider> SensitivitySlider{this, "sensitivity/Slider"};
        Control<widgets::Text> Label{this, "label/Text"};
        Control<ButtonExtended> ButtonEdit{this, "button edit"};
        Control<widgets::Text> ButtonEditLabel{this, "button edit/label"};
        Control<ButtonExtended> ButtonReset{this, "button reset"};
        Control<widgets::Text> ButtonResetLabel{this, "button reset/label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    void Show() override;

protected:
    void OnEnable() override;

private:
    bool _init = false;
};

/// One language of the list.
class SettingsLangItem : public ControlsMonoBehavior {
public:
    // EN until set, the same starting value as the language that the menu entry takes as already
    // applied.
    Langs Lang = Langs::EN;

    struct ControlsClass : ControlsRecord {
        // No path is given: the toggle is on the item's own node, and the picture and label are
        // children of it.
        Control<widgets::Toggle> Toggle{this};
        Control<widgets::Image> Image{this, "Image"};
        Control<widgets::Text> Label{this, "label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    void Init(const SettingsScreen& screen);

protected:
    void Describe(FieldTable& fields) override;
};

/// The languages. Choosing one only stores it; the language menu entry applies it.
class SettingsLangPage : public SettingsTab {
public:
    struct ControlsClass : ControlsRecord {
        // This and Holder name the same node, once as the list of items found there and once as
        // the node itself. A changed path has to be changed in both.
        ControlArray<SettingsLangItem> LangItems{this, "holder"};
        Control<Node> Holder{this, "holder"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    void Show() override;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool _init = false;
};

/// Questions and answers, or the user agreement, in a scroll view with hints at its ends.
class SettingsHelpPage : public SettingsTab {
public:
    TemplateRef HelpItemPrefab, HelpTextPrefab;
    // Like LobbyThemes, these two are shared by all pages of the class and built during static
    // initialisation, so they may be read only once the program is running.
    static const std::vector<std::string> Questions;
    static const std::string Agreement;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Toggle> ButtonFaq{this, "button faq"};
        Control<widgets::Text> ButtonFaqLabel{this, "button faq/label"};
        // The path follows the spelling of the node, not that of the member. Correcting one
        // without the other would leave the control without its node.
        Control<widgets::Toggle> ButtonTerms{this, "button tems"};
        Control<widgets::Text> ButtonTermsLabel{this, "button tems/label"};
        Control<ButtonExtended> ButtonMail{this, "button mail"};
        Control<widgets::Text> ButtonMailLabel{this, "button mail/label"};
        Control<widgets::Text> Text{this, "main/title/Text"};
        Control<Node> Content{this, "main/Scroll View/Viewport/Content"};
        Control<widgets::Image> ImageTop{this, "main/top"};
        Control<widgets::Image> ImageBottom{this, "main/bottom"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    void Show() override;
    // As a routine it can pause and go on in a later frame, so the page may have changed or been
    // switched off between two of its steps.
    Routine Refresh();

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool _init = false;
};

}  // namespace tarnwick
