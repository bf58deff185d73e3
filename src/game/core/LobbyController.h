#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/Component.h"
#include "game/ui/Controls.h"

namespace tarnwick {
namespace audio {
class AudioSource;
}
namespace widgets {
class Slider;
class Text;
}  // namespace widgets

/// The lobby scene's controller. Every arrival in the lobby (the first start, the way back from a battle, the OK of
/// the connection-lost panel) clears the battle screen, waits out a video playing over it, leaves the last battle's
/// room and starts the game up when it is not, then takes the overlay down and shows the lobby screen. Each frame it
/// keeps the 3D lobby in step with the player: the chest keys, the music, a tap on the chest.
class LobbyController : public Component {
public:
    /// A tap on a collider of the layer "hit" at or below it opens the roulette.
    Handle<Node> PrizeChest;
    /// Shown while the player owns chest keys. Unless the scene names them, the chest's "key" and "arrows".
    Handle<Node> ChestKey, ChestKeyArrows;
    /// Where the dressed hero stands: the dresser's figure goes below it.
    Handle<Node> Hero;

    /// Of a tap on the chest, in metres.
    static constexpr float kChestReach = 100;
    static constexpr float kShowLobbyDelay = 0.5f;

protected:
    void Describe(FieldTable& fields) override;
    void OnStart() override;
    void OnUpdate() override;

private:
    Routine startAsync();
    void UpdateLobby();
    void OpenRouletteOnChestTap();

    Handle<audio::AudioSource> audioSource;
};

/// The experience bar: the level, "experience/next level" and a slider.
class PlayerBarController : public ControlsMonoBehavior {
public:
    TARNWICK_MEMBER_ENUM(BarType, Exp, League);

    struct ControlsClass : ControlsRecord {
        Control<widgets::Slider> Slider{this};
        OptionalControl<widgets::Text> TextLeft{this, "text left"};
        Control<widgets::Text> TextRight{this, "text right"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    BarType Type = BarType::Exp;

protected:
    void Describe(FieldTable& fields) override;
    void OnUpdate() override;
};

}  // namespace tarnwick
