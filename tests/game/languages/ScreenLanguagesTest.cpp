#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drive/game/ScreenOpeners.h"
#include "engine/input/Device.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Font.h"
#include "engine/widgets/Inspection.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextLayout.h"
#include "game/core/Data.h"
#include "game/locale/LocaleManager.h"
#include "support/PaintedWorld.h"

namespace tarnwick {
namespace {

using widgets::Box;
using widgets::Rect;
using widgets::Text;

/// 4:3, 16:9 and 21:9.
constexpr glm::ivec2 kScreenSizes[] = {{1024, 768}, {1280, 720}, {2520, 1080}};
/// Letters may touch by this much, in window pixels, before they count as overlapping.
constexpr float kTouching = 1;

/// Where the letters of a text are drawn, in window pixels: from a little below the baseline to a little above the
/// capitals, so that a descender grazing the line below is not a fault, but a cut through a letter is.
std::optional<Box> InkBox(const Text& text) {
    const widgets::TextBlock& block = text.Block();
    std::optional<Box> ink;
    for (const widgets::TextBlock::Letter& letter : block.Letters) {
        if (letter.Advance <= 0 || letter.Code == U' ' || letter.Code == U'\u3000') continue;
        const Box box{letter.Pen + Vector2(0, -0.1f * block.FontSize),
                      letter.Pen + Vector2(letter.Advance, (widgets::Font::kCapHeight + 0.05f) * block.FontSize)};
        ink = ink ? Box{glm::min(ink->Min, box.Min), glm::max(ink->Max, box.Max)} : box;
    }
    if (!ink) return std::nullopt;
    return text.GetRect().ToScreen(*ink);
}

/// The window's box cut down by every mask above the text; what lies outside it is not seen.
Box ShownArea(const Rect& rect, glm::ivec2 screen) {
    Box shown{{0, 0}, Vector2(screen)};
    for (const Rect* above = rect.ParentRect(); above; above = above->ParentRect()) {
        if (above->OwnMask()) shown = shown.Intersection(above->OwnMask()->ScreenClip());
    }
    return shown;
}

/// A list that the player scrolls shows part of an item at its edges.
bool IsInScrollView(const Rect& rect) {
    for (const Rect* above = rect.ParentRect(); above; above = above->ParentRect()) {
        if (above->GetNode().FindComponent<widgets::ScrollView>()) return true;
    }
    return false;
}

bool Contains(const Box& outer, const Box& inner) {
    return glm::all(glm::lessThanEqual(outer.Min - kTouching, inner.Min)) &&
           glm::all(glm::lessThanEqual(inner.Max, outer.Max + kTouching));
}

bool Overlap(const Box& a, const Box& b) {
    const Box common = a.Intersection(b);
    return common.Size().x > kTouching && common.Size().y > kTouching;
}

/// One line for each fault of what the player sees: a text that is missing from the table, that has a character no
/// font has, that does not fit its room, that is cut off or shortened, or that lies on another.
std::vector<std::string> TextFaults(World& world, glm::ivec2 screen) {
    std::vector<std::string> faults = widgets::TextProblems(world);
    struct Shown {
        const Text* Text;
        Box Ink;
    };
    std::vector<Shown> shown;
    for (Rect* rect : widgets::VisibleRects(world)) {
        const Text* text = rect->GetNode().FindComponent<Text>();
        if (!text || !text->IsEnabled() || text->Alpha() <= 0) continue;
        const std::string path = rect->GetNode().Path();
        const std::string& words = text->GetText();
        if (words.find(LocaleManager::NotFoundText) != std::string::npos) {
            faults.push_back(fmt::format("{}: \"{}\" has no text in the table", path, words));
        }
        const bool isShortened =
            std::ranges::any_of(text->Block().Letters, [](const auto& letter) { return letter.Code == U'…'; }) &&
            words.find("…") == std::string::npos;
        if (isShortened) faults.push_back(fmt::format("{}: \"{}\" is shortened", path, words));
        const std::optional<Box> ink = InkBox(*text);
        if (!ink) continue;
        if (!IsInScrollView(*rect) && !Contains(ShownArea(*rect, screen), *ink)) {
            faults.push_back(fmt::format("{}: \"{}\" is cut off", path, words));
        }
        for (const Shown& other : shown) {
            if (Overlap(other.Ink, *ink)) {
                faults.push_back(fmt::format("{}: \"{}\" lies on {}: \"{}\"", path, words, other.Text->GetNode().Path(),
                                             other.Text->GetText()));
            }
        }
        shown.push_back({text, *ink});
    }
    return faults;
}

TEST(TextFaults, AreFoundWhereThePlayerWouldSeeThem) {
    TestWorld world;
    world.Get<input::Device>().ScreenSize = {1280, 720};
    world.Make(R"(<node name="UI"><Canvas/>
        <node name="fine" style="ui_text"><Rect Anchor="top" Size="400 60"/><Text Text="Settings"/></node>
        <node name="missing" style="ui_text"><Rect Anchor="bottom" Size="400 60"/><Text Text="???"/></node>
        <node name="left" style="ui_text"><Rect Position="0 0" Size="300 60"/><Text Text="Left words"/></node>
        <node name="right" style="ui_text"><Rect Position="60 10" Size="300 60"/><Text Text="Right words"/></node>
        <node name="off" style="ui_text"><Rect Anchor="right" Position="200 0" Size="400 60"/><Text Text="Away"/></node>
        <node name="short" style="ui_text"><Rect Anchor="left" Position="250 200" Size="120 40"/>
          <Text Text="A long way to go for a word" Wrap="false" MinSize="28" Ellipsis="true"/></node>
        <node name="mask"><Rect Anchor="left" Position="250 -200" Size="100 60"/><Mask/>
          <node name="masked" style="ui_text"><Rect Size="300 60"/><Text Text="Hidden part"/></node></node>
      </node>)");
    world.RunFrames();
    const std::vector<std::string> faults = TextFaults(world, {1280, 720});
    const auto fault = [](const char* path, const char* what) {
        return testing::AllOf(testing::StartsWith(std::string("UI/") + path + ":"), testing::HasSubstr(what));
    };
    EXPECT_THAT(faults, testing::UnorderedElementsAre(fault("missing", "no text in the table"),
                                                      fault("right", "lies on UI/left"), fault("off", "cut off"),
                                                      fault("short", "shortened"), fault("mask/masked", "cut off")));
}

using Case = std::tuple<LocaleCode, glm::ivec2, drive::ScreenOpener>;

/// Every screen, in every language, at every shape of screen, as the game's own table has the texts. With
/// TARNWICK_SHOTS=folder each is also drawn and written there, as LANGUAGE_WxH_OPENER.png.
class ScreenLanguagesTest : public testing::TestWithParam<Case> {
protected:
    ScreenLanguagesTest() {
        const auto& [language, size, opener] = GetParam();
        if (const char* folder = std::getenv("TARNWICK_SHOTS")) {
            _shots = folder;
            World = &_painted.emplace(size, OpenTestContent());
        } else {
            World = &_plain.emplace(OpenTestContent());
            World->Get<input::Device>().ScreenSize = size;
        }
        // The build's own table, whatever an earlier test left.
        Data::LocalizationData = nullptr;
        World->Drive("screens");
        World->Drive("language " + LocaleColumn(language));
    }
    ~ScreenLanguagesTest() override {
        _painted.reset();
        _plain.reset();
        Data::LocalizationData = nullptr;
        LocaleManager::Reset();
    }

    void WriteShot(const std::string& name) {
        if (_shots.empty()) return;
        const auto& [language, size, opener] = GetParam();
        const std::string file = fmt::format("{}_{}x{}_{}.png", EnumName(language), size.x, size.y, name);
        _painted->Screenshot().WritePng(_shots / file);
    }

    TestWorld* World = nullptr;

private:
    std::filesystem::path _shots;
    std::optional<PaintedWorld> _painted;
    std::optional<TestWorld> _plain;
};

TEST_P(ScreenLanguagesTest, EveryTextIsThereAndFits) {
    const auto& [language, size, opener] = GetParam();
    World->Drive("open " + opener.Name);
    // Past every appear animation.
    World->RunFor(1);
    WriteShot(opener.Name);
    EXPECT_THAT(TextFaults(*World, size), testing::IsEmpty());
    EXPECT_THAT(World->TakeErrors(), testing::IsEmpty());
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const LocaleCode language : EnumValues<LocaleCode>()) {
        for (const glm::ivec2& size : kScreenSizes) {
            for (const drive::ScreenOpener& opener : drive::ScreenOpeners()) cases.emplace_back(language, size, opener);
        }
    }
    return cases;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    const auto& [language, size, opener] = info.param;
    return fmt::format("{}_{}x{}_{}", EnumName(language), size.x, size.y, opener.Name);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLanguagesTest, testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace tarnwick
