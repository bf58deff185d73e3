/// The envelopes in which requests and replies travel between the client and the backend.
#pragma once

#include "game/backend/RecordJson.h"

namespace tarnwick {

/// The body of every POST.
struct ServerRequest {
    std::optional<std::string> Id;  ///< The session token.
    std::string Data;               ///< JSON text, or its cipher text.

    /// Replaces Data by its plain text. Throws when it was not enciphered with ServerResponse::Phrase.
    void Decrypt();
    void Fields(FieldVisitor& field);
};

struct ServerResponse {
    static constexpr std::string_view OkCode = "OK";
    /// Marks the envelope that the client makes up when no reply came.
    static constexpr std::string_view EmptyCode = "EMPTY";
    static constexpr std::string_view DefaultPhrase = "quiet tarns";
    /// The cipher's pass phrase: a setting that both sides share. Set it at start-up, before any thread reads it.
    static std::string Phrase;

    std::string Code;
    std::string Error;
    std::string Data;  ///< JSON text of its own, or its cipher text.

    bool IsOK() const { return Code == OkCode; }
    bool IsEmpty() const { return Code == EmptyCode; }

    static ServerResponse OK();
    static ServerResponse Empty();
    static ServerResponse ErrorReponse(std::string message, std::string code = "error");
    static ServerResponse Result(std::string data);
    template <class T>
    static ServerResponse ResultData(const T& data, bool encrypt = false) {
        return encrypt ? EncryptedResult(ToJson(data)) : Result(ToJson(data));
    }

    void Fields(FieldVisitor& field);

private:
    static ServerResponse EncryptedResult(std::string_view data);
};

/// The envelope of services that answer with a flag and a text.
struct Reply {
    bool Success = false;
    std::string Data;

    /// An empty text is the failure "no connection".
    static Reply Parse(std::string_view text);
    void Fields(FieldVisitor& field);
};

}  // namespace tarnwick
