#include "engine/widgets/Canvas.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextLayout.h"
#include "engine/widgets/UiSystem.h"
#include "game/menus/ClansScreen.h"
#include "game/menus/MenusTest.h"

namespace tarnwick {
namespace {

using widgets::Box;

/// 4:3, 16:10, 16:9 and a long phone.
constexpr glm::ivec2 kScreenSizes[] = {{1024, 768}, {1280, 800}, {1280, 720}, {2400, 1080}};

/// What shows of a text's letters, in window pixels: where they are drawn, cut by every mask above.
Box ShownInk(const widgets::Text& text) {
    const widgets::TextBlock& block = text.Block();
    Box ink{block.Letters.front().Pen, block.Letters.front().Pen};
    for (const widgets::TextBlock::Letter& letter : block.Letters) {
        ink.Min = glm::min(ink.Min, letter.Pen - Vector2(0, 0.2f * block.FontSize));
        ink.Max = glm::max(ink.Max, letter.Pen + Vector2(letter.Advance, 0.7f * block.FontSize));
    }
    Box shown = text.GetRect().ToScreen(ink);
    for (const widgets::Rect* above = text.GetRect().ParentRect(); above; above = above->ParentRect()) {
        if (above->OwnMask()) shown = shown.Intersection(above->OwnMask()->ScreenClip());
    }
    return shown;
}

bool Contains(const Box& outer, const Box& inner) {
    return glm::all(glm::lessThanEqual(outer.Min - 1.0f, inner.Min)) &&
           glm::all(glm::lessThanEqual(inner.Max, outer.Max + 1.0f));
}

class InputFieldLooksTest : public MenusTest {};

/// A motto as long as the field takes, typed in by the player, stays inside its field at every shape of screen,
/// while it is typed and after; so does the caret at its end.
TEST_F(InputFieldLooksTest, ALongMottoStaysInsideItsField) {
    World.Drive("catalogue");
    SignIn();
    World.Drive("clans edit");
    const Handle<ClansScreen> clans = Manager->Screens.Clans.As<ClansScreen>();
    widgets::InputField& motto = *clans->Controls.EditPage->Controls.MottoField;
    motto.SetText("");
    Tap(motto.GetNode());
    World.Drive("type Nous tenons le port jusqu'au dernier soldat, ne reculons jamais devant personne!");
    World.RunFrames(2);
    ASSERT_EQ(motto.GetText().size(), 80);
    const widgets::Text& label = motto.GetNode().Find("text")->Require<widgets::Text>();
    const Handle<Node> caret = label.GetNode().Find("caret");
    ASSERT_TRUE(caret);

    for (const glm::ivec2& size : kScreenSizes) {
        World.Get<input::Device>().ScreenSize = size;
        for (const bool focused : {true, false}) {
            if (!focused) World.Get<widgets::UiSystem>().Select(nullptr);
            World.RunFrames(3);
            const std::string shape = fmt::format("at {}x{}{}", size.x, size.y, focused ? ", typing" : "");
            const Box field = motto.GetRect().ScreenBox();
            EXPECT_TRUE(Contains(field, ShownInk(label))) << shape;
            if (focused) {
                // Blinking or not, the caret stands where the player sees it.
                const Box at = caret->Require<widgets::Rect>().ScreenBox();
                EXPECT_TRUE(Contains(field, at)) << shape;
                const auto* mask = motto.GetNode().FindComponent<widgets::Mask>();
                ASSERT_TRUE(mask) << "The field clips nothing";
                EXPECT_TRUE(Contains(mask->ScreenClip(), at)) << shape;
            }
        }
        Tap(motto.GetNode());
    }
}

}  // namespace
}  // namespace tarnwick
