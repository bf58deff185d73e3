#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace tarnwick {
namespace widgets {
class Text;
}

/// The full-screen overlay that covers start-up and every change of scene. The first one created is kept for good.
class LoadingController : public Component {
public:
    static inline Handle<LoadingController> Instance;

    // These do nothing without an overlay.
    static void StartLoading();
    static void StopLoading();
    /// The status line: one text in the place of the last, empty for none.
    static void ShowStatus(std::string_view text);
    /// The status line says that the host cannot be reached.
    static void ShowNoConnection();

    Handle<widgets::Text> LabelText;
    Handle<widgets::Text> DescriptionText;
    Handle<widgets::Text> HelpText;
    /// The status line.
    Handle<widgets::Text> HelpTextTop;

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
    void OnEnable() override { ShowTexts(); }
    void OnUpdate() override;

private:
    void ShowTexts();

    unsigned _localeVersion = 0;
};

/// The boot scene's loader.
class LoadSceneOnStart : public Component {
public:
    static inline bool IsLoading = false;
    static inline bool IsLoaded = false;
    static bool IsReady() { return IsLoaded || !IsLoading; }

    std::string SceneToLoad = "main";

protected:
    void Describe(FieldTable& fields) override;
    void OnCreate() override;
};

}  // namespace tarnwick
