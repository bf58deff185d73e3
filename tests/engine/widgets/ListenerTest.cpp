/*
 * Taps a button and checks which of its listeners run when one of them destroys the button or
 * throws. The tests build a canvas with one button through the fixture, add listeners that append
 * to the shared Calls, and then compare that list with the expected order. A listener is added
 * together with an owner component, and the node that holds the owner decides whether the listener
 * outlives the button.
 */
#include "engine/widgets/Button.h"
#include "support/TestWorld.h"

namespace tarnwick::widgets {
namespace {

/// Stands for the screen code that owns a button's listeners.
class Owner : public Component {};

struct ListenerTest : testing::Test {
    // Returns the outer canvas node, not the button: "ok" gives a node "ui ok" whose child "ok"
    // holds the Button, so callers go on with Get(name).
    Node& MakeButton(const std::string& name) {
        return World.Make(fmt::format(R"(
            <node name="ui {0}"><Canvas/>
              <node name="{0}"><Rect Anchor="center" Size="240 90"/><Image/><Button/></node>
            </node>)",
                                      name));
    }

    TestWorld World;
    std::vector<std::string> Calls;
};

TEST_F(ListenerTest, AListenerThatDestroysItsOwnButtonEndsCleanly) {
    for (const bool isAtOnce : {false, true}) {
        SCOPED_TRACE(isAtOnce ? "destroyed at once" : "destroyed at the end of the frame");
        Calls.clear();
        Node& ui = MakeButton("ok");
        Node& node = ui.Get("ok");
        Button& button = node.Require<Button>();
        Owner& own = node.AddComponent<Owner>();
        // Sits on a node of its own, so its listener still runs after the button's node is gone.
        Owner& outside = World.CreateNode("screen").AddComponent<Owner>();

        button.OnClick.Add(own, [&, isAtOnce] {
            Calls.push_back("own");
            if (isAtOnce) {
                button.GetNode().DestroyNow();
            } else {
                button.GetNode().Destroy();
            }
        });
        // Owned by the dying node: silent once the first listener has destroyed it, unless that waits for the frame.
        button.OnClick.Add(own, [&] { Calls.push_back("own, second"); });
        button.OnClick.Add(outside, [&] { Calls.push_back("outside"); });

        World.Drive("tap ok");
        World.RunFrames(2);
        if (isAtOnce) {
            EXPECT_THAT(Calls, testing::ElementsAre("own", "outside"));
        } else {
            EXPECT_THAT(Calls, testing::ElementsAre("own", "own, second", "outside"));
        }
        EXPECT_FALSE(ui.Find("ok"));
        EXPECT_THROW(World.Drive("tap ok"), Error);
        // Both rounds share one World, so this round's nodes go before the next builds others with
        // the same names.
        ui.DestroyNow();
        outside.GetNode().DestroyNow();
        World.RunFrames();
    }
}

TEST_F(ListenerTest, AListenerThatThrowsEndsAloneAndTheOthersRun) {
    Node& ui = MakeButton("go");
    Button& button = ui.Get("go").Require<Button>();
    Owner& owner = World.CreateNode("screen").AddComponent<Owner>();
    button.OnClick.Add(owner, [&] {
        Calls.push_back("first");
        throw Error("listener trouble");
    });
    button.OnClick.Add(owner, [&] { Calls.push_back("second"); });
    World.Drive("tap go");
    EXPECT_THAT(Calls, testing::ElementsAre("first", "second"));
    EXPECT_THAT(World.TakeErrors(), testing::ElementsAre(testing::HasSubstr("listener trouble")));
    World.Drive("tap go");
    // Two calls from each tap make 4: the listener that threw stays registered and runs again.
    EXPECT_EQ(Calls.size(), 4);
    World.TakeErrors();
}

}  // namespace
}  // namespace tarnwick::widgets
