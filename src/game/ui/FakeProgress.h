#pragma once

#include "engine/base/Tween.h"
#include "engine/scene/Component.h"

namespace tarnwick {
namespace widgets {
class Slider;
class Text;
}  // namespace widgets

/// A loading bar that fills on its own, to 0.9 over the estimated time, while the real work runs.
class FakeProgress : public Component {
public:
    static constexpr float kStart = 0.02f;
    static constexpr float kHeld = 0.9f;

    float EstimatedDuration = 10;

    /// Fills the bar at the end of this frame; does nothing while the bar's node is inactive.
    void Complete();

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine completeAsync();

    Handle<widgets::Slider> _slider;
    Tween _tween;
};

/// A number that counts to its new value, then pulses.
class TextNumberEffect : public Component {
public:
    static constexpr float kGrowth = 10;
    static constexpr float kPulseSeconds = 1;

    /// Setting it is all a caller does.
    int Value = 0;
    float Duration = 1;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;

private:
    Routine changeAsync(int from);

    Handle<widgets::Text> _text;
    int _savedValue = 0;
};

}  // namespace tarnwick
