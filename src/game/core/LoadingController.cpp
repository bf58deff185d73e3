/*
 * Runs the loading overlay and the boot scene's move to the first real scene. The overlay is
 * reached through static methods that act on the one kept Instance, while LoadSceneOnStart starts
 * a routine on it and publishes its progress in two static flags. Other code waits on those flags
 * through IsReady.
 */
#include "game/core/LoadingController.h"

#include "engine/base/ScopeGuard.h"
#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/GameController.h"
#include "game/core/MyExtensions.h"
#include "game/locale/LocaleManager.h"

namespace tarnwick {
namespace {

// The name is taken by value: the LoadSceneOnStart that holds the original goes away with its
// scene while this routine still runs.
Routine loadScene(std::string name) {
    constexpr float kSplashSeconds = 1;
    // IsLoading is held until the routine ends, and IsLoaded turns true before that, so IsReady
    // stays false from here until the scene is in. Where this routine never ran, IsReady is true
    // at once.
    const auto loading = HoldFlag(LoadSceneOnStart::IsLoading);
    LoadSceneOnStart::IsLoaded = false;
    co_await Seconds{kSplashSeconds};
    World& world = World::Current();
    world.LoadScene(name);
    while (world.IsLoadingScene()) co_await NextFrame{};
    LoadSceneOnStart::IsLoaded = true;
}

}  // namespace

TARNWICK_COMPONENT(LoadingController);
TARNWICK_COMPONENT(LoadSceneOnStart);

void LoadingController::StartLoading() {
    if (!Instance) return;
    // The old status is cleared before the overlay appears, so that it does not show again.
    Instance->HelpTextTop->SetText("");
    Instance->GetNode().SetActive(true);
}

void LoadingController::StopLoading() {
    if (Instance) Instance->GetNode().SetActive(false);
}

void LoadingController::ShowStatus(std::string_view text) {
    if (Instance && Instance->HelpTextTop) Instance->HelpTextTop->SetText(text);
}

void LoadingController::ShowNoConnection() {
    ShowStatus(LocaleManager::GetStringOrDefault("loading_no_internet", "Check your internet connection"));
}

void LoadingController::Describe(FieldTable& fields) {
    fields("LabelText", LabelText);
    fields("DescriptionText", DescriptionText);
    fields("HelpText", HelpText);
    fields("HelpTextTop", HelpTextTop);
}

void LoadingController::OnCreate() {
    // A later copy removes itself before touching Instance, which keeps pointing at the first
    // overlay.
    if (Instance) return GetNode().DestroyNow();
    Instance = this;
    GetNode().KeepAcrossScenes();
    if (const auto group = GetNode().GetComponentInChildren<widgets::CanvasGroup>()) group->SetAlpha(1);
}

void LoadingController::OnUpdate() {
    // At start-up the translations arrive while the overlay is up.
    if (_localeVersion != LocaleManager::Version()) ShowTexts();
}

void LoadingController::ShowTexts() {
    // Noting the version here lets OnUpdate write the texts once for each change instead of every
    // frame. Each call also draws a new hint.
    _localeVersion = LocaleManager::Version();
    LabelText->SetText(LocaleManager::GetStringOrDefault("loading", "загрузка..."));
    DescriptionText->SetText(LocaleManager::GetStringOrDefault("welcome_to_the_game", "добро пожаловать в игру!"));
    const std::vector<std::string> hints = LocaleManager::HelpTexts(GameController::IsMobile());
    // Without hints the line is hidden, and Random is not called, as it throws for an empty list.
    HelpText->GetNode().SetActive(!hints.empty());
    if (!hints.empty()) HelpText->SetText(MyExtensions::Random(hints));
}

void LoadSceneOnStart::Describe(FieldTable& fields) {
    fields("SceneToLoad", SceneToLoad);
}

void LoadSceneOnStart::OnCreate() {
    // The overlay outlives the boot scene.
    LoadingController::Instance->StartRoutine(loadScene(SceneToLoad));
}

}  // namespace tarnwick
