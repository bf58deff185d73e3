/*
 * Gives the built programs and the bundle reader input that they cannot use, and checks that they
 * end with a message that names the cause. Apart from the test that calls the bundle reader
 * directly, each test starts a program as a process of its own and judges it by its exit status
 * and output. The client is expected to end with 2 for a bad option, with 1 when it cannot run,
 * and with 0 when it is asked to close.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/Bundle.h"
#include "engine/base/Paths.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

/// Without a display of any kind, and without a sound card: what a test machine offers.
const std::map<std::string, std::string> kOffscreen{
    {"SDL_VIDEODRIVER", "offscreen"}, {"ALSOFT_DRIVERS", "none"}, {"XDG_DATA_HOME", ""}};

std::string Client() {
    return Paths::Programs() / "tarnwick";
}

/// Ended by itself, with a status, and without a word from a sanitizer.
MATCHER_P(EndsWith, status, "") {
    *result_listener << "status " << (arg.Status ? std::to_string(*arg.Status) : "none") << ", signal " << arg.Signal
                     << ", output:\n"
                     << arg.Output;
    // A process ended by a signal has no status and so matches no number. The output is searched
    // as well, because a sanitizer can report something without changing the status.
    return !arg.TimedOut && arg.Status == status && arg.Output.find("Sanitizer") == std::string::npos;
}

/// A copy of the client beside a content folder of its own, which a test spoils.
class ClientCopy {
public:
    ClientCopy() {
        fs::create_directories(_folder.Path() / "bin");
        fs::create_directories(_folder.Path() / "content");
        std::error_code error;
        // The program must lie in the copied folder, as it is started from there and has to read
        // the bundle beside it. A symbolic link could be resolved back to the real one. Linking
        // fails across file systems, for example, and then the file is copied.
        fs::create_hard_link(Client(), Program(), error);
        if (error) fs::copy_file(Client(), Program());
    }

    std::string Program() const { return _folder.Path() / "bin/tarnwick"; }
    fs::path Bundle() const { return _folder.Path() / "content/core.bundle"; }
    fs::path Data() const { return _folder.Path() / "data"; }

private:
    TemporaryFolder _folder;
};

std::string GoodBundle() {
    return ReadFile(Paths::CompiledContent() / "core.bundle");
}

TEST(BadInput, TheClientNamesABadOptionAndStops) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Says;
    };
    // Each case pairs the arguments with words that the message must contain: the name of the
    // option, or the form that its value should have.
    const std::vector<Case> cases{
        {{"--bogus"}, "--bogus"},
        {{"--size", "12x"}, "expected a size such as 1280x720"},
        {{"--input", "joystick"}, "--input"},
        {{"--profile", "../elsewhere"}, "use letters, digits, - and _"},
        {{"--set", "=true"}, "expected KEY=VALUE"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.Arguments.front());
        const ProgramRun run = RunProgram(Client(), bad.Arguments, {.Environment = kOffscreen});
        EXPECT_THAT(run, EndsWith(2));
        EXPECT_THAT(run.Output, HasSubstr(bad.Says));
    }
}

TEST(BadInput, TheClientSaysWhenThereIsNoDisplay) {
    // SDL_VIDEODRIVER is emptied too, so that an offscreen driver set for the whole test run
    // doesn't stand in for the missing display.
    const ProgramRun run = RunProgram(
        Client(), {"--scene", "showcase"},
        {.Environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"XDG_DATA_HOME", ""}}});
    EXPECT_THAT(run, EndsWith(1));
    EXPECT_THAT(run.Output, HasSubstr("There is no display"));
}

TEST(BadInput, TheClientRunsSilentlyWithoutASoundCardAndClosesOnRequest) {
    const TemporaryFolder data;
    // The scene would run on by itself, so it is asked to close after 4 seconds, and status 0
    // shows that it did so in order.
    const ProgramRun run = RunProgram(Client(), {"--scene", "showcase", "--data", data.Path()},
                                      {.Environment = kOffscreen, .StopAfterSeconds = 4});
    EXPECT_THAT(run, EndsWith(0));
    EXPECT_THAT(run.Output, AllOf(HasSubstr("There is no sound card: the game runs silently"),
                                  Not(HasSubstr("[error]")), Not(HasSubstr("[exception]"))));
}

TEST(BadInput, TheClientNamesAnUnknownScene) {
    const TemporaryFolder data;
    const ProgramRun run =
        RunProgram(Client(), {"--scene", "no_such_scene", "--data", data.Path()}, {.Environment = kOffscreen});
    EXPECT_THAT(run, EndsWith(1));
    EXPECT_THAT(run.Output, HasSubstr("There is no scene \"no_such_scene\""));
}

TEST(BadInput, TheClientRefusesATruncatedOrCorruptBundle) {
    const std::string good = GoodBundle();
    // The cases below need a bundle with some size to it: at 1000 bytes the flipped range would be
    // 333 to 396, well inside.
    ASSERT_GT(good.size(), 1000);
    std::string flipped = good;
    // Inverting bytes keeps the length, so this damage can't be noticed by the size of the file.
    for (size_t i = good.size() / 3; i < good.size() / 3 + 64; ++i) flipped[i] = static_cast<char>(~flipped[i]);
    const std::vector<std::pair<std::string, std::string>> cases{
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"missing its last byte", good.substr(0, good.size() - 1)},
        {"with bytes flipped", flipped},
        {"not a bundle", "<html>Not found</html>"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // A new copy for each case, so that neither the bundle nor the data folder of one case
        // reaches the next.
        const ClientCopy copy;
        WriteFileAtomically(copy.Bundle(), bytes);
        // A client that took the bundle would go on running. The stop then ends it with another
        // status than 1, and the case fails instead of hanging.
        const ProgramRun run =
            RunProgram(copy.Program(), {"--data", copy.Data()}, {.Environment = kOffscreen, .StopAfterSeconds = 20});
        EXPECT_THAT(run, EndsWith(1));
        EXPECT_THAT(run.Output, AllOf(HasSubstr("Tarnwick cannot run."), HasSubstr("core.bundle")));
    }
    // No bundle is written this time, so the content folder stays empty.
    const ClientCopy missing;
    const ProgramRun run = RunProgram(missing.Program(), {}, {.Environment = kOffscreen});
    EXPECT_THAT(run, EndsWith(1));
    EXPECT_THAT(run.Output, HasSubstr("core.bundle"));
}

TEST(BadInput, ABundleCutAnywhereIsAnErrorThatNamesIt) {
    const std::string good = GoodBundle();
    constexpr size_t kCuts = 97;
    for (size_t cut = 0; cut < kCuts; ++cut) {
        // Multiplying before dividing spreads the cuts evenly. For 9700 bytes they fall at 0, 100,
        // 200 and so on up to 9600, so the empty bundle is among them and the whole one is not.
        const std::string_view part = std::string_view(good).substr(0, good.size() * cut / kCuts);
        try {
            assets::Bundle::Parse("cut.bundle", part);
            // Records the failure and carries on, so that one run shows each length that was
            // wrongly taken.
            ADD_FAILURE() << "a bundle cut at " << part.size() << " bytes of " << good.size() << " was taken";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr("cut.bundle"));
        }
    }
}

/// A content folder with one scene, compiled as the build compiles the game's.
ProgramRun CompileScene(const std::string& xml) {
    // Both folders last only until the return, which is enough: the run is over by then, and its
    // status and output are in the result.
    const TemporaryFolder source, output;
    fs::create_directories(source.Path() / "scenes");
    WriteFileAtomically(source.Path() / "scenes/broken.xml", xml);
    return RunProgram(Paths::Programs() / "tarnwick-content",
                      {source.Path(), output.Path(), "--base", Paths::Repository() / "content", "--base-output",
                       Paths::CompiledContent()});
}

TEST(BadInput, TheContentCompilerNamesTheFileAndLineOfABadScene) {
    struct Case {
        std::string What, Xml, Says;
    };
    const std::vector<Case> cases{
        {"an unclosed element", "<scene>\n  <node name=\"a\">\n</scene>\n", "scenes/broken.xml:"},
        {"no XML at all", "\x01\x02 not XML", "scenes/broken.xml"},
        {"an unknown component", "<scene>\n  <node name=\"a\">\n    <Wobbler/>\n  </node>\n</scene>\n",
         "scenes/broken.xml:3"},
        {"a link to no node", "<scene>\n<node name=\"a\">\n<Toggle WhenOn=\"nowhere\"/>\n</node>\n</scene>\n",
         "nowhere"},
        {"a bad number", "<scene>\n<node name=\"a\" position=\"1 two 3\"/>\n</scene>\n", "scenes/broken.xml:2"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.What);
        const ProgramRun run = CompileScene(bad.Xml);
        EXPECT_THAT(run, EndsWith(1));
        EXPECT_THAT(run.Output, HasSubstr(bad.Says));
    }
}

}  // namespace
}  // namespace tarnwick
