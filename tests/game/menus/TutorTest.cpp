#include <set>

#include "engine/widgets/Text.h"
#include "game/core/SaveDataManager.h"
#include "game/locale/LocaleManager.h"
#include "game/menus/MenusTest.h"
#include "game/menus/TutorScreen.h"
#include "game/menus/TutorSwipe.h"

namespace tarnwick {
namespace {

/// The build comes first: true is the phone.
class TutorTest : public MenusTest, public testing::WithParamInterface<bool> {
protected:
    TutorTest() {
        World.Get<LaunchOptions>().IsTouch = GetParam();
        SignIn();
        Tutor = Manager->Screens.Tutor.As<TutorScreen>();
    }

    /// The frame in the middle, as the player sees it.
    const TutorScreen::SpriteRef& Shown() const { return Tutor->Controls.Img1->GetSprite(); }
    /// The words on the frame in the middle.
    std::pair<std::string, std::string> Words() const {
        const Node& frame = Tutor->Controls.Img1->GetNode();
        const auto words = [&frame](std::string_view name) {
            const Handle<Node> node = frame.Find(name);
            return node ? node->Require<widgets::Text>().GetText() : std::string("(none)");
        };
        return {words("title"), words("text")};
    }
    bool LeftArrow() const { return Tutor->Controls.BtnArrrowLeft->GetNode().IsActive(); }
    bool RightArrow() const { return Tutor->Controls.BtnArrrowRight->GetNode().IsActive(); }
    void Turn() { World.RunFor(TutorScreen::kSlideSeconds + 0.1); }

    Handle<TutorScreen> Tutor;
};

TEST_P(TutorTest, TeachesTheControlsOfTheBuildInUse) {
    ASSERT_TRUE(Tutor);
    const auto& frames = Tutor->Frames();
    EXPECT_EQ(&frames, GetParam() ? &Tutor->EnFrames : &Tutor->EnDesktopFrames);
    ASSERT_GE(frames.size(), 2u);
    for (const auto& frame : frames) EXPECT_TRUE(frame) << "every frame has its picture";
    EXPECT_NE(Tutor->EnFrames.front(), Tutor->EnDesktopFrames.front());

    // A language change takes effect at the next use.
    World.Drive("language ru");
    EXPECT_EQ(&Tutor->Frames(), GetParam() ? &Tutor->RuFrames : &Tutor->RuDesktopFrames);
    Tutor->Show();
    World.RunFrames();
    EXPECT_EQ(Shown(), Tutor->Frames().front());
    EXPECT_EQ(Words(), TutorScreen::WordsOf(Shown()));
}

/// The words on every frame are the player's language's, whichever it is; none is missing from the table.
TEST_P(TutorTest, EveryFrameSpeaksThePlayersLanguage) {
    std::set<std::string> firstTitles;
    for (const char* language : {"en", "ru", "de", "fr", "ja", "zh-Hans-CN", "es", "it", "ko"}) {
        World.Drive(fmt::format("language {}", language));
        Tutor->Show();
        World.RunFrames();
        const auto& frames = Tutor->Frames();
        for (size_t i = 0; i < frames.size(); ++i) {
            const auto [title, text] = Words();
            EXPECT_EQ(std::pair(title, text), TutorScreen::WordsOf(frames[i])) << language << " " << i;
            EXPECT_THAT(title, testing::Not(testing::AnyOf("", LocaleManager::NotFoundText))) << language << " " << i;
            EXPECT_THAT(text, testing::Not(testing::AnyOf("", LocaleManager::NotFoundText))) << language << " " << i;
            if (i == 0) firstTitles.insert(title);
            Tutor->Shift(1);
            Turn();
        }
        Tutor->Close();
    }
    EXPECT_EQ(firstTitles.size(), 9u) << "each language has its own words";
}

TEST_P(TutorTest, PagesForwardAndBackAndNotPastEitherEnd) {
    Tutor->Show();
    World.RunFrames();
    const auto& frames = Tutor->Frames();
    const int last = static_cast<int>(frames.size()) - 1;
    EXPECT_EQ(Tutor->idx, 0);
    EXPECT_EQ(Shown(), frames[0]);
    EXPECT_FALSE(LeftArrow());
    EXPECT_TRUE(RightArrow());

    // A swipe to the right at the first frame does nothing.
    Tutor->Controls.ContainerSwipe->OnSwipe(Vector3(40, 0, 0));
    Turn();
    EXPECT_EQ(Tutor->idx, 0);

    // Two taps within one slide turn one page.
    Tap(Tutor->Controls.BtnArrrowRight.GetNode());
    Tap(Tutor->Controls.BtnArrrowRight.GetNode());
    Turn();
    EXPECT_EQ(Tutor->idx, 1);
    EXPECT_EQ(Shown(), frames[1]);
    EXPECT_TRUE(LeftArrow());

    // A purely vertical drag turns forward, and so on to the last frame.
    Tutor->Controls.ContainerSwipe->OnSwipe(Vector3(0, -30, 0));
    Turn();
    EXPECT_EQ(Tutor->idx, 2);
    while (Tutor->idx < last) {
        Tutor->Shift(1);
        Turn();
    }
    EXPECT_EQ(Shown(), frames[last]);
    EXPECT_FALSE(RightArrow());
    Tutor->Controls.ContainerSwipe->OnSwipe(Vector3(-40, 0, 0));
    Turn();
    EXPECT_EQ(Tutor->idx, last);

    // Back one, with the left arrow; then the frames are back in their places.
    Tap(Tutor->Controls.BtnArrrowLeft.GetNode());
    Turn();
    EXPECT_EQ(Tutor->idx, last - 1);
    EXPECT_EQ(Shown(), frames[last - 1]);
    EXPECT_EQ(Tutor->Controls.Img1->GetNode().Require<widgets::Rect>().AnchoredPosition().x, 0);
    EXPECT_TRUE(RightArrow());

    // Closing and showing again starts from the first frame.
    Tap(Tutor->Controls.CloseButton.GetNode());
    EXPECT_FALSE(Tutor->IsShown);
    Tutor->Show();
    World.RunFrames();
    EXPECT_EQ(Tutor->idx, 0);
    EXPECT_EQ(Shown(), frames[0]);
}

TEST_P(TutorTest, TheCheckBoxSavesTheStartUpSettingAtOnce) {
    Tutor->Show();
    World.RunFrames();
    EXPECT_TRUE(Tutor->Controls.ChkStartup->IsOn());
    Tap(Tutor->Controls.ChkStartup.GetNode());
    EXPECT_FALSE(Root().Settings.ShowTutorialOnStartUp);
    EXPECT_FALSE(SaveDataManager::Load<Settings>("settings").ShowTutorialOnStartUp);

    // The box shows the setting again the next time.
    Tutor->Close();
    World.RunFrames();
    Root().Settings = SaveDataManager::Load<Settings>("settings");
    Tutor->Show();
    World.RunFrames();
    EXPECT_FALSE(Tutor->Controls.ChkStartup->IsOn());
    Tap(Tutor->Controls.ChkStartup.GetNode());
    EXPECT_TRUE(SaveDataManager::Load<Settings>("settings").ShowTutorialOnStartUp);
}

INSTANTIATE_TEST_SUITE_P(Builds, TutorTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Touch" : "Desktop"; });

}  // namespace
}  // namespace tarnwick
