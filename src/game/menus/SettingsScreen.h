#pragma once

#include "engine/widgets/Widgets.h"
#include "game/locale/Languages.h"
#include "game/menus/SettingsControlSetPage.h"
#include "game/menus/SettingsPages.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {

TARNWICK_ENUM(SettingsMenuButtonType, Character, Multimedia, Control, Language, Help);

/// One entry of the settings menu: a toggle that shows its page. The language entry also applies a newly chosen
/// language, in the frame after the language page stored it, and wears that language's flag.
class SettingsMenuButton : public ControlsMonoBehavior {
public:
    SettingsMenuButtonType Type = SettingsMenuButtonType::Character;
    Handle<SettingsScreen> Screen;
    /// The language that it last applied.
    Langs savedLang = Langs::EN;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Toggle> Toggle{this};
        Control<widgets::Image> Image{this, "Image"};
        Control<widgets::Text> Text{this, "Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    void ShowPage();
    bool _init = false;
};

/// The settings, `Screens.Settings`: a menu of five pages over one page area, and the control-layout editor, which
/// covers both. Every change that a page makes is saved to the file "settings" at once.
class SettingsScreen : public BaseScreenWithTabs<SettingsScreen> {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    /// For the language menu entry, the language list and the network links, each found by name.
    std::vector<SpriteRef> MenuFlagSprites, FlagSprites, ConnectSprites;

    struct ControlsClass : ControlsRecord {
        ControlArray<SettingsMenuButton> MenuButtons{this, "menu"};
        Control<widgets::Button> CloseButton{this, "close button"};
        Control<widgets::Text> Title{this, "title"};
        Control<widgets::Text> PageTitle{this, "page title"};
        Control<SettingsCharacterPage> CharacterTab{this, "page area/character"};
        Control<SettingsMultimediaPage> MultimediaTab{this, "page area/multimedia"};
        Control<SettingsControlPage> ControlTab{this, "page area/control"};
        Control<SettingsLangPage> LangsTab{this, "page area/langs"};
        Control<SettingsHelpPage> HelpTab{this, "page area/help"};
        Control<SettingsControlSetPage> ControlSetting{this, "control setting"};
        Control<widgets::ToggleGroup> Menu{this, "menu"};
        Control<widgets::Image> PageArea{this, "page area"};
        Control<widgets::Button> ButtonPrivacy{this, "button privacy"};
        Control<widgets::Text> ButtonPrivacyText{this, "button privacy/Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    BaseScreen& Show() override;

    /// The one sprite whose lower-cased name contains `word` in lower case. Throws when none or several do.
    static SpriteRef SpriteFor(const std::vector<SpriteRef>& sprites, std::string_view word, std::string_view what);

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnUpdate() override;
    std::vector<Handle<Tab>> TabsGet() override;
};

}  // namespace tarnwick
