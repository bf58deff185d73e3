/*
 * Shows errors to the player for a moment and posts log records to the remote log. OnLogged picks
 * errors and exceptions out of the log, masks them, and passes them to ShowError and sendLog;
 * SendLog and SSendLog post plain information through the same sendLog. WithoutSecrets is applied
 * on both ways out, to the text on the screen and to the record that is posted.
 */
#include <fmt/chrono.h>

#include "engine/widgets/Widgets.h"
#include "game/core/Config.h"
#include "game/core/GameController.h"
#include "game/core/Profile.h"

namespace tarnwick {
namespace {

constexpr float kErrorShownSeconds = 3;
constexpr float kErrorFadeSeconds = 0.5f;
constexpr int kErrorSeverity = 2;
constexpr int kInformationSeverity = 1;
constexpr std::string_view kMask = "***";

/// As in "2024-05-01T14:30:00+02:00".
std::string LocalTime() {
    // The %z field gives an offset such as +0200; the colon goes in before the last two digits and
    // makes it +02:00.
    std::string text = fmt::format("{:%FT%T%z}", fmt::localtime(std::time(nullptr)));
    return text.insert(text.size() - 2, ":");
}

}  // namespace

void GameController::OnLogged(const LogEntry& entry) {
    if (entry.Type != LogType::Error && entry.Type != LogType::Exception) return;
    // This error drops the client's token and goes no further: it is neither shown nor posted.
    if (entry.Text.find("Token not found") != std::string::npos) {
        if (Client) Client->Token.reset();
        if (Config::IsDebug()) Log::Info("TOKEN");
        return;
    }
    if (!GetNode().IsActiveInHierarchy()) return;
    const std::string text = WithoutSecrets(entry.Text);
    Log::Error("{}", text);
    ShowError(text);
    StartRoutine(sendLog(text, true, entry.StackTrace, nullptr, ""));
}

std::string GameController::WithoutSecrets(std::string text) const {
    if (Client && Client->Token) text = ReplaceAll(text, *Client->Token, kMask);
    if (const auto* profile = GetWorld().Find<Profile>())
        text = ReplaceAll(text, profile->DeviceUniqueIdentifier(), kMask);

    // An address may still carry the token of an earlier session.
    constexpr std::string_view kParameter = "token=";
    // For "token=abc&x=1" the value starts at 6 and ends at 9, which gives "token=***&x=1". With
    // no delimiter left, the count is cut to the end of the text. The search goes on behind the
    // parameter name, so it cannot find the same one twice.
    for (size_t at = 0; (at = text.find(kParameter, at)) != std::string::npos;) {
        at += kParameter.size();
        text.replace(at, text.find_first_of("& \n\"", at) - at, kMask);
    }
    return text;
}

// Masks for callers that pass raw text; text that OnLogged has already masked comes through
// unchanged.
void GameController::ShowError(const std::string& error, const std::string& /*stack*/) {
    if (GetNode().IsActiveInHierarchy()) StartRoutine(showErrorAsync(WithoutSecrets(error)));
}

Routine GameController::showErrorAsync(std::string error) {
    // An error can be logged from anywhere, also while the tree is being walked: it changes once that is over.
    co_await EndOfFrame{};
    const Handle<Node> message = GetWorld().Instantiate(MessageTextTemplate, MessageTextHolder);
    constexpr size_t kLongestShown = 300;
    // Only the display is shortened; the posted record keeps the whole message.
    message->GetComponentInChildren<widgets::Text>()->SetText(Utf16Prefix(error, kLongestShown));
    co_await Seconds{kErrorShownSeconds};
    message->Require<widgets::CanvasGroup>().FadeTo(0, kErrorFadeSeconds);
    // Waits as long as the fade takes, or the node would vanish halfway. The message lasts 3.5
    // seconds in all.
    co_await Seconds{kErrorFadeSeconds};
    message->Destroy();
}

RoutineHandle GameController::SendLog(std::string message, nlohmann::json data) {
    return Instance().StartRoutine(Instance().sendLog(std::move(message), false, "", std::move(data), ""));
}

// Differs from SendLog in the application name, which becomes "Tarnwick_mobile_log", and carries
// no data.
RoutineHandle GameController::SSendLog(std::string message) {
    return Instance().StartRoutine(Instance().sendLog(std::move(message), false, "", nullptr, "_log"));
}

Routine GameController::sendLog(std::string message, bool isError, std::string stack, nlohmann::json data,
                                std::string appPostfix) {
    using Json = nlohmann::ordered_json;
    // An empty stack and null data are left out of the record altogether.
    Json details = {{"token", nullptr}};
    if (!stack.empty()) details["stack"] = stack;
    if (!data.is_null()) details["data"] = data;
    const Json record = {{"ClientToken", ""},
                         {"UserId", SaveData.Uid.empty() ? Json() : Json(SaveData.Uid)},
                         {"Message", message},
                         {"Severity", isError ? kErrorSeverity : kInformationSeverity},
                         {"Application", "Tarnwick_mobile" + appPostfix},
                         {"DateTime", LocalTime()},
                         {"Data", details}};

    RestClient service(Config::LogUrl());
    // Masking the finished text covers the stack and the data as well. The replace handler
    // substitutes invalid UTF-8, where the default would throw. The reply is logged as a warning
    // because OnLogged would post an error again.
    co_await service.POST("log/put", WithoutSecrets(record.dump(2, ' ', false, Json::error_handler_t::replace)),
                          [](const std::string& reply) { Log::Warning("POST: {}", reply); });
}

}  // namespace tarnwick
