#include "game/ui/widgets/ScrollLists.h"
#include "game/ui/widgets/UiTest.h"

namespace tarnwick {
namespace {

using widgets::Rect;

struct ScrollListsTest : UiTest {
    Node* ui = nullptr;
    SrollRectHolder* holder = nullptr;

    /// A view over a holder of `count` items, each a button.
    void Make(int count) {
        ui = &MakeUi(R"(
            <node name="view"><Rect Size="1000 200"/>
              <ScrollRectButtonAware Content="Content" Horizontal="true" Vertical="false" Movement="Unrestricted"
                                     Inertia="false"/>
              <node name="Content"><Rect Anchor="stretch-left" Pivot="left"/><Row/>
                <SrollRectHolder/>
              </node>
            </node>)");
        holder = &ui->Get("view/Content").Require<SrollRectHolder>();
        const TemplateRef item = world.Parse(R"(<node name="card"><Rect Size="150 150"/><Image/><Button/></node>)");
        for (int i = 0; i < count; ++i) holder->CreateAndAdd(item);
        // With room for one more, so that a late item changes nothing that the view reports.
        Content().SetWidth(200.0f * static_cast<float>(count + 1));
        world.RunFrames();
    }
    Rect& Content() const { return Rect::Of(ui->Get("view/Content")); }
    std::vector<int> ActiveItems() const {
        std::vector<int> active;
        for (int i = 0; i < holder->GetNode().ChildCount(); ++i) {
            if (holder->GetNode().Child(i).Child(0).IsActive()) active.push_back(i);
        }
        return active;
    }
};

TEST_F(ScrollListsTest, EachItemSitsInACellOfItsOwnAndOnlyTheNearOnesAreActive) {
    Make(20);
    Node& cell = holder->GetNode().Child(3);
    EXPECT_EQ(cell.Name, "item");
    EXPECT_EQ(Rect::Of(cell).Size(), Vector2(200, 200));
    EXPECT_EQ(cell.Child(0).Name, "card");
    EXPECT_EQ(Rect::Of(cell.Child(0)).Size(), Vector2(150, 150));
    EXPECT_EQ(Rect::Of(holder->GetNode().Child(19)).AnchoredPosition().x - Rect::Of(cell).AnchoredPosition().x,
              16 * 200);

    Content().SetAnchoredPosition({-1000, 0});
    world.RunFrames();
    EXPECT_THAT(ActiveItems(), testing::ElementsAre(3, 4, 5, 6, 7, 8, 9, 10));

    // Added after the last change, and active until the next one.
    Node& late = holder->CreateAndAdd(world.Parse(R"(<node name="late"><Rect Size="150 150"/></node>)"));
    world.RunFrames();
    EXPECT_TRUE(late.IsActive());
    Content().SetAnchoredPosition({-1010, 0});
    world.RunFrames();
    EXPECT_FALSE(late.IsActive());
    EXPECT_THAT(ActiveItems(), testing::ElementsAre(3, 4, 5, 6, 7, 8, 9, 10));

    Content().SetAnchoredPosition({0, 0});
    world.RunFrames();
    EXPECT_THAT(ActiveItems(), testing::ElementsAre(0, 1, 2, 3, 4, 5));
}

TEST_F(ScrollListsTest, ADragThatBeginsOnAButtonDoesNotScroll) {
    Make(10);
    Node& card = holder->GetNode().Child(1).Child(0);
    Drag(card, {-300, 0});
    EXPECT_FLOAT_EQ(Content().AnchoredPosition().x, 0);

    // Between the cards there is no button, and the list follows the finger, also once it is over a card.
    const Vector2 gap = Rect::Of(holder->GetNode().Child(1)).ScreenBox().Min + Vector2(5, 100);
    Touch("down", gap);
    for (int step = 1; step <= 10; ++step) Touch("move", gap + Vector2(-30.0f * static_cast<float>(step), 0));
    Touch("up", gap + Vector2(-300, 0));
    EXPECT_LT(Content().AnchoredPosition().x, -200);
}

}  // namespace
}  // namespace tarnwick
