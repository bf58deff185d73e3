/*
 * Drives the extended button and toggle with touches and checks the tints of their pictures and
 * text, then checks which clips ButtonAudio starts. The tint tests build their controls with
 * Control and compare Tints with All, which use the same order of face, icon and label. The audio
 * tests add the sound effects service and a mixer that writes to a loopback, and Played lists what
 * that service's source is playing. Nearly all results are read straight after the input, without
 * a frame in between.
 */
#include "engine/audio/Mixer.h"
#include "game/core/AudioManager.h"
#include "game/core/GameController.h"
#include "game/ui/widgets/ButtonAudio.h"
#include "game/ui/widgets/ExtendedControls.h"
#include "game/ui/widgets/UiTest.h"

namespace tarnwick {
namespace {

using widgets::Image;
using widgets::Text;

// With a fade of 0 a state's colour is there at once, so the tests can compare exact tints right
// after a touch.
constexpr const char* kColors = R"(NormalColor="#FFFFFF" PressedColor="#808080" DisabledColor="#404040"
                                   FadeDuration="0")";

/// A face, an icon and a label: all three must show the control's state.
std::string Control(const std::string& name, const std::string& component, const std::string& transition, float x = 0) {
    // The arguments follow the order of the placeholders, not that of the parameters: x comes
    // second. Controls are 200 wide, so two of them at -300 and 300 do not overlap and a touch
    // reaches just one.
    return fmt::format(R"(
        <node name="{}"><Rect Size="200 80" Position="{} 0"/><Image Sprite="button_blue"/>
          <{} Transition="{}" {} PressedSprite="button_blue_pressed"/>
          <node name="icon"><Image Sprite="icon_star" Hit="false"/></node>
          <node name="label"><Text Text="Go"/></node>
        </node>)",
                       name, x, component, transition, kColors);
}

struct ExtendedControlsTest : UiTest {
    static std::vector<Color> Tints(Node& control) {
        return {control.Require<Image>().Tint(), control.Get("icon").Require<Image>().Tint(),
                control.Get("label").Require<Text>().Tint()};
    }
    static std::vector<Color> All(Color color) { return {color, color, color}; }
};

TEST_F(ExtendedControlsTest, AButtonOrToggleTintsEveryImageAndTextWithItsStateColour) {
    Node& ui = MakeUi(Control("button", "ButtonExtended", "ColorTint", -300) +
                      Control("toggle", "ToggleExtended", "ColorTint", 300));
    Node& button = ui.Get("button");
    const widgets::ColorBlock& colors = button.Require<widgets::Button>().Colors;
    EXPECT_EQ(Tints(button), All(colors.Of(widgets::ControlState::Normal)));

    Touch("down", CenterOf(button));
    EXPECT_EQ(Tints(button), All(colors.Of(widgets::ControlState::Pressed)));
    Touch("up", CenterOf(button));
    EXPECT_EQ(Tints(button), All(Colors::White));

    button.Require<widgets::Button>().SetInteractable(false);
    Node& toggle = ui.Get("toggle");
    toggle.Require<widgets::Toggle>().SetInteractable(false);
    // Read from the button but used for the toggle as well, which works because both are built
    // with kColors.
    const Color disabled = colors.Of(widgets::ControlState::Disabled);
    // Guards the two checks below: if the disabled colour were white, they would pass without any
    // tinting.
    EXPECT_NE(disabled, Colors::White);
    EXPECT_EQ(Tints(button), All(disabled));
    EXPECT_EQ(Tints(toggle), All(disabled));
}

TEST_F(ExtendedControlsTest, WithSpriteSwapAButtonActsAsAPlainOneAndAToggleShowsNothing) {
    Node& ui = MakeUi(Control("button", "ButtonExtended", "SpriteSwap", -300) +
                      Control("toggle", "ToggleExtended", "SpriteSwap", 300));
    Node& button = ui.Get("button");
    Touch("down", CenterOf(button));
    // The pressed colour is still in the markup, so a control that ignored its Transition would
    // turn grey here.
    EXPECT_EQ(Tints(button), All(Colors::White));
    Touch("up", CenterOf(button));

    Node& toggle = ui.Get("toggle");
    Touch("down", CenterOf(toggle));
    EXPECT_EQ(Tints(toggle), All(Colors::White));
    Touch("up", CenterOf(toggle));
    // The toggle still switches; it is just its tint that stays the same.
    EXPECT_TRUE(toggle.Require<widgets::Toggle>().IsOn());
    EXPECT_EQ(Tints(toggle), All(Colors::White));
}

/// The effects service as the game sets it up, mixing into memory.
struct ButtonAudioTest : UiTest {
    audio::Mixer& mixer = world.Get<audio::Mixer>();
    // These members are initialised in the order they stand in: clips is read from service, so
    // service must come first.
    Node& service = world.Instantiate(world.Content()->Get<Template>("sound_effects"));
    GameAudioClips& clips = service.Require<GameAudioClips>();

    // The output, the sound setting and the loaded flag are all in place before the two frames
    // run, so the service is ready when a test makes its first click.
    void SetUp() override {
        mixer.SetOutput(audio::Loopback::Open());
        GameController& root = GameController::Instance();
        root.Settings.SoundEnabled = true;
        root.SavesLoaded = true;
        world.RunFrames(2);
    }
    // Lists clips that are still playing, so an earlier click stays in the result and the tests
    // compare the whole list, not just the newest clip.
    std::vector<audio::ClipRef> Played() const { return mixer.Playing(&service.Require<audio::AudioSource>()); }
};

TEST_F(ButtonAudioTest, AToggleClicksWhenSwitchedOnAndIsSilentWhenSwitchedOff) {
    Node& ui = MakeUi(R"(
        <node name="toggle"><Rect Size="100 80"/><Image/><ToggleExtended/><ButtonAudio Type="List"/></node>
        <node name="exit"><Rect Size="100 80" Position="300 0"/><Image/><ButtonExtended/><ButtonAudio Type="Exit"/>
        </node>)");
    auto& toggle = ui.Get("toggle").Require<widgets::Toggle>();
    toggle.SetIsOn(true);
    EXPECT_THAT(Played(), testing::ElementsAre(clips.UIList));
    toggle.SetIsOn(false);
    // Still the one clip from switching on; a second click would make it two.
    EXPECT_THAT(Played(), testing::SizeIs(1));

    Tap(ui.Get("exit"));
    EXPECT_THAT(Played(), testing::ElementsAre(clips.UIList, clips.UIExit));
}

TEST_F(ButtonAudioTest, AddedAtRunTimeItClicksAndAMissingClipBreaksNothing) {
    Node& ui = MakeUi(R"(<node name="button"><Rect Size="100 80"/><Image/><ButtonExtended/></node>)");
    Node& button = ui.Get("button");
    // With no Type given, the component plays UIClick, and it hears taps although the button was
    // built before it.
    button.AddComponent<ButtonAudio>();
    Tap(button);
    EXPECT_THAT(Played(), testing::ElementsAre(clips.UIClick));

    // clips refers to the service's own component, so this takes the clip away from the game's
    // side. The tap must then add nothing, and the one clip left is from the first tap.
    clips.UIClick = nullptr;
    Tap(button);
    EXPECT_THAT(Played(), testing::SizeIs(1));
}

}  // namespace
}  // namespace tarnwick
