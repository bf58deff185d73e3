#pragma once

#include "engine/render/Texture.h"
#include "game/menus/FriendsLists.h"

namespace tarnwick {

/// A found player, with a friend request button, or a contact who does not play yet, with an invitation through the
/// social network. Once a request has gone, and the backend took it, the row shows that it was sent.
class FriendsSearchItem : public FriendsRow {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Text> LevelText{this, "level text"};
        Control<widgets::Image> PlayerImage{this, "pic"};
        Control<widgets::Text> NameText{this, "middle/texts/name text"};
        Control<widgets::Text> StatusText{this, "middle/texts/status text"};
        Control<widgets::Text> LevelLabel{this, "level label"};
        Control<widgets::Button> InviteButton{this, "buttons/invite button"};
        Control<widgets::Text> InviteButtonLabel{this, "buttons/invite button/Text"};
        Control<widgets::Button> SocialInviteButton{this, "buttons/social invite button"};
        Control<widgets::Text> SocialInviteButtonLabel{this, "buttons/social invite button/Text"};
        Control<widgets::Text> SentLabel{this, "buttons/sent label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The invitation's fixed text, in the network's language.
    static constexpr std::string_view kInviteMessage = "Приходи в игру!";

    /// Shown for contacts who do not play.
    assets::Ref<render::Sprite> EmptyVK;

    void Init(const UserInfoFriend& shown, FriendsScreen& screen);
    widgets::Image& Picture() { return *Controls.PlayerImage; }

    Routine invite();
    Routine socialInvite();

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnUpdate() override;
    bool HasProfile() const override { return Friend.IsPlaying; }

private:
    bool _init = false;
};

/// Finds players by id or name. Before anything is typed it shows the backend's recommendations, the answer to an
/// empty search.
class FriendsSearchPage : public FriendsTab {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::InputField> InputField{this, "InputField"};
        Control<widgets::Button> SearchButton{this, "search button"};
        Control<widgets::Text> SearchButtonLabel{this, "search button/label"};
        Control<widgets::Text> Header{this, "header"};
        Control<widgets::Rect> Holder{this, "Scroll View/Viewport/Content"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// A row, a FriendsSearchItem.
    TemplateRef ItemPrefab;

    /// None for the recommendations. A text of one character is sent, but heads the list as recommendations.
    Routine search(std::optional<std::string> query);
    /// Stops a search that runs and starts one for the input's text.
    void SearchTyped();

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool _init = false;
};

}  // namespace tarnwick
