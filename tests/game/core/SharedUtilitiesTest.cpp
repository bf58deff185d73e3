/*
 * Checks the helpers that the game's code shares: singletons, lookup by name, colours and text,
 * weighted and distinct random draws, delayed calls, clearing of children and the object pool.
 * Each test builds small node trees in a fresh TestWorld, from markup or in code, and runs frames
 * wherever a helper's effect is deferred. Where chance is involved, the draw is either passed in
 * as a number or repeated many times.
 */
#include "game/core/MyExtensions.h"
#include "game/core/PoolManager.h"
#include "game/core/Singleton.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using namespace MyExtensions;
using testing::ElementsAre;
using testing::HasSubstr;

class Beacon : public Singleton<Beacon> {
public:
    // Static, so it carries over from one test to the next and has to be set to 0 before counting.
    static inline int Created = 0;

private:
    // Runs for the copy that becomes the instance and not for the surplus one: two copies in a
    // scene leave Created at 1.
    void OnInstanceCreated() override { ++Created; }
};
// The registered types are those that the markup below uses as elements; Marker is only ever added
// from code.
TARNWICK_COMPONENT(Beacon);

class Marker : public Component {};
class PooledRow : public Component {};
TARNWICK_COMPONENT(PooledRow);

struct SharedUtilitiesTest : testing::Test {
    TestWorld World{OpenTestContent()};
};

TEST_F(SharedUtilitiesTest, OfTwoSingletonCopiesOneStaysAcrossSceneLoads) {
    Beacon::Created = 0;
    World.Make(R"(<node name="scene"><node name="first"><Beacon/></node><node name="second"><Beacon/></node></node>)");
    World.RunFrames();
    // Inactive nodes are included, so a surplus copy that was merely switched off would still be
    // counted.
    const std::vector<Beacon*> left = World.Root().GetComponentsInChildren<Beacon>(Include::Inactive);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(&Beacon::Instance(), left.front());
    EXPECT_EQ(Beacon::Created, 1);

    World.LoadSceneNow(World.Content()->Get<Scene>("empty"));
    World.RunFrames();
    EXPECT_EQ(&Beacon::Instance(), left.front());

    // Once it is gone, the next reader gets a new one on a node named after the class.
    left.front()->GetNode().DestroyNow();
    World.RunFrames();
    // Reading the instance is what creates it, which brings Created to 2.
    Beacon& again = Beacon::Instance();
    EXPECT_EQ(again.GetNode().Name, "Beacon");
    EXPECT_EQ(Beacon::Created, 2);
    // An instance made on demand outlives a scene load just as one that came with a scene does.
    World.LoadSceneNow(World.Content()->Get<Scene>("empty"));
    EXPECT_EQ(&Beacon::Instance(), &again);
    EXPECT_TRUE(Beacon::IsCreated);
}

TEST_F(SharedUtilitiesTest, FindsComponentsByNameAsEachFormSays) {
    Node& top = World.Make(R"(
        <node name="top">
          <node name="panel"><node name="label"/><node name="deep"><node name="label"/></node></node>
          <node name="hidden" active="false"><node name="lonely"/></node>
          <node name="a"><node name="twin"/></node>
          <node name="b"><node name="twin"/></node>
        </node>)");
    Marker& owner = top.AddComponent<Marker>();
    // A direct child wins over a deeper node of the same name; failing one, the only such node below, inactive or not.
    EXPECT_EQ(&GetComponentByName(owner, "panel/label"), &top.Get("panel/label"));
    // The name alone is enough at any depth, even under a node that is switched off.
    EXPECT_EQ(&GetComponentByName(owner, "lonely"), &top.Get("hidden/lonely"));
    // The first step need not be a direct child either: "deep" lies under "panel", and the rest of
    // the path goes on from there.
    EXPECT_EQ(&GetComponentByName(owner, "deep/label"), &top.Get("panel/deep/label"));
    // When the node exists but lacks the component, the result is an empty handle, not an
    // exception. The next line shows that the search takes in the owner's own node.
    EXPECT_FALSE(GetComponentByName<Marker>(owner, "panel"));
    EXPECT_EQ(GetComponentByName<Marker>(owner, "top").Get(), &owner);

    // Two nodes match and neither is a direct child, so the name is ambiguous. TakeErrors empties
    // the log, which lets each check see its own message alone.
    EXPECT_THROW(GetComponentByName(owner, "twin"), Error);
    EXPECT_THAT(World.TakeErrors(), ElementsAre("NAME: twin"));
    // The message names the step that failed, not the whole path.
    EXPECT_THROW(GetComponentByName(owner, "panel/nowhere"), Error);
    EXPECT_THAT(World.TakeErrors(), ElementsAre("NAME: nowhere"));

    // The node's own form knows no direct child first, and logs nothing.
    EXPECT_THROW(GetComponentByName(top.Get("panel"), "label"), Error);
    // Only one "deep" lies below and it has a single "label", so the node's form finds it. From
    // "panel" the bare "label" matched two nodes and threw.
    EXPECT_EQ(&GetComponentByName(top, "deep/label"), &top.Get("panel/deep/label"));
    EXPECT_THAT(World.TakeErrors(), testing::IsEmpty());
}

TEST_F(SharedUtilitiesTest, ParsesColoursAndTrimsTexts) {
    EXPECT_EQ(ToColor("#F31F1F"), ToColor("F31F1F"));
    // F3 is 243 and 1F is 31; without alpha digits the colour is opaque.
    EXPECT_EQ(ToColor("F31F1F"), (Color{243 / 255.0f, 31 / 255.0f, 31 / 255.0f, 1}));
    // In the short form each digit stands for a whole channel out of 15, so 0, F, 0, 8 give 0, 1,
    // 0 and 8/15.
    EXPECT_EQ(ToColor("#0F08"), (Color{0, 1, 0, 8 / 15.0f}));
    EXPECT_EQ(ToColor("00000080").A, 128 / 255.0f);
    // Five digits fit no form, and the answer is white rather than an error.
    EXPECT_EQ(ToColor("#12345"), Colors::White);

    // The limit counts UTF-16 units, not bytes, and leaves out the dots: "abcdef" cut at 3 comes
    // back six characters long. A cut never splits a character: "a😀b" has four units, and a limit
    // of 2 would fall inside the emoji, so only "a" stays.
    const std::vector<std::tuple<std::string, size_t, std::string>> trims{
        {"abcdef", 3, "abc..."},
        {"abc", 3, "abc"},
        {"", 0, ""},
        {"日本語テキスト", 3, "日本語..."},
        // A character outside the basic plane takes two units.
        {"a😀b", 2, "a..."},
        {"a😀b", 3, "a😀..."},
        {"a😀b", 4, "a😀b"},
    };
    for (const auto& [text, max, trimmed] : trims) EXPECT_EQ(TrimExcess(text, max), trimmed) << text << " " << max;
}

TEST_F(SharedUtilitiesTest, DrawsByWeightWithHalvesToEven) {
    // {a: 0, b: 5}: a exactly when total x draw rounds to 0, and 0.5 rounds to 0.
    EXPECT_EQ(WeightedIndex({0, 5}, 0.0), 0);
    EXPECT_EQ(WeightedIndex({0, 5}, 0.1), 0);
    // 5 x 0.11 is 0.55, which rounds to 1 and so passes a's share of 0.
    EXPECT_EQ(WeightedIndex({0, 5}, 0.11), 1);
    EXPECT_EQ(WeightedIndex({0, 5}, 0.3), 1);
    // {a: 5, b: 0}: b never.
    for (const double unit : {0.0, 0.5, 0.9, 0.999999}) EXPECT_EQ(WeightedIndex({5, 0}, unit), 0) << unit;
    // The total is 4, so the draws give 0.8, 1.6 and 2.8, rounded to 1, 2 and 3. The answer is the
    // first index whose running sum (1, 2, 4) reaches that number.
    EXPECT_EQ(WeightedIndex({1, 1, 2}, 0.2), 0);
    EXPECT_EQ(WeightedIndex({1, 1, 2}, 0.4), 1);
    EXPECT_EQ(WeightedIndex({1, 1, 2}, 0.7), 2);
    EXPECT_THROW(WeightedIndex({}, 0.5), Error);

    const std::map<std::string, int> weights{{"a", 0}, {"b", 5}};
    // Either name is accepted, because "a" can come up in spite of its weight of 0 when the draw
    // is small enough to round to 0.
    for (int draw = 0; draw < 50; ++draw) EXPECT_THAT(MyExtensions::Random(weights), testing::AnyOf("a", "b"));
    EXPECT_THROW(MyExtensions::Random(std::vector<int>{}), Error);
}

TEST_F(SharedUtilitiesTest, RandomCountDrawsDistinctElements) {
    const std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    for (int draw = 0; draw < 20; ++draw) {
        std::vector<int> drawn = RandomCount(list, 3);
        ASSERT_EQ(drawn.size(), 3);
        // The order of a draw is not promised. Sorting puts duplicates side by side for
        // adjacent_find and meets the precondition of includes, for which the list itself is
        // already ascending.
        std::ranges::sort(drawn);
        EXPECT_EQ(std::ranges::adjacent_find(drawn), drawn.end());
        EXPECT_TRUE(std::ranges::includes(list, drawn));
    }
    // Asking for as many as there are, or more, gives the whole list in its own order.
    EXPECT_EQ(RandomCount(list, 8), list);
    EXPECT_EQ(RandomCount(list, 20), list);
}

TEST_F(SharedUtilitiesTest, DelayRunsOnceAndNeverAfterItsOwnerIsSwitchedOff) {
    Marker& kept = World.CreateNode("kept").AddComponent<Marker>();
    Marker& switched = World.CreateNode("switched").AddComponent<Marker>();
    std::vector<std::string> ran;
    Delay(kept, 0.5f, [&] { ran.push_back("kept"); });
    Delay(switched, 0.5f, [&] { ran.push_back("switched"); });
    World.RunFor(0.4);
    // Switched off at 0.4 s, before the 0.5 s are up. Switching it on again later does not revive
    // the call, and the extra second also shows that "kept" does not run twice.
    switched.GetNode().SetActive(false);
    EXPECT_THAT(ran, testing::IsEmpty());
    World.RunFor(0.2);
    switched.GetNode().SetActive(true);
    World.RunFor(1);
    EXPECT_THAT(ran, ElementsAre("kept"));
}

TEST_F(SharedUtilitiesTest, DestroyingAllChildrenWaitsForTheFrameAndSparesNewOnes) {
    Node& list = World.Make(R"(<node name="list"><node name="old 1"/><node name="old 2"/></node>)");
    DestroyAllChildren(list);
    // Both children are still counted until a frame has run, so code that reads the list right
    // after the call sees the old ones.
    EXPECT_EQ(list.ChildCount(), 2);
    list.CreateChild("new");
    World.RunFrames();
    ASSERT_EQ(list.ChildCount(), 1);
    EXPECT_EQ(list.Child(0).Name, "new");
    // With true the children go at once, without a frame in between.
    DestroyAllChildren(list, true);
    EXPECT_EQ(list.ChildCount(), 0);
}

TEST_F(SharedUtilitiesTest, APoolHandsBackWhatWasReturnedAndSkipsWhatIsGone) {
    auto& pool = World.CreateNode("pool").AddComponent<PoolManager>();
    Node& feed = World.CreateNode("feed");
    Node& other = World.CreateNode("other");
    const TemplateRef row = World.Parse(R"(<node name="row" position="1 2 3"><PooledRow/></node>)");

    PooledRow& made = pool.PoolInstantiate<PooledRow>(row, feed);
    EXPECT_EQ(made.GetNode().Parent().Get(), &feed);
    EXPECT_EQ(made.GetNode().LocalPosition(), Vector3(1, 2, 3));
    // Moved away from the template's place, so that a reused row can be told from a new one.
    made.GetNode().SetLocalPosition({4, 5, 6});
    pool.Disable(made.GetNode());
    EXPECT_FALSE(made.GetNode().IsActive());
    EXPECT_EQ(made.GetNode().Parent().Get(), &pool.GetNode());
    EXPECT_EQ(made.GetNode().LocalPosition(), Vector3(4, 5, 6));

    // The same object comes back, switched on and under the new parent, but its position is not
    // reset to the template's. A caller that needs a certain place has to set it.
    EXPECT_EQ(&pool.PoolInstantiate<PooledRow>(row, other), &made);
    EXPECT_TRUE(made.GetNode().IsActive());
    EXPECT_EQ(made.GetNode().Parent().Get(), &other);
    EXPECT_EQ(made.GetNode().LocalPosition(), Vector3(4, 5, 6));
    // Another one while the first is in use.
    PooledRow& second = pool.PoolInstantiate<PooledRow>(row, feed);
    EXPECT_NE(&second, &made);

    // One destroyed elsewhere is skipped, and forgotten on Disable.
    pool.Disable(made.GetNode());
    made.GetNode().DestroyNow();
    // Null is accepted here.
    pool.Disable(nullptr);
    PooledRow& fresh = pool.PoolInstantiate<PooledRow>(row, feed);
    EXPECT_TRUE(fresh.GetNode().IsActive());
    EXPECT_EQ(fresh.GetNode().Parent().Get(), &feed);
    // The template's own position shows that this row was newly made and not taken from the pool.
    EXPECT_EQ(fresh.GetNode().LocalPosition(), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace tarnwick
