#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/widgets/Image.h"

namespace tarnwick {

/// A few seconds counted down with number pictures; each number stands, then flies up and fades. The countdown
/// removes itself at the end. Sprites holds two pictures a second: entry 2n - 2 shows n, entry 2n - 1 flies away.
class CountdownController : public Component {
public:
    std::vector<widgets::SpriteRef> Sprites;
    int SecondsLeft = 5;
    /// Seconds that a number stands still.
    float ShowDuration = 0.5f;
    /// Units that a leaving number rises.
    float Shift = 70;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;

private:
    Routine countDown();

    Handle<widgets::Image> _standing;
    Handle<widgets::Image> _leaving;
};

}  // namespace tarnwick
