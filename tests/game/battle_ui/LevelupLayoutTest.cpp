#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Device.h"
#include "engine/widgets/Inspection.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextLayout.h"
#include "engine/widgets/Widgets.h"
#include "game/battle_ui/BattleView.h"
#include "game/locale/LocaleManager.h"
#include "support/TestContent.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using widgets::Box;

/// 4:3, 16:10, 16:9 and a long phone.
constexpr glm::ivec2 kScreenSizes[] = {{1024, 768}, {1280, 800}, {1280, 720}, {2400, 1080}};

struct EndTitle {
    const char* Mode;
    /// The word of the outcome, or the title, of that mode's end display.
    const char* Path;
};
constexpr EndTitle kEndTitles[] = {{"team", "team/center/center label"},
                                   {"duel", "duel/core/for end/center text"},
                                   {"deathmatch", "dm end/for end/main title"}};

widgets::Rect& Shown(World& world, std::string_view path) {
    for (widgets::Rect* rect : widgets::VisibleRects(world)) {
        if (rect->GetNode().Path().ends_with(path)) return *rect;
    }
    throw Error("\"{}\" is not shown", path);
}

Box ScreenBoxOf(World& world, std::string_view path) {
    return Shown(world, path).ScreenBox();
}

/// Where the letters of a text lie, in window pixels.
Box InkOf(World& world, std::string_view path) {
    const widgets::Rect& rect = Shown(world, path);
    const widgets::TextBlock& block = rect.GetNode().Require<widgets::Text>().Block();
    if (block.Letters.empty()) throw Error("\"{}\" is empty", path);
    Box ink{block.Letters.front().Pen, block.Letters.front().Pen};
    for (const widgets::TextBlock::Letter& letter : block.Letters) {
        ink.Min = glm::min(ink.Min, letter.Pen - Vector2(0, 0.25f * block.FontSize));
        ink.Max = glm::max(ink.Max, letter.Pen + Vector2(letter.Advance, 0.75f * block.FontSize));
    }
    return rect.ToScreen(ink);
}

bool Contains(const Box& outer, const Box& inner) {
    return glm::all(glm::lessThanEqual(outer.Min, inner.Min)) && glm::all(glm::lessThanEqual(inner.Max, outer.Max));
}

/// The congratulation on a new level lies over the end display. Its panel, badge included, covers the whole title
/// of the end display at every shape of screen, so that no part of the word shows beside the badge; and the panel
/// stays on the screen.
TEST(LevelupLayoutTest, ThePanelCoversTheEndDisplaysTitleWhollyAtEveryShape) {
    for (const glm::ivec2& size : kScreenSizes) {
        for (const EndTitle& end : kEndTitles) {
            TestWorld world(OpenTestContent());
            world.Get<input::Device>().ScreenSize = size;
            world.Drive("screens");
            world.Drive("language en");
            world.Drive(fmt::format("battle_ui touch {} levelup", end.Mode));
            world.RunFor(2);
            const std::string shape = fmt::format("{} at {}x{}", end.Mode, size.x, size.y);
            const Box panel = ScreenBoxOf(world, "levelup/panel");
            const Box screen{{0, 0}, Vector2(size)};
            EXPECT_TRUE(Contains(screen, panel)) << shape;
            EXPECT_TRUE(Contains(panel, ScreenBoxOf(world, "levelup/panel/level"))) << shape;
            EXPECT_TRUE(Contains(panel, InkOf(world, end.Path))) << shape;
            world.RunFrames();
            BattleView::Current.reset();
        }
    }
    LocaleManager::Reset();
}

}  // namespace
}  // namespace tarnwick
