#pragma once

#include <vector>

#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/widgets/Pointer.h"
#include "engine/widgets/Widgets.h"
#include "game/backend/SocialRecords.h"
#include "game/core/ImageLoader.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

class FriendsScreen;
using FriendsTab = BaseScreenTab<FriendsScreen>;

/// The rows of a list that stay: those not yet on their way out at the end of the frame.
size_t RowCount(const widgets::Rect& content);

/// A client callback that keeps the players that it hears of in `players`.
inline auto Into(std::vector<UserInfoFriend>& players) {
    return [&players](std::vector<UserInfoFriend> heard) { players = std::move(heard); };
}

/// Makes a row of `prefab` under `content` for each player, in the order given, fills it with `Item::Init`, and
/// then loads the rows' pictures one after the other, so that every row shows at once and the pictures fill in row
/// order. `Item` also names its picture with `Picture()`.
template <class Item>
Routine ShowPlayers(Handle<FriendsScreen> screen, TemplateRef prefab, Handle<widgets::Rect> content,
                    std::vector<UserInfoFriend> players) {
    std::vector<Handle<ImageLoader>> loaders;
    for (const UserInfoFriend& player : players) {
        Node& row = content->GetWorld().Instantiate(prefab, &content->GetNode());
        Item& item = row.Require<Item>();
        item.Init(player, *screen);
        loaders.push_back(ImageLoader::AddTo(row, item.Picture(), player.Icon));
    }
    co_await ImageLoader::LoadInTurn(std::move(loaders), true);
}

/// What the rows of players share: the player and the screen, and a click beside the row's buttons that opens the
/// player's profile.
class FriendsRow : public ControlsMonoBehavior, public widgets::IClickHandler {
public:
    UserInfoFriend Friend;
    Handle<FriendsScreen> Screen;

    void OnPointerClick(const widgets::PointerEvent& event) override;

protected:
    /// Keeps the player and the screen, and shows the player's level and name.
    void ShowPlayer(const UserInfoFriend& shown, FriendsScreen& screen, widgets::Text& level, widgets::Text& name);
    /// A contact who does not play has no profile to open.
    virtual bool HasProfile() const { return true; }
};

/// A row of the friends page: level, picture and name, and the delete button. A click elsewhere on the row opens the
/// friend's profile.
class FriendsItem : public FriendsRow {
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

    void Init(const UserInfoFriend& shown, FriendsScreen& screen);
    widgets::Image& Picture() { return *Controls.PlayerImage; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool _init = false;
};

/// A row of the invites page: a player who asked to be a friend, with accept and decline.
class FriendsInviteItem : public FriendsRow {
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

    void Init(const UserInfoFriend& shown, FriendsScreen& screen);
    widgets::Image& Picture() { return *Controls.Pic; }

    /// On success the row goes. After any answer but a refusal, a lost one too, the invites badge is refreshed.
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
