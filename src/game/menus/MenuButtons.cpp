#include "game/menus/MenuButtons.h"

#include "engine/widgets/Button.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

void MenuButtons::OpenOrSoon(widgets::Button& button, const BaseScreen* screen, std::function<void()> open,
                             SoonDirection direction) {
    if (screen) {
        button.OnClick.Add(button, std::move(open));
        return;
    }
    // The bubble is a click handler of the button's node itself.
    if (!button.GetNode().FindComponent<SoonButton>())
        button.GetNode().AddComponent<SoonButton>().Direction = direction;
}

}  // namespace tarnwick
