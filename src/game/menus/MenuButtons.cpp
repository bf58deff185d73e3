#include "game/menus/MenuButtons.h"

#include "engine/widgets/Button.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

void MenuButtons::OpenOrSoon(widgets::Button& button, const BaseScreen* screen, std::function<void()> open,
                             SoonDirection direction) {
    // The bubble is a click handler of the button's node itself, which may be authored with its place.
    auto* soon = button.GetNode().FindComponent<SoonButton>();
    if (screen) {
        if (soon) soon->SetEnabled(false);
        button.OnClick.Add(button, std::move(open));
    } else if (!soon) {
        button.GetNode().AddComponent<SoonButton>().Direction = direction;
    }
}

}  // namespace tarnwick
