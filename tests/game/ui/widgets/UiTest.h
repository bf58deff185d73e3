#pragma once

#include "engine/widgets/Widgets.h"
#include "support/TestWorld.h"

namespace tarnwick {

/// A UI tree in a world without a window, and a finger that presses where a node is.
struct UiTest : testing::Test {
    TestWorld world{OpenTestContent()};

    /// `xml` is the inside of the canvas.
    Node& MakeUi(const std::string& xml) {
        Node& ui = world.Make("<node name='UI'><Canvas/>" + xml + "</node>");
        world.RunFrames(2);
        return ui;
    }
    static Vector2 CenterOf(Node& node) { return widgets::Rect::Of(node).ScreenBox().Center(); }
    void Touch(std::string_view phase, Vector2 point) {
        world.Drive(fmt::format("touch 1 {} {} {}", phase, point.x, point.y));
    }
    void Tap(Node& node) {
        Touch("down", CenterOf(node));
        Touch("up", CenterOf(node));
    }
    /// Down at `node`, then a slow move by `by`, then up.
    void Drag(Node& node, Vector2 by) {
        const Vector2 start = CenterOf(node);
        Touch("down", start);
        for (int step = 1; step <= 10; ++step) Touch("move", start + by * (static_cast<float>(step) / 10));
        Touch("up", start + by);
    }
};

}  // namespace tarnwick
