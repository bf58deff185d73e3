/*
 * Keeps the open screens on a stack whose back is the one in front, and turns the Escape key into
 * closing it or, with nothing left to close, into a two-press exit. Binding collects the authored
 * screens; they then open through ShowScreen and leave through CloseScreen, directly or by way of
 * CloseCurrent. Each update handles the key first and then fits the main camera's blur to the
 * screen now in front.
 */
#include "game/ui/ScreenManager.h"

#include "engine/input/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Canvas.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/ui/PopupScreen.h"
#include "game/ui/ToastController.h"

namespace tarnwick {

TARNWICK_COMPONENT(ScreenManager);

namespace {

/// The exit toast's text until the texts of the player's language have loaded.
constexpr std::string_view kExitText = "Press back again to exit the game";

}  // namespace

// A screen added to the struct must be added here too and the size raised, or OnBind would never
// give it its pointer to this manager.
std::array<Handle<BaseScreen>, 14> ScreenManager::ScreensClass::All() const {
    return {Lobby, MapChooser, Arsenal,     Settings, Bank,    Friends,  Leaders,
            Clans, Popup,      DailyQuests, Tutor,    Upgrade, Roulette, Battle};
}

void ScreenManager::Describe(FieldTable& fields) {
    fields("Lobby", Screens.Lobby);
    fields("MapChooser", Screens.MapChooser);
    fields("Arsenal", Screens.Arsenal);
    fields("Settings", Screens.Settings);
    fields("Bank", Screens.Bank);
    fields("Friends", Screens.Friends);
    fields("Leaders", Screens.Leaders);
    fields("Clans", Screens.Clans);
    fields("Popup", Screens.Popup);
    fields("DailyQuests", Screens.DailyQuests);
    fields("Tutor", Screens.Tutor);
    fields("Upgrade", Screens.Upgrade);
    fields("Roulette", Screens.Roulette);
    fields("Battle", Screens.Battle);
}

void ScreenManager::OnBind() {
    ScreensArray.clear();
    for (const Handle<BaseScreen>& screen : Screens.All()) {
        if (!screen) continue;
        ScreensArray.push_back(screen);
        screen->ScreenManager = this;
    }
}

void ScreenManager::ShowScreen(BaseScreen& screen, bool hideCurrent, bool alphaCurrent) {
    // Must come before the push below, since it acts on whatever is on top at that moment.
    if (hideCurrent) HideCurrent();
    if (alphaCurrent && Top()) {
        Node& below = Top()->GetNode();
        auto* group = below.FindComponent<widgets::CanvasGroup>();
        (group ? *group : below.AddComponent<widgets::CanvasGroup>()).SetAlpha(0);
    }
    // With Lobby and Bank open, showing Bank again pushes nothing, while showing Lobby gives
    // Lobby, Bank, Lobby.
    if (Top() != &screen) OpenedScreens.emplace_back(&screen);
    screen.GetNode().SetActive(true);
    // Undoes the zero alpha that an earlier alphaCurrent may have left on this screen.
    if (auto* group = screen.GetNode().FindComponent<widgets::CanvasGroup>()) group->SetAlpha(1);
}

void ScreenManager::CloseScreen(BaseScreen& screen, bool showPrevious) {
    if (!OpenedScreens.empty()) OpenedScreens.pop_back();
    // A screen destroyed with its scene leaves an empty entry, which nothing can show.
    while (!OpenedScreens.empty() && !OpenedScreens.back()) OpenedScreens.pop_back();
    // The screen is already on top, so this call pushes nothing; it only activates it and restores
    // its alpha.
    if (showPrevious && Top()) ShowScreen(*Top(), false, false);
    screen.GetNode().SetActive(false);
    screen.IsShown = false;
}

bool ScreenManager::CloseCurrent(bool force) {
    if (OpenedScreens.empty() || (OpenedScreens.size() == 1 && !force)) return false;
    // Needs a live top entry, so both callers here erase the empty ones first.
    BaseScreen& top = *OpenedScreens.back();
    // A forced close shows no screen below, so CloseAll doesn't reactivate each one on its way
    // down.
    if (force || top.CanBeClosedWithBackButton()) CloseScreen(top, !force);
    return true;
}

void ScreenManager::HideCurrent() {
    if (Top()) Top()->Hide();
}

void ScreenManager::CloseAll() {
    std::erase(OpenedScreens, nullptr);
    while (!OpenedScreens.empty()) CloseCurrent(true);
}

void ScreenManager::OnUpdate() {
    if (GetWorld().Get<input::Input>().WasPressed(input::Key::Escape)) {
        // A phone's back key is always the back key; on a desktop the screen in front may take Escape first.
        const Handle<BaseScreen> top = Top();
        // The order matters: TakeEscape is asked only on a desktop and only of an active screen.
        const bool taken =
            !GameController::IsMobile() && top && top->GetNode().IsActiveInHierarchy() && top->TakeEscape();
        if (!taken && !_wasCursorCaptured) OnBackPressed();
    }
    UpdateBlur();
}

void ScreenManager::OnLateUpdate() {
    // Stored after the update, so an Escape that frees the cursor in one frame is still judged by
    // the capture of the frame before.
    _wasCursorCaptured = GetWorld().Get<input::Device>().IsCursorCaptured;
}

void ScreenManager::OnBackPressed() {
    std::erase(OpenedScreens, nullptr);
    if (CloseCurrent(false)) return;
    const double now = GetClock().Time();
    // After a press at 10.0, one at 12.0 quits, but one at 12.5 is no longer below the limit and
    // starts a new wait.
    if (now - _closeRequest < kSecondBackPress) {
        if (ApplicationCanQuit) GetWorld().Get<input::Device>().IsQuitting = true;
        return;
    }
    _closeRequest = now;
    if (const auto& toast = GameController::Instance().ToastController) {
        // The texts come with the game data; a press before them still reads as words.
        toast->Show(LocaleManager::GetStringOrDefault(Locale::tap_back_again_to_exit_the_game.Name, kExitText),
                    kBackToastSeconds);
    }
}

void ScreenManager::UpdateBlur() {
    const Handle<render::Camera> camera = render::Camera::Main();
    const Handle<BaseScreen> top = Top();
    const bool blurs = top && top->BlursBackground && top->GetNode().IsActiveInHierarchy();
    // An unset _blurs equals neither answer, so the first camera is always handled; a new camera
    // is handled even when the answer stays the same.
    if (!camera || (camera == _blurred && blurs == _blurs)) return;
    _blurred = camera;
    _blurs = blurs;
    auto* blur = camera->GetNode().FindComponent<render::BlurEffect>();
    if (!blur && blurs) blur = &camera->GetNode().AddComponent<render::BlurEffect>();
    if (blur) blur->SetEnabled(blurs);
}

}  // namespace tarnwick
