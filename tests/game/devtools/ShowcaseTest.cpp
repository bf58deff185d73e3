/*
 * Loads the showcase scene and uses it as a player would, through taps, typing and held keys. The
 * results are read from the readout text and from the walker's position.
 */
#include "engine/widgets/Inspection.h"
#include "engine/widgets/Text.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using testing::HasSubstr;

struct ShowcaseTest : testing::Test {
    ShowcaseTest() {
        World.LoadSceneNow(World.Content()->Get<Scene>("showcase"));
        World.RunFor(0.5);
    }

    std::string Readout() { return World.Root().Get("ui/controls/readout").Require<widgets::Text>().GetText(); }
    Node& Walker() { return World.Root().Get("walker"); }

    TestWorld World{OpenTestContent()};
};

TEST_F(ShowcaseTest, ShowsEveryTextWholeWithEveryGlyph) {
    EXPECT_THAT(widgets::TextProblems(World), testing::IsEmpty());
    EXPECT_TRUE(World.Root().Find("figure"));
    const drive::Json nodes = World.Drive("ui")["nodes"];
    std::string texts;
    // Nodes without a text add only an empty line. All texts are joined because each script may
    // stand in a different node.
    for (const auto& node : nodes) texts += node.value("text", "") + "\n";
    for (const char* script : {"Welcome", "Добро", "ようこそ", "欢迎", "환영합니다"})
        EXPECT_THAT(texts, HasSubstr(script));
}

TEST_F(ShowcaseTest, ItsControlsAnswerClicksAndTyping) {
    // Two taps on play make the readout's 2 clicks, and the single tap on sound turns it off.
    World.Drive("tap play");
    World.Drive("tap play");
    World.Drive("tap sound");
    World.Drive("tap name/field");
    World.Drive("type Ёж 太郎");
    World.RunFrames();
    EXPECT_THAT(Readout(), HasSubstr("Clicks: 2 · sound off"));
    EXPECT_THAT(Readout(), HasSubstr("Ёж 太郎"));

    World.Drive("tap language/dropdown");
    World.Drive("tap 한국어");
    World.RunFrames();
    EXPECT_THAT(Readout(), HasSubstr("한국어"));
    EXPECT_FALSE(World.Root().Get("ui/controls/language/dropdown/list").IsActive());
}

TEST_F(ShowcaseTest, TheWalkerWalksWithKeysButNotWhileTyping) {
    // One second of W must carry the walker about 5 units along z at an unchanged height; the
    // tolerance of 0.3 leaves room for starting and stopping.
    const Vector3 start = Walker().Position();
    World.Drive("key W down");
    World.RunFor(1);
    World.Drive("key W up");
    const Vector3 walked = Walker().Position();
    EXPECT_NEAR(walked.z - start.z, 5, 0.3f);
    EXPECT_NEAR(walked.y, start.y, 0.01f);

    // With the field focused, the same key must not move the walker from where the first walk
    // ended.
    World.Drive("tap name/field");
    World.Drive("key W down");
    World.RunFor(0.5);
    World.Drive("key W up");
    EXPECT_NEAR(glm::distance(Walker().Position(), walked), 0, 0.01f);
}

}  // namespace
}  // namespace tarnwick
