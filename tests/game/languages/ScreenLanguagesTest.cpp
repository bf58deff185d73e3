#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drive/game/ScreenOpeners.h"
#include "engine/input/Device.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Font.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Inspection.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextLayout.h"
#include "game/core/Data.h"
#include "game/core/LaunchOptions.h"
#include "game/locale/LocaleManager.h"
#include "support/PaintedWorld.h"
#include "support/TemporaryFolder.h"
#include "support/TestHost.h"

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

/// The nearest node above that covers the window and catches presses, such as the dim behind a panel: what lies in
/// front of it hides what lies behind it, so only texts of the same layer can lie on each other.
const Node* LayerOf(const Rect& rect, glm::ivec2 screen) {
    for (const Rect* above = rect.ParentRect(); above; above = above->ParentRect()) {
        const auto* graphic = above->GetNode().FindComponent<widgets::Graphic>();
        if (!graphic || !graphic->IsEnabled() || !graphic->IsRaycastTarget) continue;
        const Box box = above->ScreenBox();
        if (glm::all(glm::lessThanEqual(box.Min, Vector2(kTouching))) &&
            glm::all(glm::greaterThanEqual(box.Max, Vector2(screen) - kTouching))) {
            return &above->GetNode();
        }
    }
    return nullptr;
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
        /// What shows of its letters.
        Box Ink;
        const Node* Layer;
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
        const Box area = ShownArea(*rect, screen);
        if (!IsInScrollView(*rect) && !Contains(area, *ink)) {
            faults.push_back(fmt::format("{}: \"{}\" is cut off", path, words));
        }
        const Shown seen{text, ink->Intersection(area), LayerOf(*rect, screen)};
        for (const Shown& other : shown) {
            if (other.Layer == seen.Layer && Overlap(other.Ink, seen.Ink)) {
                faults.push_back(fmt::format("{}: \"{}\" lies on {}: \"{}\"", path, words, other.Text->GetNode().Path(),
                                             other.Text->GetText()));
            }
        }
        shown.push_back(seen);
    }
    return faults;
}

/// A text behind a dim is hidden by what lies in front, so it is no fault that the two meet.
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
        <node name="behind" style="ui_text"><Rect Anchor="bottom-left" Size="300 60"/><Text Text="Behind"/></node>
        <node name="dim"><Rect/><Image Color="#000" Alpha="0.7"/>
          <node name="front" style="ui_text"><Rect Anchor="bottom-left" Size="300 60"/><Text Text="In front"/></node>
        </node>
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

}  // namespace

namespace drive {
void PrintTo(const ScreenOpener& opener, std::ostream* out) {
    *out << opener.Name;
}
}  // namespace drive

namespace {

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
        if (opener.SignsIn) {
            _host.emplace();
            auto& options = World->Get<LaunchOptions>();
            options.DataFolder = _profiles.Path();
            options.Server = _host->Address();
            World->Drive("signin");
        }
        World->Drive("language " + LocaleColumn(language));
    }
    ~ScreenLanguagesTest() override {
        _painted.reset();
        _plain.reset();
        _host.reset();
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
    std::optional<TestHost> _host;
    TemporaryFolder _profiles;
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
