/*
 * Hooks a sound onto the button or toggle found on the same node at creation; one added later
 * stays silent.
 */
#include "game/ui/widgets/ButtonAudio.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Toggle.h"
#include "game/core/AudioManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(ButtonAudio);

void ButtonAudio::Describe(FieldTable& fields) {
    fields("Type", Type);
}

void ButtonAudio::OnCreate() {
    if (auto* button = GetNode().FindComponent<widgets::Button>()) button->OnClick.Add(*this, [this] { Play(); });
    if (auto* toggle = GetNode().FindComponent<widgets::Toggle>()) {
        toggle->OnValueChanged.Add(*this, [this](bool isOn) {
            if (isOn) Play();
        });
    }
}

void ButtonAudio::Play() const {
    // Type is read at each play, not when the handlers are added, so code that adds this component
    // may set it afterwards.
    switch (Type) {
        case ButtonAudioType::Click: return AudioManager::Play(&GameAudioClips::UIClick);
        case ButtonAudioType::List: return AudioManager::Play(&GameAudioClips::UIList);
        case ButtonAudioType::Exit: return AudioManager::Play(&GameAudioClips::UIExit);
    }
}

}  // namespace tarnwick
