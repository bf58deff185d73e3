/*
 * Answers the mobile client with two values read from the game data, the video offers open to the
 * player, and the payment of one of them. Offers wait in the account's VideoOffers: asking about
 * them changes nothing, while claiming one removes it, pays it and saves the account.
 */
#include "host/api/Call.h"

namespace tarnwick::host {
namespace {

std::string Version(Call& call) {
    return std::to_string(call.Data.Rules.ClientVersion);
}

std::string Products(Call& call) {
    return call.Data.ProductsJson;
}

std::string VideoOffers(Call& call) {
    const Account account = call.LoadPlayer();
    // The cast comes before the division so that the fraction survives: a BonusPercent of 50 gives
    // 0.5.
    return ToJson(AdPotentialReward{.Ratio = static_cast<float>(call.Data.Rules.Video.BonusPercent) / 100,
                                    .AllowBattleReward = account.VideoOffers.contains(AdRewards::R2),
                                    .AllowLevelupReward = account.VideoOffers.contains(AdRewards::R3)});
}

std::string PayVideo(Call& call) {
    const auto occasion = Parsed("The request is malformed",
                                 [&] { return FromJsonTree<AdRewards>(ParseJson(call.Payload).at("rewardType")); });
    Account account = call.LoadPlayer();
    // Taking the offer out of the map makes it payable once: a repeated claim gets an empty node
    // and fails before anything is paid or saved.
    const auto offer = account.VideoOffers.extract(occasion);
    Require(!offer.empty(), "This reward has already been claimed");
    Reward reward = offer.mapped();
    reward.VisualMoney1 = reward.Money1;
    reward.VisualMoney2 = reward.Money2;
    account.Earn({reward.Money1, reward.Money2});
    call.Players.Save(account);
    return ToJson(reward);
}

}  // namespace

std::vector<Endpoint> MobileEndpoints() {
    using enum Endpoint::Kinds;
    return {
        {"mobile/version", Plain, Version},
        {"mobile/products", Plain, Products},
        {"mobile/request_ad", Get, VideoOffers},
        {"mobile/ad_reward", EncipheredPost, PayVideo},
    };
}

}  // namespace tarnwick::host
