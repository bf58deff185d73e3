#include <thread>

#include "game/core/AssetManager.h"
#include "game/core/Config.h"
#include "game/core/LaunchOptions.h"
#include "support/TestHost.h"
#include "support/TestWorld.h"

namespace tarnwick {
namespace {

using testing::Contains;
using testing::HasSubstr;

/// The asset manager against a host that has none of the bundles asked for here.
class AssetManagerTest : public testing::Test {
protected:
    AssetManagerTest() {
        World.Get<LaunchOptions>().Server = Host.Address();
        Config::SetServerAddresses();
    }

    /// Runs it to its end on the manager, by the wall clock, since the host answers in its own time.
    void RunToEnd(Routine routine) {
        const RoutineHandle handle = AssetManager::Instance().StartRoutine(std::move(routine));
        const bool isDone = World.RunUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return handle.IsDone();
            },
            30);
        EXPECT_TRUE(isDone);
    }

    TestHost Host;
    TestWorld World{OpenTestContent()};
};

TEST_F(AssetManagerTest, LoadBundleReportsAFailureEveryTimeWithoutDownloadingAgain) {
    AssetManager& assets = AssetManager::Instance();
    RunToEnd(assets.LoadBundle("no_such_map_assets"));
    ASSERT_TRUE(assets.Error);
    const std::string first = *assets.Error;
    EXPECT_THAT(World.TakeErrors(), Contains(HasSubstr("no_such_map_assets")));

    // A bundle that loads in between clears the shared error; the failed one brings it back.
    RunToEnd(assets.LoadBundle("no_such_map_assets"));
    EXPECT_EQ(assets.Error, first);
    EXPECT_TRUE(World.TakeErrors().empty());
}

TEST_F(AssetManagerTest, APreviewWhoseAtlasFailedAnswersNone) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        Received<AssetManager::SpriteRef> answer;
        const RoutineHandle preview = AssetManager::GetSkinSmallPreview("skin_nobody", answer);
        const bool isDone = World.RunUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return preview.IsDone();
            },
            30);
        ASSERT_TRUE(isDone) << "attempt " << attempt;
        ASSERT_TRUE(answer) << "attempt " << attempt;
        EXPECT_EQ(*answer, nullptr);
    }
    (void)World.TakeErrors();
}

}  // namespace
}  // namespace tarnwick
