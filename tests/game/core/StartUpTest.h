#pragma once

#include <chrono>
#include <optional>
#include <thread>

#include "engine/input/Input.h"
#include "engine/widgets/Inspection.h"
#include "engine/widgets/Widgets.h"
#include "game/backend/Amf.h"
#include "game/core/GameController.h"
#include "game/core/LaunchOptions.h"
#include "game/core/LoadingController.h"
#include "support/TemporaryFolder.h"
#include "support/TestHost.h"
#include "support/TestWorld.h"

namespace tarnwick {

/// The few texts that start-up shows, as the host's localisation file.
inline void WriteTexts(const std::filesystem::path& file) {
    constexpr std::array<std::pair<const char*, const char*>, 4> kTexts = {{
        {"loading", "Loading..."},
        {"loading_no_internet", "No internet"},
        {"welcome_to_the_game", "Welcome!"},
        {"help_text_mobile_1", "Tap the chest"},
    }};
    constexpr std::array kLanguages = {"en", "ru", "de", "fr", "ja", "zh-Hans-CN", "es", "it", "ko"};
    Map table;
    for (size_t i = 0; i < kTexts.size(); ++i) {
        Map row{{"key", kTexts[i].first}};
        for (const char* language : kLanguages) row.Add(language, kTexts[i].second);
        table.Add(std::to_string(i), std::move(row));
    }
    AmfSerializer::Serialize(DataValue(std::move(table)), file);
}

/// One run of the whole game against a host, from the boot scene, in a world whose frames the test runs. Game time
/// runs about ten times faster than the wall clock, so that the host has time to answer between frames.
class GameRun {
public:
    struct Options {
        std::string Profile = "default";
        bool IsTouch = false;
        /// Configuration keys, as --set gives them.
        std::map<std::string, std::string> Settings;
    };

    GameRun(const std::string& server, const std::filesystem::path& data, const Options& options) {
        // What one process would start with.
        GameController::IsInit = false;
        LoadSceneOnStart::IsLoading = LoadSceneOnStart::IsLoaded = false;
        LaunchOptions launch;
        launch.Server = server;
        launch.DataFolder = data;
        launch.Profile = options.Profile;
        launch.IsTouch = options.IsTouch;
        launch.Overrides = options.Settings;
        launch.Launch(World);
    }

    /// Generous, for a host that a busy machine slows down.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double gameSeconds = 60) {
        return World.RunUntilAnswered(
            [&] {
                std::this_thread::sleep_for(std::chrono::microseconds(1500));
                return condition();
            },
            gameSeconds);
    }
    void RunFor(double gameSeconds) {
        (void)World.RunUntil(
            [] {
                std::this_thread::sleep_for(std::chrono::microseconds(1500));
                return false;
            },
            gameSeconds);
    }

    static GameController& Root() { return GameController::Instance(); }
    static bool IsInLobby() {
        return GameController::IsInit && LoadingController::Instance &&
               !LoadingController::Instance->GetNode().IsActive();
    }
    static bool IsUp(const Handle<Node>& panel) { return panel && panel->IsActiveInHierarchy(); }
    static std::string PlayerId() { return Root().Character ? Root().Character->Id : ""; }

    /// A press and release with the mouse where the player sees the root object's node at that path; throws when
    /// something lies in front.
    void Tap(std::string_view path) {
        const Handle<Node> node = Root().GetNode().Find(path);
        if (!node) throw Error("There is no {}", path);
        Tap(*node);
    }
    void Tap(Node& node) { World.ClickAt(widgets::ReachablePoint(node)); }

    /// Also fails the test when the lobby is not reached in time.
    std::string RunToLobby() {
        EXPECT_TRUE(RunUntil(IsInLobby)) << "Errors: " << testing::PrintToString(World.TakeErrors());
        return PlayerId();
    }

    TestWorld World{OpenTestContent()};
};

/// A host with the texts of start-up, and a data folder for the players' profiles.
class StartUpTest : public testing::Test {
protected:
    StartUpTest() { WriteTexts(Host.Folder().Content() / "localization.amf"); }

    GameRun& Launch(const GameRun::Options& options = {}) {
        Run.reset();
        return Run.emplace(Host.Address(), Data.Path(), options);
    }

    TestHost Host;
    TemporaryFolder Data;
    std::optional<GameRun> Run;
};

}  // namespace tarnwick
