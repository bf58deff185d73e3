#include "drive/Driver.h"
#include "engine/input/Device.h"
#include "engine/widgets/Inspection.h"
#include "engine/widgets/Text.h"

namespace tarnwick::drive {

/// Presses and releases the left button, or the finger that stands in for it, where the node shows.
DRIVER_COMMAND(tap) {
    const std::string path = arguments.Rest();
    const std::vector<Node*> found = driver.FindActive(path);
    if (found.empty()) throw Error("There is no active node \"{}\"", path);
    // The first one that a player can reach; failing that, the reason why the first one cannot be reached.
    std::optional<Vector2> point;
    std::string whyNot;
    for (Node* node : found) {
        try {
            point = widgets::ReachablePoint(*node);
            break;
        } catch (const Error& error) {
            if (whyNot.empty()) whyNot = error.what();
        }
    }
    if (!point) throw Error("{}", whyNot);

    World& world = driver.GetWorld();
    if (world.Get<input::Device>().IsCursorCaptured) throw Error("The cursor is captured, so the UI ignores the mouse");
    const Vector2 from = world.Get<input::Input>().MousePosition();
    driver.Send(input::MouseMoveEvent{*point, *point - from});
    driver.Send(input::ButtonEvent{input::MouseButton::Left, true});
    driver.Send(input::ButtonEvent{input::MouseButton::Left, false});
    return {{"at", {point->x, point->y}}};
}

DRIVER_COMMAND(ui) {
    Json nodes = Json::array();
    for (widgets::Rect* rect : widgets::VisibleRects(driver.GetWorld())) {
        const widgets::Box box = rect->ScreenBox();
        Json entry = {{"path", rect->GetNode().Path()}, {"rect", {box.Min.x, box.Min.y, box.Max.x, box.Max.y}}};
        if (const auto* text = rect->GetNode().FindComponent<widgets::Text>()) {
            entry["text"] = text->GetText();
            entry["overflows"] = text->Overflows();
        }
        nodes.push_back(std::move(entry));
    }
    return {{"nodes", std::move(nodes)}};
}

}  // namespace tarnwick::drive
