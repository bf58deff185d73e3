/*
 * Logged errors are followed to the two places they can reach: the message lines on the screen and
 * the clients.log file that the test host writes. Each test first brings a run to the lobby, so
 * that a session token exists, then logs a text and looks for it in both places.
 */
#include "engine/base/Paths.h"
#include "game/core/Profile.h"
#include "game/core/StartUpTest.h"

namespace tarnwick {
namespace {

using testing::HasSubstr;
using testing::Not;

// Collects the text of each line now under the message holder, in child order. Lines that have
// expired are no longer children, so an empty result means nothing is shown.
std::vector<std::string> ShownErrors() {
    std::vector<std::string> texts;
    for (Node* line : GameRun::Root().MessageTextHolder->Children()) {
        texts.push_back(line->GetComponentInChildren<widgets::Text>()->GetText());
    }
    return texts;
}

TEST_F(StartUpTest, NoSessionTokenOrDeviceIdentifierReachesTheScreenOrTheRemoteLog) {
    GameRun& run = Launch();
    ASSERT_FALSE(run.RunToLobby().empty());
    const std::string token = *GameRun::Root().Client->Token;
    const std::string device = run.World.Get<Profile>().DeviceUniqueIdentifier();
    // This differs from the session's own token, so comparing with the current one would not find
    // it.
    const std::string earlierToken = "0123456789abcdef0123456789abcdef";

    Log::Error("Marker: device {} holds {}; an earlier address was /player/get?token={}&x=1", device, token,
               earlierToken);
    run.RunFor(0.2);
    const std::vector<std::string> shown = ShownErrors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0], HasSubstr("Marker"));
    for (const std::string& secret : {token, device, earlierToken}) EXPECT_THAT(shown[0], Not(HasSubstr(secret)));

    const auto log = Host.Folder().Data() / "clients.log";
    const auto posted = [&] {
        return std::filesystem::exists(log) && ReadFile(log).find("Marker") != std::string::npos;
    };
    // Waiting for the marker matters: without it the checks below would pass on a log that had not
    // received the message yet.
    ASSERT_TRUE(run.RunUntil(posted));
    for (const std::string& secret : {token, device, earlierToken}) EXPECT_THAT(ReadFile(log), Not(HasSubstr(secret)));
    (void)run.World.TakeErrors();

    // It is gone after 3.5 s.
    run.RunFor(3.6);
    EXPECT_TRUE(ShownErrors().empty());
}

TEST_F(StartUpTest, TokenNotFoundClearsTheTokenAndIsNeitherShownNorPosted) {
    GameRun& run = Launch();
    ASSERT_FALSE(run.RunToLobby().empty());

    // The same words as a warning must leave the token alone; only the error below clears it, and
    // does so before the next frame.
    Log::Warning("Token not found, as a warning");
    EXPECT_TRUE(GameRun::Root().Client->Token);

    Log::Error("Token not found");
    EXPECT_FALSE(GameRun::Root().Client->Token);
    run.RunFor(1);
    EXPECT_TRUE(ShownErrors().empty());
    const auto log = Host.Folder().Data() / "clients.log";
    // A log that was never created passes too, since nothing was posted.
    EXPECT_FALSE(std::filesystem::exists(log) && ReadFile(log).find("Token not found") != std::string::npos);
    (void)run.World.TakeErrors();
}

}  // namespace
}  // namespace tarnwick
