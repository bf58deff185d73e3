#include "game/core/StartUpTest.h"

namespace tarnwick {
namespace {

struct Listener : Tracked {};

Handle<Node> VideoCard(World& world) {
    return world.Root().Find("video_card");
}

TEST_F(StartUpTest, AWatchedVideoIsPaidOnceAndTheNextOneFollows) {
    GameRun& run = Launch();
    ASSERT_FALSE(run.RunToLobby().empty());
    GameController& root = GameRun::Root();
    ASSERT_TRUE(root.AdVideoLoaded());

    const Listener listener;
    std::vector<std::string> heard;
    const int coins = root.Character->Money;
    root.onVideoReward.Add(listener, [&](AdRewards kind, const Reward& reward) {
        // Listeners come before the reward is kept and paid.
        heard.push_back(fmt::format("{} {} {} {}", EnumName(kind), reward.Money1, root.LatestReward.has_value(),
                                    root.Character->Money == coins));
    });
    int closedEarly = 0;
    root.onVideoClosed.Add(listener, [&] { ++closedEarly; });

    root.ShowVideo(AdRewards::R1);
    EXPECT_FALSE(root.IsVideoClosed);
    ASSERT_TRUE(run.RunUntil([&] { return VideoCard(run.World) != nullptr; }));
    ASSERT_TRUE(run.RunUntil([&] { return root.LatestReward.has_value(); }));
    EXPECT_TRUE(root.IsVideoClosed);
    EXPECT_TRUE(root.AdRewardRecieved);
    EXPECT_FALSE(VideoCard(run.World));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], fmt::format("R1 {} false true", root.LatestReward->Money1));
    EXPECT_GT(root.LatestReward->Money1, 0);
    EXPECT_EQ(root.Character->Money, coins + root.LatestReward->Money1);
    EXPECT_EQ(closedEarly, 0);

    // The next video is asked for 5 s after the reward.
    EXPECT_FALSE(root.AdVideoLoaded());
    ASSERT_TRUE(run.RunUntil([&] { return root.AdVideoLoaded(); }, 6));

    // One closed early pays nothing and says so.
    root.ShowVideo(AdRewards::R1);
    ASSERT_TRUE(run.RunUntil([&] { return VideoCard(run.World) != nullptr; }));
    run.RunFor(0.5);
    run.Tap(*VideoCard(run.World)->Find("close"));
    ASSERT_TRUE(run.RunUntil([&] { return root.IsVideoClosed; }));
    EXPECT_EQ(closedEarly, 1);
    EXPECT_FALSE(root.AdRewardRecieved);
    EXPECT_FALSE(root.LatestReward);
    EXPECT_EQ(heard.size(), 1u);

    // It is used up all the same: the next one is asked for, and the next offer can be watched.
    EXPECT_FALSE(root.AdVideoLoaded());
    ASSERT_TRUE(run.RunUntil([&] { return root.AdVideoLoaded(); }, 6));
    root.ShowVideo(AdRewards::R1);
    ASSERT_TRUE(run.RunUntil([&] { return VideoCard(run.World) != nullptr; }));
    run.Tap(*VideoCard(run.World)->Find("close"));
    ASSERT_TRUE(run.RunUntil([&] { return root.IsVideoClosed; }));
    EXPECT_EQ(closedEarly, 2);
}

}  // namespace
}  // namespace tarnwick
