#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "fuzz/Fuzzer.h"
#include "game/backend/Envelopes.h"
#include "game/backend/PlayerRecords.h"
#include "game/backend/StringCipher.h"
#include "host/Seating.h"
#include "host/Sessions.h"
#include "host/api/Api.h"
#include "host/data/ContentFiles.h"
#include "host/data/DataFiles.h"
#include "host/http/Url.h"
#include "support/TestHost.h"

namespace tarnwick {
namespace {

using namespace host;

struct Content {
    HostFolder Folder;
    ContentFiles Files{{Folder.Content()}};
    GameData Data{DataFiles(Files, {"rules.start.coins=9000", "rules.start.crystals=200"})};
};

/// A fresh backend with two players.
class Backend : public Tracked {
public:
    explicit Backend(const GameData& data) : _api(":memory:", data, _sessions, _seating, SystemTime, /*isDev=*/true) {
        Log::Listen(*this,
                    [](const LogEntry& entry) { Check(!entry.IsFailure(), "bad input is refused, not a failure"); });
        for (const char* device : {"a", "b"}) {
            const auto reply = ParseJson(Answer(fmt::format(R"(player/auth?platform=3&payload={{"u":"{}"}})", device)));
            _tokens.push_back(reply["Token"]);
            _names[fmt::format("${}", device)] = reply["User"]["Id"];
        }
    }

    void Run(std::string line) {
        for (const auto& [name, value] : _names) line = ReplaceAll(line, name, value);
        const std::string& token = _tokens[line[0] & 1];
        const std::size_t blank = line.find(' ', 1);
        std::optional<std::string> body;
        if (blank != std::string::npos) {
            body = line.substr(blank + 1);
            if (line.find("ad_reward") < blank) body = StringCipher::Encrypt(*body, ServerResponse::Phrase);
            if (line[0] != '!') body = ToJson(ServerRequest{token, *body});
        }
        const std::string target = line.substr(1, blank - 1);
        const std::string requestId = (line[0] & 2) != 0 ? "copy" : "";
        const std::string data =
            Answer(target + (target.find('?') == std::string::npos ? "?" : "&") + "token=" + token, body, requestId);
        for (const char* member : {"roomId", "ClanId", "RelationId"}) {
            const std::string start = fmt::format(R"("{}":")", member);
            if (const std::size_t at = data.find(start); at != std::string::npos)
                _names[fmt::format("${}", member)] = Split(std::string_view(data).substr(at + start.size()), '"')[0];
        }
    }

    void CheckAccounts() {
        for (const std::string& token : _tokens) {
            const std::string data = Answer("player/get?token=" + token);
            if (data.empty()) continue;  // Later sign-ins have ended this session.
            const auto user = FromJson<User>(data);
            Check(user.Money1 >= 0 && user.Money2 >= 0 && user.ChestKeys >= 0, "nobody is in debt");
            for (const UserItem& item : user.Inventory) Check(item.Quantity >= 0, "no quantity is negative");
        }
    }

private:
    std::string Answer(const std::string& target, const std::optional<std::string>& body = std::nullopt,
                       std::string_view requestId = {}) {
        const std::optional<Url> url = Url::Parse("/" + target);
        if (!url) return {};
        const ApiRequest request{std::string_view(url->Path()).substr(1), *url, body, requestId};
        const nlohmann::json reply = ParseJson(_api.Answer({&request, 1}).at(0));
        return reply.is_object() ? reply.value("Data", "") : "";
    }

    Sessions _sessions{SystemTime};
    Seating _seating{SystemTime};
    Api _api;
    std::vector<std::string> _tokens;
    std::map<std::string, std::string> _names;
};

}  // namespace

/// A line is one request: a digit that chooses the player, the address, and for a POST a blank and the payload ("!"
/// for the digit leaves it without its envelope). The digits 2 and 3 choose as 0 and 1 do, and mark the request with
/// the one request id that every marked request shares. $a and $b are the players' ids, and $roomId, $ClanId and
/// $RelationId what the replies last named so.
void Fuzz(std::string_view input) {
    static const Content content;
    Backend backend(content.Data);
    for (const std::string_view line : Split(input, '\n'))
        if (!line.empty()) backend.Run(std::string(line));
    backend.CheckAccounts();
}

}  // namespace tarnwick
