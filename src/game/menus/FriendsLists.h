#pragma once

#include <vector>

#include "engine/scene/Template.h"
#include "engine/widgets/Pointer.h"
#include "engine/widgets/Widgets.h"
#include "game/backend/SocialRecords.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class FriendsScreen;
using FriendsTab = BaseScreenTab<FriendsScreen>;

class ImageLoader;

/// Puts a picture loader for `icon` on a new row, to fill `image`.
Handle<ImageLoader> AddPictureLoader(Node& row, widgets::Image& image, const std::string& icon);
/// Loads the rows' pictures one after the other, in row order, skipping rows that are gone by then.
Routine LoadPictures(std::vector<Handle<ImageLoader>> loaders);

/// A row of the friends page: level, picture and name, and the delete button. A click elsewhere on the row opens the
/// friend's profile.
class FriendsItem : public ControlsMonoBehavior, public widgets::IClickHandler {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> LevelText{this, "level text"};
        Control<widgets::Image> PlayerImage{this, "pic"};
        Control<widgets::Image> OnlineDot{this, "middle/dot"};
        Control<widgets::Text> NameText{this, "middle/texts/name text"};
        Control<widgets::Text> StatusText{this, "middle/texts/status text"};
        Control<widgets::Button> JoinButton{this, "buttons/join button"};
        Control<widgets::Text> JoinButtonLabel{this, "buttons/join button/Text"};
        Control<widgets::Button> InviteButton{this, "buttons/invite button"};
        Control<widgets::Text> InviteButtonLabel{this, "buttons/invite button/Text"};
        Control<widgets::Button> ChatButton{this, "buttons/chat button"};
        Control<widgets::Text> ChatButtonLabel{this, "buttons/chat button/Text"};
        Control<widgets::Button> DeleteButton{this, "buttons/delete button"};
        Control<widgets::Text> DeleteButtonLabel{this, "buttons/delete button/Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    UserInfoFriend Friend;
    Handle<FriendsScreen> Screen;

    void Init(const UserInfoFriend& shown, FriendsScreen& screen);
    void OnPointerClick(const widgets::PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool _init = false;
};

/// A row of the invites page: a player who asked to be a friend, with accept and decline.
class FriendsInviteItem : public ControlsMonoBehavior, public widgets::IClickHandler {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> LevelText{this, "level text"};
        Control<widgets::Image> Pic{this, "pic"};
        Control<widgets::Text> NameText{this, "middle/texts/name text"};
        Control<widgets::Text> StatusText{this, "middle/texts/status text"};
        Control<widgets::Button> AcceptButton{this, "buttons/accept button"};
        Control<widgets::Text> AcceptButtonLabel{this, "buttons/accept button/Text"};
        Control<widgets::Button> DeclineButton{this, "buttons/decline button"};
        Control<widgets::Text> DeclineButtonLabel{this, "buttons/decline button/Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    UserInfoFriend Friend;
    Handle<FriendsScreen> Screen;

    void Init(const UserInfoFriend& shown, FriendsScreen& screen);
    void OnPointerClick(const widgets::PointerEvent& event) override;

    /// On success the row goes and the invites badge is refreshed; otherwise the row stays and nothing else happens.
    Routine accept();
    Routine reject();

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    Routine answer(bool isAccept);
    bool _init = false;
};

/// The player's friends, highest level first, or a line that there are none yet.
class FriendsFriendsPage : public FriendsTab {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Rect> Content{this, "Scroll View/Viewport/Content"};
        Control<widgets::Text> NoFriendsText{this, "no friends text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// A row, a FriendsItem.
    TemplateRef ItemPrefab;
    /// A list load has ended; never cleared.
    bool loadedOnce = false;

    Routine UpdateList();

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnUpdate() override;
};

/// The friend requests addressed to the player, highest level first.
class FriendsInvitePage : public FriendsTab {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Rect> Content{this, "Scroll View/Viewport/Content"};
        Control<widgets::Text> Header{this, "header"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// A row, a FriendsInviteItem.
    TemplateRef ItemPrefab;

    Routine UpdateList();

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
};

/// Highest level first; equal levels keep their order.
void SortByLevel(std::vector<UserInfoFriend>& friends);

}  // namespace tarnwick
