#pragma once

#include <vector>

#include "engine/render/Texture.h"
#include "game/ui/BaseScreen.h"

namespace tarnwick {
namespace widgets {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace widgets
class SwipeController;

/// The tutorial, `Screens.Tutor`: a slideshow of the controls, paged with two arrows or by swiping. Its check box
/// sets whether the lobby opens it by itself at the start of a run.
class TutorScreen : public BaseScreen {
public:
    using SpriteRef = assets::Ref<render::Sprite>;
    /// The distance between two frames, the width of the reference screen.
    static constexpr float kFrameDistance = 1285;
    static constexpr float kSlideSeconds = 0.5f;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> Img0{this, "Core/bg/container/img0"};
        Control<widgets::Image> Img1{this, "Core/bg/container/img1"};
        Control<widgets::Image> Img2{this, "Core/bg/container/img2"};
        Control<widgets::Button> CloseButton{this, "Core/close button"};
        Control<widgets::Text> Title{this, "Core/title"};
        Control<widgets::Button> BtnArrrowLeft{this, "Core/btn arrrow left"};
        Control<widgets::Button> BtnArrrowRight{this, "Core/btn arrrow right"};
        Control<SwipeController> ContainerSwipe{this, "Core/bg/container"};
        Control<widgets::Toggle> ChkStartup{this, "Core/chk startup"};
        Control<widgets::Text> ChkStartupText{this, "Core/chk startup/Text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The frames of the phone build, in showing order: Russian, and for every other language. Their pictures carry no
    /// words; each frame's words come from the texts, in the player's language.
    std::vector<SpriteRef> RuFrames, EnFrames;
    /// The same for the desktop build, which is played with the keyboard and the mouse.
    std::vector<SpriteRef> RuDesktopFrames, EnDesktopFrames;
    /// The frame in the middle.
    int idx = 0;
    /// A page turn is sliding.
    bool isBusy = false;

    /// From the first frame.
    BaseScreen& Show() override;
    /// For the language and the build in use now.
    const std::vector<SpriteRef>& Frames() const;
    /// Shows the arrows that frame idx + delta has.
    void UpdateState(int delta);
    /// One page back (-1) or forward (1), when there is one.
    void Shift(int delta);
    Routine shift(int delta);
    /// The words of a frame, in the language of the texts: "<picture>_title" and "<picture>_text".
    static std::pair<std::string, std::string> WordsOf(const SpriteRef& frame);

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;

private:
    void Place(float offset, float y);
    /// Puts a frame's picture and its words into one of the three images.
    static void ShowFrame(const Handle<widgets::Image>& image, const SpriteRef& frame);
};

}  // namespace tarnwick
