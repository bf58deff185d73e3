#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/base/Text.h"
#include "engine/widgets/TextLayout.h"

namespace tarnwick::widgets {
namespace {

/// The lines of a laid-out text, top first.
std::vector<std::string> Lines(const TextBlock& block) {
    std::map<float, std::u32string, std::greater<>> lines;
    for (const TextBlock::Letter& letter : block.Letters) lines[letter.Pen.y] += letter.Code;
    std::vector<std::string> texts;
    for (auto& [baseline, codes] : lines) {
        while (!codes.empty() && codes.back() == U' ') codes.pop_back();
        texts.push_back(EncodeUtf8(codes));
    }
    return texts;
}

struct Case {
    const char* Text;
    /// The box, in units; the text may shrink from 24 to 12.
    Vector2 Room;
    /// None: any lines, so long as there are several.
    std::vector<std::string> Lines;
    bool Overflows = false;
};

/// Japanese and Chinese have no blanks between words. A line may end between two ideographs, but a word in katakana
/// is kept whole as a word in letters is: the label shrinks until it fits on its line.
TEST(TextLayoutTest, BreaksBetweenIdeographsButNeverInsideAWordInKatakana) {
    const Case cases[] = {
        {"チュートリアル", {110, 60}, {"チュートリアル"}},
        {"デイリークエスト", {120, 60}, {"デイリークエスト"}},
        {"スペシャル", {70, 48}, {"スペシャル"}},
        {"アイテム・ショップ", {110, 60}, {"アイテム・", "ショップ"}},
        // Running text still wraps between two ideographs, rather than shrinking to one line.
        {"日本語の説明文です", {110, 80}, {}},
        {"选择你的武器", {80, 80}, {}},
        {"Daily quests", {120, 60}, {"Daily", "quests"}},
        // Too long a word at the least size is a fault of the label, in katakana as in letters.
        {"ウルトラスーパーデラックスエディション", {80, 30}, {}, true},
    };
    TextStyle style;
    style.Size = 24;
    style.MinSize = 12;
    for (const Case& sample : cases) {
        const TextBlock block = LayOutText(sample.Text, style, Box{{0, 0}, sample.Room});
        EXPECT_EQ(block.Overflows, sample.Overflows) << sample.Text;
        if (sample.Overflows) continue;
        if (sample.Lines.empty()) {
            EXPECT_GT(Lines(block).size(), 1) << sample.Text;
        } else {
            EXPECT_THAT(Lines(block), testing::ElementsAreArray(sample.Lines)) << sample.Text;
        }
    }
}

}  // namespace
}  // namespace tarnwick::widgets
