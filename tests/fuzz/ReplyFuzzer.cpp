#include <set>

#include "engine/base/Error.h"
#include "fuzz/Fuzzer.h"
#include "game/backend/BattleModes.h"
#include "game/backend/BattleRecords.h"
#include "game/backend/Envelopes.h"
#include "game/backend/PlayerRecords.h"
#include "game/backend/SocialRecords.h"
#include "game/backend/StringCipher.h"
#include "game/menus/ClansMyPage.h"

namespace tarnwick {
namespace {

/// What reads, writes out a text that reads back to the same text.
template <class T>
void ReadAs(std::string_view text) {
    T value;
    try {
        value = FromJson<T>(text);
    } catch (const Error&) {
        return;
    }
    const std::string written = ToJson(value);
    std::string again;
    try {
        again = ToJson(FromJson<T>(written));
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n%s\n", written.c_str(), error.what());
        Check(false, "what was written reads back");
    }
    Check(again == written, "what was written reads back the same");
}

/// The pages of a clan read its members out of the bare reply.
void ReadClanDetail(std::string_view text) {
    try {
        const nlohmann::json detail = ParseJson(text);
        if (!detail.is_object()) return;
        const Clan clan = FromJsonTree<Clan>(detail);
        for (const bool byMedals : {false, true}) {
            const std::vector<ClanMember> members = OrderMembers(ClanMember::Read(detail), clan.OwnerId, byMedals);
            std::set<std::string> ids;
            for (const ClanMember& member : members) Check(ids.insert(member.Id).second, "a member is listed once");
        }
    } catch (const Error&) {
    }
}

using Reader = void (*)(std::string_view);
constexpr Reader kReaders[] = {
    ReadAs<ServerResponse>,
    ReadAs<User>,
    ReadAs<BattleResult>,
    ReadAs<RoomsState>,
    ReadAs<std::vector<int>>,
    ReadAs<std::vector<RouletteItem>>,
    ReadAs<std::optional<RouletteItem>>,
    ReadAs<Reward>,
    ReadAs<AdPotentialReward>,
    ReadAs<ClanAcceptResult>,
    ReadAs<ClanSearchResult>,
    ReadAs<std::vector<UserRelation>>,
    ReadAs<std::vector<UserInfoFriend>>,
    ReadAs<std::shared_ptr<Clan>>,
    ReadAs<Reply>,
    ReadClanDetail,
};

}  // namespace

/// The first byte chooses the record that the client expects; the rest is the reply's text. A reply of the envelope
/// kind is also deciphered, as the replies with rewards are.
void Fuzz(std::string_view input) {
    if (input.empty()) return;
    const std::size_t choice = static_cast<std::uint8_t>(input[0]) % std::size(kReaders);
    input.remove_prefix(1);
    kReaders[choice](input);
    if (choice == 0) {
        try {
            const auto response = FromJson<ServerResponse>(input);
            const std::string plain = StringCipher::Decrypt(response.Data, ServerResponse::Phrase);
            Check(StringCipher::Decrypt(StringCipher::Encrypt(plain, ServerResponse::Phrase), ServerResponse::Phrase) ==
                      plain,
                  "a deciphered text enciphers and deciphers back");
        } catch (const Error&) {
        }
    }
}

}  // namespace tarnwick
