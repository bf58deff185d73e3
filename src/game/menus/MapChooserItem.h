/*
 * Declares a mode card whose look comes from its described fields and whose state comes from the
 * chooser. The sprite and colour lists are read by index, so their order matters: PictureIndex
 * picks the mode's entry, and a fixed position picks the status picture. The chooser calls Init
 * first, then UpdateState with the counters it has polled.
 */
#pragma once

#include "engine/render/Texture.h"
#include "engine/widgets/Pointer.h"
#include "game/backend/BattleModes.h"
#include "game/ui/Controls.h"

namespace tarnwick {
namespace widgets {
class Image;
class Rect;
class Text;
}  // namespace widgets
class MapChooserScreen;

/// One mode card of the chooser. Passing over an open card highlights it; a press on it starts one battle.
class MapChooserItem : public ControlsMonoBehavior, public widgets::IHoverHandler, public widgets::IClickHandler {
public:
    using SpriteRef = assets::Ref<render::Sprite>;
    // Colour of the status text on an open card, whether the mode is available or not; a locked
    // card's text is white.
    static constexpr Color kOnlineColor{1.0f, 0.8f, 0.0f};

    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> MainImage{this, "main image"};
        Control<widgets::Image> OnlineImage{this, "online image"};
        Control<widgets::Text> HeaderText{this, "header text"};
        Control<widgets::Text> OnlineText{this, "online text"};
        Control<widgets::Text> DescriptionText{this, "description text"};
        Control<widgets::Text> RoomsLabel{this, "rooms/label"};
        Control<widgets::Text> RoomsCount{this, "rooms/count"};
        Control<widgets::Text> PlayersLabel{this, "players/label"};
        Control<widgets::Text> PlayersCount{this, "players/count"};
        Control<widgets::Text> FriendsLabel{this, "friends/label"};
        Control<widgets::Text> FriendsCount{this, "friends/count"};
        Control<widgets::Rect> Border{this, "border"};
        // Lies under the border, so tinting the border's images tints it too.
        Control<widgets::Image> Selected{this, "border/selected"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// By picture index (PictureIndex).
    std::vector<SpriteRef> MainSprites, MainSpritesDisabled;
    // Border colour of an open card, by the same picture index.
    std::vector<Color> Colors;
    Color ColorDisabled;
    /// Available, not available, locked.
    std::vector<SpriteRef> OnlineSprites;
    BattleMode Mode{};
    // The lowest level that may play the mode; 0 leaves the card open even before a player is
    // loaded.
    int UnlockLevel = 0;

    /// Deathmatch 1, CaptureFlag 2, CapturePoint 3, Duel 4, the others 0.
    static int PictureIndex(BattleMode mode);

    /// The player's level is below UnlockLevel.
    bool IsDisabled() const;
    void UpdateState(const RoomsState::ModeState& modeState);
    // Sets picture, border and status from the level alone, so it needs no room counters.
    void UpdateDisabledState();
    void Init(MapChooserScreen& screen);

    void OnPointerEnter(const widgets::PointerEvent& event) override;
    void OnPointerExit(const widgets::PointerEvent& event) override;
    void OnPointerClick(const widgets::PointerEvent& event) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;

private:
    // Empty until Init; the handlers that use it check for that.
    Handle<MapChooserScreen> screen;
};

}  // namespace tarnwick
