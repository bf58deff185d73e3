#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/Component.h"

namespace tarnwick {

TARNWICK_ENUM(ButtonAudioType, Click, List, Exit);

/// The interface sound of the button or toggle on its node: a click plays it, and so does switching the toggle on;
/// switching it off is silent. Screens may add it at run time, with the default type. A clip that the table lacks,
/// or a missing effects service, plays nothing.
class ButtonAudio : public Component {
public:
    ButtonAudioType Type = ButtonAudioType::Click;

    /// The table's UIClick, UIList or UIExit, through the effects service.
    void Play() const;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
};

}  // namespace tarnwick
