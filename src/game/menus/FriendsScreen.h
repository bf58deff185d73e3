#pragma once

#include <functional>
#include <string>

#include "engine/widgets/Widgets.h"
#include "game/menus/FriendsLists.h"
#include "game/menus/FriendsProfile.h"
#include "game/menus/FriendsSearch.h"
#include "game/ui/BadgeController.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {

/// One entry of the friends menu: a toggle that shows its page. Its own image is the glow of the chosen entry.
/// Without a page it cannot be switched on.
class FriendsMenuButton : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Toggle> Toggle{this};
        Control<widgets::Image> BackImage{this};
        Control<widgets::Text> Text{this, "Text"};
        Control<BadgeController> Badge{this, "badge"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The page that it shows; authored, and may be empty.
    Handle<Node> Page;

    /// What it does when it first becomes active, once. The screen calls it before its badge refresh starts, so
    /// that a quick reply is not hidden again by an entry that becomes active a frame later.
    void Prepare();

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnPhysicsStep() override;

private:
    bool _init = false;
};

/// A row of the message page's player list. No code makes one.
class FriendsMessagePlayerItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> SelectedImage{this, "selected image"};
        Control<widgets::Text> LevelText{this, "level text"};
        Control<widgets::Image> Pic{this, "pic"};
        Control<widgets::Text> NameText{this, "middle/texts/name text"};
        Control<widgets::Text> StatusText{this, "middle/texts/status text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }
};

/// A message of the message page. No code makes one.
class FriendsMessageItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> ArrowImage{this, "arrow image"};
        Control<widgets::Text> Text{this, "Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }
};

/// The messages page. It sends and loads nothing; only its labels are written.
class FriendsMessagePage : public FriendsTab {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Rect> PlayersHolder{this, "Scroll View/Viewport/Content"};
        Control<widgets::Rect> MessagesHolder{this, "Scroll View message/Viewport/Content"};
        Control<widgets::InputField> InputField{this, "input/InputField"};
        Control<widgets::Button> StickersButton{this, "stickers button"};
        Control<widgets::Text> StickersButtonLabel{this, "stickers button/Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

protected:
    void OnEnable() override;
    void OnUpdate() override;
};

/// The friends, `Screens.Friends`: a menu of pages (friends, invites, search, messages) and the profile overlay, which
/// covers the menu and the page area while it shows.
///
/// The routines that change a relation on the backend run on the root object, so that they finish when the screen
/// closes meanwhile; each clears IsBusy on every way out. IsBusy only disables the delete, accept, decline and search
/// buttons, and the first routine to end clears it, also while another still runs. A relation routine that the
/// backend refused, or that got no reply, changes nothing: no local relation, no reload, no callback. Only a kick
/// without a reply still drops the local invitation of that player, reloads the profile and calls back.
class FriendsScreen : public BaseScreenWithTabs<FriendsScreen> {
public:
    static constexpr size_t kInvitesButton = 2;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> CloseButton{this, "close button"};
        Control<widgets::Text> Title{this, "title"};
        Control<widgets::Text> PageTitle{this, "page title"};
        Control<FriendsFriendsPage> Friends{this, "page area/friends"};
        Control<FriendsInvitePage> Invites{this, "page area/invites"};
        Control<FriendsMessagePage> Messages{this, "page area/messages"};
        Control<FriendsSearchPage> Search{this, "page area/search"};
        ControlArray<FriendsMenuButton> MenuButtons{this, "menu"};
        Control<FriendsProfilePage> Profile{this, "friends profile"};
        Control<widgets::Rect> Menu{this, "menu"};
        Control<widgets::Rect> PageArea{this, "page area"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// A request started from this screen runs. Showing the screen leaves it as it is.
    bool IsBusy = false;

    BaseScreen& Show() override;
    void Close() override;

    /// Loads the player's profile and shows it over the pages; without a successful reply nothing changes.
    void ProfileShow(std::string userId);
    /// Refreshes the player's counters and the invites badge.
    void UpdateState();
    void BeFriend(std::string userId, std::function<void()> callback);
    void RemoveFriend(std::string userId, std::function<void()> callback);
    void ClanInvite(std::string userId, std::function<void()> callback);
    void ClanKick(std::string userId, std::function<void()> callback);
    /// The profile overlay shows exactly when `value`; the menu and the page area exactly when it does not.
    void ProfileSet(bool value);

    Routine profileShow(std::string userId);
    Routine updateState();
    Routine beFriend(std::string userId, std::function<void()> callback);
    Routine removeFriend(std::string userId, std::function<void()> callback);
    Routine clanInvite(std::string userId, std::function<void()> callback);
    Routine clanKick(std::string userId, std::function<void()> callback);

protected:
    void OnEnable() override;
    void OnUpdate() override;
    std::vector<Handle<Tab>> TabsGet() override;

private:
    /// Gives the pages that are not tabs their screen too.
    void GiveScreen();
};

}  // namespace tarnwick
