/*
 * Gives the game one social worker to talk to and makes the dummy on first use when none was set.
 * The dummy answers through the same callbacks as a real platform would, so callers need no
 * separate path. The scene component shows its Loading node whenever OnWait is raised with true.
 */
#include "game/core/SocialController.h"

#include <fmt/ranges.h>

#include "engine/base/Error.h"
#include "engine/base/Text.h"
#include "engine/scene/FieldTable.h"
#include "game/backend/RecordJson.h"

namespace tarnwick {

TARNWICK_COMPONENT(SocialController);
TARNWICK_COMPONENT(JSReceiverController);

Routine DummySocialWorker::GetUserName(OnText callback) {
    co_return callback("test user");
}

Routine DummySocialWorker::GetFriends(OnFriends callback) {
    co_return callback({});
}

Routine DummySocialWorker::GetFriendImage(SocialFriend, OnPicture) {
    // With no co_return in it this is a plain function, so it throws at the call and not when the
    // routine is awaited.
    throw Error("Friends' pictures are not implemented without a social platform");
}

Routine DummySocialWorker::RequestCreate(std::string, std::string, std::string, OnText successCallback) {
    co_return successCallback("number");
}

Routine DummySocialWorker::UpdateMail() {
    RaiseMail = false;
    co_return;
}

ISocialWorker& SocialController::Worker() {
    if (!_worker) CreateDummy();
    return *_worker;
}

std::string SocialController::ShortenUserName(std::string_view userName, size_t threshold) {
    const auto pieces = Split(userName, ' ');
    std::vector<std::string> words(pieces.begin(), pieces.end());
    const auto joined = [&words] { return fmt::format("{}", fmt::join(words, " ")); };
    // The first word is never shortened. With a threshold of 12, "Anna Maria Smith" (16) becomes
    // "Anna Maria S." (13) and then "Anna M. S." (10). The length counts UTF-16 units, and the
    // result can still exceed the threshold.
    for (size_t i = words.size() - 1; i > 0 && Utf16Length(joined()) > threshold; --i) {
        if (!words[i].empty()) words[i] = ToUpper(EncodeUtf8(DecodeUtf8(words[i]).substr(0, 1))) + '.';
    }
    return joined();
}

void SocialController::Describe(FieldTable& fields) {
    fields("Loading", Loading);
}

void SocialController::OnCreate() {
    if (Instance) return GetNode().Destroy();
    Instance = this;
    GetNode().KeepAcrossScenes();
    OnWait.Add(*this, [this](bool isWaiting) { Loading->SetActive(isWaiting); });
}

void JSReceiverController::Callback(std::string_view data) {
    CallbackReceived(ParseJson(data));
}

}  // namespace tarnwick
