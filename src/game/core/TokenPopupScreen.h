#pragma once

#include "engine/scene/Component.h"

namespace tarnwick {
namespace widgets {
class Button;
}

/// The disconnected notice: while the game is started up but the backend has forgotten the session (the client holds
/// no token), it shows its panel, whose button signs in again and reloads the player. It is no screen of the stack.
class TokenPopupScreen : public Component {
public:
    Handle<Node> Panel;
    Handle<widgets::Button> ReconnectButton;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnUpdate() override;

private:
    Routine signInAgain();

    bool _isSigningIn = false;
};

}  // namespace tarnwick
