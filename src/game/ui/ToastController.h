#pragma once

#include "engine/base/Tween.h"
#include "engine/scene/Component.h"

namespace tarnwick {
namespace widgets {
class CanvasGroup;
class Text;
}  // namespace widgets

/// The one-line message that shows for a while and fades out; the root object holds one. The canvas group's node is
/// inactive except while a message shows or fades.
class ToastController : public Component {
public:
    static constexpr float kFadeSeconds = 0.5f;

    Handle<widgets::CanvasGroup> CanvasGroup;
    Handle<widgets::Text> Text;

    /// A new message restarts the whole cycle, also during the fade of the last one.
    void Show(std::string_view text, float duration);

protected:
    void Describe(FieldTable& fields) override;

private:
    Routine showAsync(float duration);

    RoutineHandle _wait;
    Tween _fade;
};

}  // namespace tarnwick
