#include "game/backend/Envelopes.h"

#include "game/backend/StringCipher.h"

namespace tarnwick {

void ServerRequest::Decrypt() {
    Data = StringCipher::Decrypt(Data, ServerResponse::Phrase);
}

void ServerRequest::Fields(FieldVisitor& field) {
    field("Id", Id);
    field("Data", Data);
}

std::string ServerResponse::Phrase(DefaultPhrase);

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
    return text.empty() ? Reply{false, "no connection"} : FromJson<Reply>(text);
}

void Reply::Fields(FieldVisitor& field) {
    field("Success", Success);
    field("Data", Data);
}

}  // namespace tarnwick
