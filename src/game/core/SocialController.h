#pragma once

#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Texture.h"
#include "engine/scene/World.h"

/// The seam to a social platform that could host the game. There is none, so the worker is a dummy.
namespace tarnwick {

struct SocialFriend {
    std::string Name;
    std::string ImageUrl;
    std::string Id;
    bool IsSilhoutte = false;
    bool IsUsingApp = false;
};

class ISocialWorker : public Tracked {
public:
    using Ids = std::vector<std::string>;
    using OnText = std::function<void(std::string)>;
    using OnFriends = std::function<void(std::vector<SocialFriend>)>;
    using OnPicture = std::function<void(assets::Ref<render::Sprite>)>;
    using OnDone = std::function<void(bool)>;

    virtual ~ISocialWorker() = default;

    virtual Routine Init() = 0;
    virtual std::string UserId() const = 0;
    virtual Routine GetUserName(OnText callback) = 0;
    virtual Routine LateInit() = 0;
    virtual void SendInvites(const Ids& ids, OnDone callback) = 0;
    virtual Routine GetInvitableFriends(OnFriends callback) = 0;
    virtual Routine GetFriends(OnFriends callback) = 0;
    virtual Routine GetFriendImage(SocialFriend socialFriend, OnPicture callback) = 0;
    virtual void PostWall(const std::string& title, const std::string& description) = 0;
    virtual bool IsFriendsInviteModal() const = 0;
    virtual void OpenFriendsInvite() = 0;
    /// Hands over the request's id.
    virtual Routine RequestCreate(std::string userId, std::string message, std::string key, OnText successCallback) = 0;
};

/// No platform: a fixed user, no friends, and requests that finish at once.
class DummySocialWorker final : public ISocialWorker {
public:
    bool RaiseMail = false;

    Routine Init() override { return {}; }
    std::string UserId() const override { return "test_user_id"; }
    Routine GetUserName(OnText callback) override;
    Routine LateInit() override { return {}; }
    void SendInvites(const Ids&, OnDone) override {}
    Routine GetInvitableFriends(OnFriends callback) override { return GetFriends(std::move(callback)); }
    Routine GetFriends(OnFriends callback) override;
    Routine GetFriendImage(SocialFriend socialFriend, OnPicture callback) override;
    void PostWall(const std::string&, const std::string&) override {}
    bool IsFriendsInviteModal() const override { return false; }
    void OpenFriendsInvite() override {}
    Routine RequestCreate(std::string userId, std::string message, std::string key, OnText successCallback) override;

    Routine OnMapInit() { return {}; }
    Routine UpdateMail();
    void SendLifeRequests(const Ids&, const OnDone&) {}
    void SendLifeReplyRequests(const Ids&, const OnDone&) {}
};

class SocialController : public Component {
public:
    /// The first one created; it survives scene loads.
    static inline Handle<SocialController> Instance;
    /// Shows or hides Loading.
    static inline Event<bool> OnWait;

    static ISocialWorker& Worker();
    static void SetWorker(std::unique_ptr<ISocialWorker> worker) { _worker = std::move(worker); }
    static void CreateDummy() { SetWorker(std::make_unique<DummySocialWorker>()); }
    static bool IsDummy() { return dynamic_cast<DummySocialWorker*>(&Worker()); }

    /// Turns words into initials, from the last to the second, until the name is short enough.
    static std::string ShortenUserName(std::string_view userName, size_t threshold);

    Handle<Node> Loading;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;

private:
    static inline std::unique_ptr<ISocialWorker> _worker;
};

/// Receives JSON from a script host that embeds the game.
class JSReceiverController : public Component {
public:
    /// The one made last.
    static inline Handle<JSReceiverController> Instance;

    JSReceiverController() { Instance = this; }

    Event<const nlohmann::json&> CallbackReceived;
    void Callback(std::string_view data);

protected:
    void OnCreate() override { Instance = this; }
};

}  // namespace tarnwick
