/*
 * Checks how a record of control fields is bound to the nodes below its owner when an XML tree is
 * instantiated, and how an authoring component derives a name, a path and a component for such a
 * field. Three small component types own records of different shapes and are registered, so the
 * XML in the tests can name them. One test looks at the bindings inside the set-up callback and
 * again afterwards, one breaks the tree and reads the error, and the last runs frames so that the
 * aid recomputes its fields.
 */
#include "engine/widgets/Widgets.h"
#include "game/ui/Controls.h"
#include "game/ui/ControlsItem.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using testing::HasSubstr;

/// Shaped like the chip icon: an image on its own node and three below it.
class TestChip : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        // Without a path the field binds to a component on the owner's own node.
        Control<widgets::Image> EmptyImage{this};
        Control<widgets::Image> Bg{this, "bg"};
        Control<widgets::Text> Label{this, "bg/label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// What the fields held when the component was created.
    bool WasBoundAtCreation = false;

private:
    // Records whether the fields were already bound when this hook ran. The test reads the flag
    // only after it has activated the popup.
    void OnCreate() override { WasBoundAtCreation = Controls.Bg && Controls.Label; }
};
TARNWICK_COMPONENT(TestChip);

/// Shaped like a popup that holds a chip, a row of stars and an empty list.
class TestPopup : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<TestChip> Chip{this, "area/chip"};
        Control<widgets::Text> Title{this, "area/title"};
        // A control of type Node binds the node itself, not a component on it.
        Control<Node> Area{this, "area"};
        // The path of an array names the holder; its entries are the matching components on the
        // holder's children.
        ControlArray<widgets::Image> Stars{this, "area/stars"};
        ControlArray<widgets::Text> Rows{this, "area/rows"};
        // The template has no such node. An optional field then stays empty, where a plain Control
        // raises an error.
        OptionalControl<widgets::Button> Close{this, "area/close"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }
};
TARNWICK_COMPONENT(TestPopup);

/// Owns a record with nothing in it.
class TestScreen : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }
};
TARNWICK_COMPONENT(TestScreen);

// The tree covers the edge cases of binding: two siblings named title, a child of stars without an
// image, an empty rows node and no close node.
constexpr std::string_view kPopup = R"(
    <node name="popup" active="false">
      <TestPopup/>
      <node name="area">
        <node name="title"><Text Text="first"/></node>
        <node name="title"><Text Text="second"/></node>
        <node name="chip">
          <Image/><TestChip/>
          <node name="bg"><Image/><node name="label"><Text Text="chip"/></node></node>
        </node>
        <node name="stars">
          <node name="one"><Image/></node>
          <node name="backdrop"/>
          <node name="two"><Image/></node>
        </node>
        <node name="rows"/>
      </node>
    </node>)";

struct ControlsTest : testing::Test {
    TestWorld World;
};

TEST_F(ControlsTest, BindsEveryFieldBeforeTheCopyIsHandedOverEvenWhenInactive) {
    const TemplateRef original = World.Parse(std::string(kPopup));
    bool wasFilledInSetUp = false;
    // The callback gets the copy before Instantiate returns. The popup is inactive all the while,
    // so binding must not depend on activation.
    Node& popup = World.Instantiate(original, nullptr, [&](Node& copy) {
        const auto& controls = copy.Require<TestPopup>().Controls;
        // Filled at once, as a list owner does in its next step.
        controls.Title->SetText("set up");
        wasFilledInSetUp = controls.Chip && controls.Chip->Controls.Label;
    });
    EXPECT_TRUE(wasFilledInSetUp);
    EXPECT_FALSE(popup.IsActiveInHierarchy());

    const auto& controls = popup.Require<TestPopup>().Controls;
    // Of two siblings of one name, the first.
    EXPECT_EQ(controls.Title.Get(), popup.Get("area").Child(0).FindComponent<widgets::Text>());
    EXPECT_EQ(controls.Title->GetText(), "set up");
    EXPECT_EQ(controls.Area.Get(), &popup.Get("area"));
    // The inner owner's record starts at its own node.
    const TestChip& chip = *controls.Chip;
    EXPECT_EQ(chip.Controls.EmptyImage.Get(), chip.GetNode().FindComponent<widgets::Image>());
    EXPECT_EQ(chip.Controls.Bg.Get(), chip.GetNode().Get("bg").FindComponent<widgets::Image>());
    EXPECT_EQ(chip.Controls.Label->GetText(), "chip");
    // In child order, without the child that has no image; an empty holder is an empty array.
    ASSERT_EQ(controls.Stars.size(), 2);
    // The children are one, backdrop and two. Since backdrop is skipped, index 1 is two.
    EXPECT_EQ(controls.Stars[1]->GetNode().Name, "two");
    EXPECT_TRUE(controls.Rows.empty());
    EXPECT_THROW(controls.Rows[0], std::out_of_range);
    EXPECT_FALSE(controls.Close);

    popup.SetActive(true);
    EXPECT_TRUE(chip.WasBoundAtCreation);
}

TEST_F(ControlsTest, APathThatLeadsNowhereIsAnErrorThatNamesIt) {
    // Each pair holds the content of the area node and the path that the message must name. The
    // first has no chip node at all. The second has a title node but no Text on it, so a node
    // without the wanted component is an error too.
    const std::vector<std::pair<std::string, std::string>> faults{
        {R"(<node name="title"><Text/></node>)", "area/chip"},
        {R"(<node name="chip"><Image/><TestChip/><node name="bg"><Image/><node name="label"><Text/></node></node></node>
            <node name="title"/>)",
         "area/title"},
    };
    for (const auto& [inner, says] : faults) {
        const std::string xml =
            fmt::format(R"(<node name="popup"><TestPopup/><node name="area">{}</node></node>)", inner);
        try {
            World.Make(xml);
            // Make must throw, so getting here is the failure.
            ADD_FAILURE() << xml;
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(says)) << xml;
            EXPECT_THAT(error.what(), HasSubstr("TestPopup")) << xml;
        }
    }
    // A chip without its label fails as the chip.
    try {
        World.Make(R"(<node name="chip"><Image/><TestChip/><node name="bg"><Image/></node></node>)");
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("bg/label"));
    }
}

TEST_F(ControlsTest, TheAuthoringAidProposesANameAPathAndAWidget) {
    // Spaces go and the first letter of each word is raised; the rest of a word keeps its case, as
    // in hpBar to HpBar.
    EXPECT_EQ(ControlsItem::ToCamelCase("btn left"), "BtnLeft");
    EXPECT_EQ(ControlsItem::ToCamelCase("Scroll View"), "ScrollView");
    EXPECT_EQ(ControlsItem::ToCamelCase("x2 hpBar (old)"), "X2HpBar(old)");
    // Raising a letter must also work outside ASCII, where it takes more than one byte in UTF-8.
    EXPECT_EQ(ControlsItem::ToCamelCase("énorme tête"), "ÉnormeTête");
    // The order decides between components on one node: the label below carries an Image (5) and a
    // Text (10), and the Text is proposed.
    EXPECT_EQ(ControlsItem::TypeOrder(typeid(widgets::Text)), 10);
    EXPECT_EQ(ControlsItem::TypeOrder(typeid(widgets::Button)), 10);
    EXPECT_EQ(ControlsItem::TypeOrder(typeid(widgets::Image)), 5);
    EXPECT_EQ(ControlsItem::TypeOrder(typeid(widgets::Toggle)), 0);

    // The record's owner sits on the inner popup node, so the proposed path starts below that node
    // and leaves out screen and popup.
    Node& popup = World.Make(R"(
        <node name="screen"><node name="popup"><TestScreen/><node name="area"><node name="title"><Text/></node>
          <node name="btn left"><node name="label"><Image/><Text/><ControlsItem/></node></node>
        </node></node></node>)");
    World.RunFrames();
    auto& aid = popup.Get("popup/area/btn left/label").Require<ControlsItem>();
    EXPECT_EQ(aid.CodeName, "Label");
    EXPECT_EQ(aid.Path, "area/btn left/label");
    EXPECT_EQ(aid.Component.Get(), aid.GetNode().FindComponent<widgets::Text>());

    // Two parents go in front of the node's own name: Area, BtnLeft, Label. The aid takes up the
    // change in a later frame, so frames must run before the name is read.
    aid.IncludeParentsInCodeName = 2;
    World.RunFrames();
    EXPECT_EQ(aid.CodeName, "AreaBtnLeftLabel");
    // Past the owner there are no more names to take.
    aid.IncludeParentsInCodeName = 5;
    World.RunFrames();
    EXPECT_EQ(aid.CodeName, "AreaBtnLeftLabel");
}

}  // namespace
}  // namespace tarnwick
