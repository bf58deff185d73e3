#include "drive/Driver.h"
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

    driver.TapAt(*point);
    return {{"at", {point->x, point->y}}};
}

/// drag PATH DX DY: presses where the node shows, moves by that many pixels of the window (y grows upwards) in a
/// few steps, and lets go there; a slider's handle or one of the editor's controls follows.
DRIVER_COMMAND(drag) {
    constexpr int kSteps = 8;
    const float dy = arguments.LastNumber().value_or(0);
    const float dx = arguments.LastNumber().value_or(0);
    const std::string path = arguments.Rest();
    const std::vector<Node*> found = driver.FindActive(path);
    if (found.empty()) throw Error("There is no active node \"{}\"", path);
    World& world = driver.GetWorld();
    Vector2 at = widgets::ReachablePoint(*found.front());
    driver.Send(input::MouseMoveEvent{at, at - world.Get<input::Input>().MousePosition()});
    driver.Send(input::ButtonEvent{input::MouseButton::Left, true});
    const Vector2 step = Vector2{dx, dy} / static_cast<float>(kSteps);
    for (int i = 0; i < kSteps; ++i) {
        at += step;
        driver.Send(input::MouseMoveEvent{at, step});
    }
    driver.Send(input::ButtonEvent{input::MouseButton::Left, false});
    return {{"to", {at.x, at.y}}};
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
