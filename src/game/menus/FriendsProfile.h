#pragma once

#include <nlohmann/json.hpp>

#include "engine/widgets/Pointer.h"
#include "game/menus/FriendsLists.h"

namespace tarnwick {

/// A button that reports whether it is held: from the pointer's press until its release.
class PressButton : public widgets::Widget, public widgets::IPressHandler {
public:
    bool IsButtonPressed = false;

    void OnPointerDown(const widgets::PointerEvent& event) override;
    void OnPointerUp(const widgets::PointerEvent& event) override;

protected:
    void OnDisable() override;
    bool CatchesPointer() const override { return true; }
};

/// The profile of another player, over the friends screen's pages: id, name, level, the player's figure in the
/// player's armour, skin and weapon, turned while either turn button is held, and the actions that the two players'
/// relation allows. It fills itself when it becomes active; a new Data while it shows only changes the buttons.
class FriendsProfilePage : public FriendsTab {
public:
    /// Degrees a physics step while a turn button is held.
    static constexpr float kTurnStep = 5;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> ReturnButton{this, "return button"};
        Control<widgets::Text> ReturnButtonLabel{this, "return button/Text"};
        Control<widgets::RawImage> RawImage{this, "RawImage"};
        Control<PressButton> ButtonRotRight{this, "button rot right"};
        Control<PressButton> ButtonRotLeft{this, "button rot left"};
        Control<widgets::Button> UnfriendButton{this, "unfriend button"};
        Control<widgets::Text> UnfriendButtonLabel{this, "unfriend button/Text"};
        Control<widgets::Text> NameText{this, "name text"};
        Control<widgets::Text> LvlText{this, "level/lvl text"};
        Control<widgets::Text> LvlLabel{this, "level/lvl label"};
        Control<widgets::Text> IdText{this, "id text"};
        Control<widgets::Button> InviteClanButton{this, "left buttons/invite clan button"};
        Control<widgets::Text> InviteClanButtonText{this, "left buttons/invite clan button/Text"};
        Control<widgets::Button> FriendButton{this, "left buttons/friend button"};
        Control<widgets::Text> FriendButtonText{this, "left buttons/friend button/Text"};
        Control<widgets::Button> KickClanButton{this, "left buttons/kick clan button"};
        Control<widgets::Text> KickClanButtonText{this, "left buttons/kick clan button/Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The backend's profile reply.
    nlohmann::json Data = nlohmann::json::object();
    /// The shown player, from Data when the page became active.
    std::string friendId;

    /// Which actions show, from Data and the player's own clan.
    void UpdateState();
    /// The level label: the text of `level_0` without its number.
    static std::string LevelLabel();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    void Fill();
    void Dress();
    bool _init = false;
};

}  // namespace tarnwick
