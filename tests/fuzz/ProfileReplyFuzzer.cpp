#include "engine/base/Error.h"
#include "fuzz/Fuzzer.h"
#include "game/backend/RecordJson.h"
#include "game/menus/ProfileReply.h"

namespace tarnwick {

/// The profile page shows whatever a parsed reply holds: reading it never fails.
void Fuzz(std::string_view input) {
    nlohmann::json data;
    try {
        data = ParseJson(input);
    } catch (const Error&) {
        return;
    }
    const ProfileReply read = ProfileReply::Read(data);
    for (const auto* id : {&read.ClanId, &read.Armor, &read.Skin, &read.Weapon}) {
        Check(!id->has_value() || !(*id)->empty(), "an id that is there is not empty");
    }
    if (!data.is_object()) Check(read.Id.empty() && !read.IsFriend, "a reply that is no object shows nothing");
}

}  // namespace tarnwick
