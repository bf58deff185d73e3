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

/// A request that changes an account may reach the backend more than once: the client sends it again when its reply is
/// lost. All the copies of one attempt carry one id in this header, and the backend answers a repeated id with its
/// first answer without acting again. A request without the header is acted on each time.
struct RequestIds {
    static constexpr std::string_view Header = "Idempotency-Key";
    /// The longest id that the backend keeps: 32 hexadecimal digits are 128 random bits.
    static constexpr std::size_t LongestId = 64;

    /// The endpoints whose requests change an account, the player's own or another's.
    static const std::vector<std::string_view>& Changes();
    static bool IsChange(std::string_view endpoint);
    /// 128 random bits in hexadecimal.
    static std::string New();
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
