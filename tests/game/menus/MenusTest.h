#pragma once

#include <fstream>
#include <thread>

#include "engine/base/Paths.h"
#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/widgets/Inspection.h"
#include "engine/widgets/Widgets.h"
#include "game/backend/Client.h"
#include "game/core/GameController.h"
#include "game/core/LaunchOptions.h"
#include "game/menus/LobbyScreen.h"
#include "game/menus/MapChooserScreen.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ScreenManager.h"
#include "support/ApiPlayer.h"
#include "support/TemporaryFolder.h"
#include "support/TestHost.h"
#include "support/TestWorld.h"

namespace tarnwick {

/// A plain full screen in the place of one that the menus open, counting how often it was switched on.
class StandInScreen : public BaseScreen {
public:
    struct ControlsClass : ControlsRecord {
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    int Enables = 0;

protected:
    void OnEnable() override { ++Enables; }
};

/// The root object's UI with the lobby and the chooser, a real host, and a player of the test's own on it.
class MenusTest : public testing::Test {
protected:
    /// `setUp` sees the root object's copy before anything in it is created.
    explicit MenusTest(std::vector<std::string> hostTweaks = {}, glm::ivec2 screenSize = {1280, 720},
                       const World::SetUp& setUp = nullptr)
        : Host(std::move(hostTweaks)) {
        auto& options = World.Get<LaunchOptions>();
        options.DataFolder = _profiles.Path();
        options.Server = Host.Address();
        World.Get<input::Device>().ScreenSize = screenSize;
        World.Instantiate(World.Content()->Get<Template>("screens_preview"), nullptr, setUp);
        Manager = Root().ScreenManager;
        Popup = Manager->Screens.Popup;
        Lobby = Manager->Screens.Lobby.As<LobbyScreen>();
        Chooser = Manager->Screens.MapChooser;
        World.Drive(fmt::format("texts {}", (Paths::Repository() / "tests/drive/game/texts_en.json").string()));
        World.RunFrames();
    }
    ~MenusTest() override { GameController::IsInit = false; }

    static GameController& Root() { return GameController::Instance(); }

    /// Signs in as the start-up does. The player then is this client's device on the host.
    void SignIn() {
        World.Drive("signin");
        Me.Token = Root().Client->Token.value();
        Me.Id = Root().Character->Id;
    }

    /// The game's own English column of content/locale, so that each key reads as its own text.
    void UseEnglishTexts() {
        nlohmann::json texts = nlohmann::json::object();
        for (const auto& entry : std::filesystem::directory_iterator(Paths::Repository() / "content/locale")) {
            std::ifstream file(entry.path());
            for (std::string line; std::getline(file, line);) {
                const size_t first = line.find(" | "), second = line.find(" | ", first + 3);
                if (line.starts_with('#') || first == std::string::npos || line.starts_with("key |")) continue;
                texts[line.substr(0, first)] = line.substr(first + 3, second - first - 3);
            }
        }
        const auto path = _englishTexts.Path() / "texts_en.json";
        std::ofstream(path) << texts.dump();
        World.Drive("texts " + path.string());
    }

    /// Once a restarted host has forgotten the session and a request has brought up the session-loss panel: signs in
    /// again through it, and gives Me the new session. The errors of the lost session are taken.
    void SignInAgainThroughPanel() {
        (void)World.TakeErrors();
        Node& panel = *Manager->GetNode().Parent()->Find("session loss/core");
        ASSERT_TRUE(RunUntil([&panel] { return panel.IsActive(); }));
        Tap(*panel.Find("area/buttons/btn right"));
        ASSERT_TRUE(RunUntil([&panel] { return !panel.IsActive(); }));
        Me.Token = Root().Client->Token.value();
    }

    /// A screen of the test's own in the place of one of ScreenManager::Screens.
    StandInScreen& StandIn(Handle<BaseScreen>& field, const std::string& name) {
        Node& node = Manager->GetNode().CreateChild(name);
        node.SetSiblingIndex(Popup->GetNode().SiblingIndex());
        node.SetActive(false);
        StandInScreen& screen = node.AddComponent<StandInScreen>();
        screen.ScreenManager = Manager;
        field = Handle<BaseScreen>(static_cast<BaseScreen*>(&screen));
        return screen;
    }

    /// Seconds of game time that a panel may take to come into view.
    static constexpr double kLongestAppearance = 2;

    /// Runs frames until the condition holds, giving the host a moment each frame: for at most that much game
    /// time, or as many real seconds on a busy machine.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
        return World.RunUntilAnswered(condition, seconds);
    }

    /// Presses on the node and moves the mouse by `move` pixels in steps, then lets go.
    void Drag(Node& node, Vector2 move) { World.DragFrom(widgets::ReachablePoint(node), move); }
    /// The mouse moves there, without a press.
    void Hover(Node& node) {
        World.Get<input::Input>().Feed(input::MouseMoveEvent{widgets::ReachablePoint(node), Vector2(1)});
        World.RunFrames(2);
    }
    /// As a player would: once the node can be reached (a popup may still be fading in), at its centre.
    void Tap(Node& node) {
        const auto isReachable = [&node] {
            try {
                widgets::ReachablePoint(node);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        };
        (void)RunUntil(isReachable, kLongestAppearance);
        Hover(node);
        auto& input = World.Get<input::Input>();
        input.Feed(input::ButtonEvent{input::MouseButton::Left, true});
        World.RunFrames();
        input.Feed(input::ButtonEvent{input::MouseButton::Left, false});
        World.RunFrames();
    }

    /// Sends the next requests to a port where nobody answers, as a host that died would; once one of them has given
    /// up, the lost connection is reported and later requests reach the host again.
    void LoseNextReply() {
        const std::shared_ptr<Client> live = Root().Client;
        _dead = std::make_shared<Client>("http://127.0.0.1:9/", Client::Hooks{[live] {
                                             Root().OnConnectionLost();
                                             Root().Client = live;
                                         }});
        _dead->Token = live->Token;
        Root().Client = _dead;
    }
    bool ConnectionLostShows() const { return Root().ConnectionLost && Root().ConnectionLost->IsActive(); }

    bool PopupIsOpen() const { return Popup->IsShown && Popup->GetNode().IsActive(); }
    std::string PopupText() const { return Popup->Controls.ConfirmText1->GetText(); }

    TestHost Host;
    TestWorld World{OpenTestContent()};
    Handle<ScreenManager> Manager;
    Handle<PopupScreen> Popup;
    Handle<LobbyScreen> Lobby;
    Handle<MapChooserScreen> Chooser;
    /// The signed-in player, for requests of the test's own.
    ApiPlayer Me{Host.ApiUrl(), "device of the test"};

private:
    TemporaryFolder _profiles;
    std::shared_ptr<Client> _dead;
    TemporaryFolder _englishTexts;
};

}  // namespace tarnwick
