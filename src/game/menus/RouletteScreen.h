#pragma once

#include <optional>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "game/backend/PlayerRecords.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {
namespace widgets {
class Button;
class CanvasGroup;
class Image;
class Rect;
class ScrollView;
class Text;
}  // namespace widgets
class RouletteItemController;

/// The prize chest, `Screens.Roulette`: a strip of prize cards that one chest key spins. The strip runs at full speed
/// while the backend draws the prize, then glides onto a card that shows it; the claim shows the prize and, but after
/// a chest key, closes the roulette.
///
/// The prize is credited to the local player as soon as the backend names it. A spin that the backend refuses, or
/// that gets no reply, ends at once: the strip stops, the key that was spent locally comes back and the player is
/// reloaded, so that the keys, the money and the items are the backend's again.
class RouletteScreen : public BaseScreen {
public:
    using SpriteRef = assets::Ref<render::Sprite>;

    /// The pitch of the strip's cards, and where the strip starts: the window opens at card 20.
    static constexpr float kCardPitch = 180;
    static constexpr float kStripStart = -3600;
    static constexpr int kFirstShownCard = 20;
    static constexpr int kShownCards = 7;

    enum State { Ready = 0, Spinning = 1, Won = 2 };

    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> CloseButton{this, "close button"};
        Control<widgets::Text> Title{this, "title"};
        Control<widgets::Text> SubTitle{this, "sub title"};
        Control<ButtonExtended> BtnBottom{this, "btn bottom"};
        Control<widgets::Image> BtnBottomImage{this, "btn bottom/Image"};
        Control<widgets::Text> BtnBottomLabel{this, "btn bottom/label"};
        Control<widgets::Text> KeyLabel{this, "Core/key/label"};
        Control<widgets::Rect> Content{this, "Core/hideable/items scroll/viewport/content"};
        Control<widgets::Text> SubTitle2{this, "Core/sub title 2"};
        Control<widgets::ScrollView> ItemsScroll{this, "Core/hideable/items scroll"};
        Control<widgets::Rect> Loader{this, "Core/loader"};
        Control<widgets::Text> LoaderLabel{this, "Core/loader/label"};
        Control<widgets::CanvasGroup> Hideable{this, "Core/hideable"};
        Control<widgets::Text> SubTitle3{this, "Core/hideable/sub title 3"};
        Control<widgets::Image> White{this, "white"};
        Control<widgets::Image> Blocker{this, "blocker"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    struct RouletteIconsClass {
        SpriteRef Crystal, Coin, Key;
        /// For a consumable that has no preview of its own.
        SpriteRef Consumable;
    } Icons;
    /// The template of one prize card, a RouletteItemController.
    TemplateRef ItemPrefab;
    float TimeSpinAccelerate = 3;
    float TimeSpinDuration = 5;
    float TimeSpinReachTarget = 1;
    float MaxSpeedSpin = 3000;

    /// In strip order.
    std::vector<Handle<RouletteItemController>> itemList;
    float spinSpeed = 0;
    int state = Ready;
    /// The won prize; none before the backend has named it.
    std::optional<RouletteItem> rouletteItem;

    bool CanBeClosedWithBackButton() const override { return state != Spinning; }
    BaseScreen& Show() override;

    void setState(int nState);
    Routine startSpinning();
    Routine afterSpin();
    Routine load();
    Routine loadImages();
    void ProcessItem();
    void UpdateLocale();
    /// The card that a strip at anchored x `stripX` lands on, and where the strip then glides to.
    static int LandingIndex(float stripX, int cards);
    static float LandingX(int index) { return 540 - kCardPitch * static_cast<float>(index); }

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    void OnBottomButton();
    /// Asks the backend for the prize; a refusal or a missing reply ends the spin.
    Routine requestPrize();
    /// Stops a spin that cannot land and gives the screen back to the player.
    Routine endFailedSpin(std::optional<std::string> error);
    /// The card under the window's centre, for the strip's ticks.
    int centreCard() const;

    Handle<widgets::Rect> viewPort, content;
    /// The running startSpinning, which a failed spin stops.
    RoutineHandle _spin;
    bool _spinFailed = false;
    int _tickCard = 0;
    double _lastTick = -1;
};

}  // namespace tarnwick
