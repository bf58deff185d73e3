#pragma once

#include "engine/scene/Component.h"

namespace tarnwick {

/// Plays the interface click when the button on its node is clicked. Silent while the clip is missing.
class ClickSound : public Component {
protected:
    void OnBind() override;
};

}  // namespace tarnwick
