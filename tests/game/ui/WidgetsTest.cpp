/*
 * Checks smaller UI parts in a running world: tabs inside a screen, the toast, the badge, the fake
 * progress bar, the counting number and the Soon bubble. Two classes form a screen whose three
 * tabs are bound as control fields. The other tests build a small node from XML or take the toast
 * from the root object, then run simulated time and read what the widgets show.
 */
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/ui/BadgeController.h"
#include "game/ui/FakeProgress.h"
#include "game/ui/ScreensTest.h"
#include "game/ui/Soon.h"

namespace tarnwick {
namespace {

// Page names its screen as a template argument and the screen holds Page fields, so one of the two
// has to be declared ahead.
class PagedScreen;

class Page : public BaseScreenTab<PagedScreen> {
public:
    struct ControlsClass : ControlsRecord {
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    // True makes a tab replace the current one. An overlay returns false: it opens over the
    // current tab and does not become the current one.
    bool CloseCurrentOnShow() const override { return !IsOverlay; }
    bool IsOverlay = false;
    int Enables = 0;

protected:
    void OnEnable() override { ++Enables; }
};

class PagedScreen : public BaseScreenWithTabs<PagedScreen> {
public:
    struct ControlsClass : ControlsRecord {
        Control<Page> First{this, "first"};
        Control<Page> Second{this, "second"};
        Control<Page> LevelUp{this, "level up"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

protected:
    // The base takes its tabs from this list, and showing the screen fills Tabs with the three.
    std::vector<Handle<Tab>> TabsGet() override { return {Controls.First, Controls.Second, Controls.LevelUp}; }
};

TEST_F(ScreensTest, TabsOpenInPlaceOfTheCurrentOneOrOverIt) {
    Node& node = Manager->GetNode().CreateChild("Settings");
    node.SetActive(false);
    // The children and their Page components must exist before the screen component is added,
    // since its fields bind to them by path.
    for (const char* name : {"first", "second", "level up"}) {
        node.CreateChild(name).SetActive(false);
        node.Get(name).AddComponent<Page>();
    }
    PagedScreen& screen = node.AddComponent<PagedScreen>();
    screen.ScreenManager = Manager;
    Page &first = *screen.Controls.First, &second = *screen.Controls.Second, &levelUp = *screen.Controls.LevelUp;
    levelUp.IsOverlay = true;

    screen.Show();
    ASSERT_EQ(screen.Tabs.size(), 3u);
    EXPECT_EQ(&*first.Screen, &screen);

    first.Show();
    second.Show();
    EXPECT_FALSE(first.GetNode().IsActive());
    EXPECT_EQ(screen.CurrentTab, &second);

    // Showing the current tab again switches it off and on.
    second.Show();
    EXPECT_EQ(second.Enables, 2);

    levelUp.Show();
    EXPECT_TRUE(second.GetNode().IsActive());
    EXPECT_TRUE(levelUp.GetNode().IsActive());
    EXPECT_EQ(screen.CurrentTab, &second);

    // Closes the second tab although the overlay was opened last, because the overlay never became
    // the current tab. After that there is no current tab, and the overlay stays open.
    screen.CloseCurrent();
    EXPECT_FALSE(second.GetNode().IsActive());
    EXPECT_TRUE(levelUp.GetNode().IsActive());
    EXPECT_FALSE(screen.CurrentTab);
}

TEST_F(ScreensTest, ASecondToastDuringTheFadeOfTheFirstShowsForItsWholeTime) {
    ToastController& toast = *GameController::Instance().ToastController;
    toast.Show("first", 1);
    // The first toast's second is over and its fade is half done.
    World.RunFor(1 + ToastController::kFadeSeconds / 2);
    // The new call has to stop the running fade and restore the alpha; otherwise the old fade
    // would go on and hide the second text.
    toast.Show("second", 1);
    EXPECT_EQ(toast.CanvasGroup->Alpha(), 1);
    World.RunFor(0.9);
    EXPECT_EQ(toast.CanvasGroup->Alpha(), 1);
    EXPECT_TRUE(toast.GetNode().IsActive());
    EXPECT_EQ(toast.Text->GetText(), "second");
    World.RunFor(0.1 + ToastController::kFadeSeconds + 0.1);
    EXPECT_FALSE(toast.GetNode().IsActive());
}

TEST_F(ScreensTest, ABadgeShowsOnlyAboveZero) {
    Node& badge = World.Make(R"(<node name="badge" style="ui_badge"/>)");
    // The 12 comes after two hidden values, so Set must also work on a badge that is switched off.
    for (const auto& [number, shown] : {std::pair{3, true}, {0, false}, {-2, false}, {12, true}}) {
        badge.Require<BadgeController>().Set(number);
        EXPECT_EQ(badge.IsActive(), shown) << number;
        // The text is written even when the badge is hidden, so -2 leaves "-2" in it.
        EXPECT_EQ(badge.Get("text").Require<widgets::Text>().GetText(), std::to_string(number));
    }
}

TEST_F(ScreensTest, TheFakeProgressHoldsShortOfFullUntilCompleted) {
    Node& bar = World.Make(R"(<node name="bar"><Slider/><FakeProgress EstimatedDuration="2"/></node>)");
    const widgets::Slider& slider = bar.Require<widgets::Slider>();
    FakeProgress& progress = bar.Require<FakeProgress>();
    EXPECT_FLOAT_EQ(slider.Value(), FakeProgress::kStart);
    // Three seconds are past the estimate of two, yet the bar waits at the held value until it is
    // told to finish.
    World.RunFor(3);
    EXPECT_FLOAT_EQ(slider.Value(), FakeProgress::kHeld);

    bar.SetActive(false);
    // Completing a bar that is switched off must not leave it full: the value is back at the start
    // for the next use.
    progress.Complete();
    World.RunFrames();
    EXPECT_FLOAT_EQ(slider.Value(), FakeProgress::kStart);

    bar.SetActive(true);
    // A quarter of the estimate, so the bar is still below the held value and Complete has to jump
    // from there to full.
    World.RunFor(0.5);
    EXPECT_LT(slider.Value(), FakeProgress::kHeld);
    progress.Complete();
    World.RunFrames();
    EXPECT_FLOAT_EQ(slider.Value(), 1);
}

TEST_F(ScreensTest, ANumberCountsToItsValueThenPulses) {
    Node& node = World.Make(R"(<node name="number"><Text Size="30"/><TextNumberEffect/></node>)");
    const widgets::Text& text = node.Require<widgets::Text>();
    TextNumberEffect& number = node.Require<TextNumberEffect>();
    number.Value = 10;
    // Counting takes one second; the 0.1 is a margin.
    World.RunFor(1.1);
    EXPECT_EQ(text.GetText(), "10");
    // Counting, growing and shrinking back take a second each.
    World.RunFor(2.1);
    // The first pulse is over, so this count starts from 10 at the normal size of 30.
    number.Value = 40;
    std::set<std::string> seen;
    // At 60 frames a second, 62 frames are 1.03 s, just past the counting, and the 130 frames
    // below are 2.17 s, past growing and shrinking.
    for (int frame = 0; frame < 62; ++frame, World.RunFrames()) seen.insert(text.GetText());
    EXPECT_EQ(text.GetText(), "40");
    EXPECT_GT(seen.size(), 10u) << "it passes through the numbers between";
    float largest = 0;
    for (int frame = 0; frame < 130; ++frame, World.RunFrames()) largest = std::max(largest, text.FontSize());
    // The size is read once per frame and may miss the exact peak, hence the tolerance.
    EXPECT_NEAR(largest, 30 + TextNumberEffect::kGrowth, 0.5);
    EXPECT_NEAR(text.FontSize(), 30, 0.5);
}

TEST_F(ScreensTest, TheSoonBubbleShowsOnceAtATimeBesideItsControl) {
    Node& button = World.Make(R"(
        <node name="soon button"><Canvas/><node name="control"><Rect Size="100 100"/><Button/>
          <SoonButton Direction="Right"/></node></node>)");
    Node& control = button.Get("control");
    // Counts through the whole world, so it finds a bubble wherever it was attached.
    const auto bubbles = [&] { return World.Root().GetComponentsInChildren<SoonController>().size(); };
    Tap(control);
    // The second tap comes while the first bubble is still up and must not add another.
    Tap(control);
    EXPECT_EQ(bubbles(), 1u);
    const SoonController& bubble = *World.FindComponent<SoonController>();
    // The bubble stands to the right of the control, so the part switched on is the left one,
    // which faces the control.
    EXPECT_TRUE(bubble.Controls.Left.GetNode().IsActive());
    EXPECT_FALSE(bubble.Controls.Right.GetNode().IsActive());
    EXPECT_GT(bubble.GetNode().Position().x, control.Position().x);

    World.RunFor(SoonButton::kShownSeconds + SoonButton::kFadeSeconds + 0.1);
    EXPECT_EQ(bubbles(), 0u);
    // The flag is cleared once the bubble has gone, and the next tap can make a new one.
    EXPECT_FALSE(control.Require<SoonButton>().shown);
    Tap(control);
    EXPECT_EQ(bubbles(), 1u);
}

}  // namespace
}  // namespace tarnwick
