/*
 * Binding requires a button on the same node and adds the sound to its click event.
 */
#include "game/ui/ClickSound.h"

#include "engine/widgets/Button.h"
#include "game/core/AudioManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(ClickSound);

void ClickSound::OnBind() {
    GetNode().Require<widgets::Button>().OnClick.Add(*this, [] { AudioManager::Play(&GameAudioClips::UIClick); });
}

}  // namespace tarnwick
