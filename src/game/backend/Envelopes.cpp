/*
 * Gives the envelopes their wire fields, cipher steps and makers, and holds the rules for request
 * ids. Enciphering and deciphering both use the shared ServerResponse::Phrase, so a text can be
 * opened only while the phrase is the one it was enciphered with.
 */
#include "game/backend/Envelopes.h"

#include "game/backend/StringCipher.h"

namespace tarnwick {

// Works in place, so it may run only once per envelope: a second call would take the plain text
// for cipher text.
void ServerRequest::Decrypt() {
    Data = StringCipher::Decrypt(Data, ServerResponse::Phrase);
}

void ServerRequest::Fields(FieldVisitor& field) {
    field("Id", Id);
    field("Data", Data);
}

std::string ServerResponse::Phrase(DefaultPhrase);

const std::vector<std::string_view>& RequestIds::Changes() {
    // The entries must match the client's endpoint names letter for letter, without base address
    // or query, because IsChange compares whole strings.
    static const std::vector<std::string_view> endpoints{
        "player/name",
        "player/map",
        "player/daily_change",
        "player/notifications_clear",
        "items/buy",
        "items/slot",
        "items/spend",
        "items/chip_upgrade",
        "items/roulette_spin",
        "service/chip_add",
        "battle/room_get",
        "battle/room_leave",
        "battle/start",
        "battle/finish",
        "mobile/ad_reward",
        "clan/create",
        "clan/update",
        "clan/delete",
        "clan/expand",
        "clan/leave",
        "clan/kick",
        "clan/request_join",
        "clan/invite_join",
        "clan/accept_relation",
        "clan/remove_relation",
        "friend/relation_create",
        "friend/accept",
        "friend/reject",
        "friend/delete",
    };
    return endpoints;
}

bool RequestIds::IsChange(std::string_view endpoint) {
    return std::ranges::count(Changes(), endpoint) > 0;
}

std::string RequestIds::New() {
    constexpr std::size_t kBytes = 16;
    const Bytes entropy = StringCipher::Generate256BitsOfRandomEntropy();
    // Two digits per byte, with 0x0a written as "0a", make the 16 bytes 32 digits every time,
    // which stays within LongestId.
    return fmt::format("{:02x}", fmt::join(std::span(entropy).first(kBytes), ""));
}

ServerResponse ServerResponse::OK() {
    return {.Code = std::string(OkCode)};
}

ServerResponse ServerResponse::Empty() {
    return {.Code = std::string(EmptyCode)};
}

ServerResponse ServerResponse::ErrorReponse(std::string message, std::string code) {
    return {.Code = std::move(code), .Error = std::move(message)};
}

ServerResponse ServerResponse::Result(std::string data) {
    return {.Code = std::string(OkCode), .Data = std::move(data)};
}

ServerResponse ServerResponse::EncryptedResult(std::string_view data) {
    return Result(StringCipher::Encrypt(data, Phrase));
}

void ServerResponse::Fields(FieldVisitor& field) {
    field("Code", Code);
    field("Error", Error);
    field("Data", Data);
}

Reply Reply::Parse(std::string_view text) {
    // An empty text is not valid JSON, so it is caught before FromJson.
    return text.empty() ? Reply{false, "no connection"} : FromJson<Reply>(text);
}

void Reply::Fields(FieldVisitor& field) {
    field("Success", Success);
    field("Data", Data);
}

}  // namespace tarnwick
