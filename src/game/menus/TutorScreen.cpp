/*
 * Shows the tutorial as a strip of three images, of which the middle one is the current frame.
 * Show fills the strip from the first frame; arrows and swipes go through Shift, which checks the
 * ends, and then the routine shift, which slides the strip, puts it back and refills it around the
 * new index. While a slide runs, isBusy makes further requests end at once. The frame list is
 * looked up anew on each use, since it depends on the language and the platform.
 */
#include "game/menus/TutorScreen.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/core/GameController.h"
#include "game/locale/Locale.h"
#include "game/locale/LocaleManager.h"
#include "game/menus/TutorSwipe.h"

namespace tarnwick {

TARNWICK_COMPONENT(TutorScreen);

void TutorScreen::Describe(FieldTable& fields) {
    BaseScreen::Describe(fields);
    fields("RuFrames", RuFrames);
    fields("EnFrames", EnFrames);
    fields("RuDesktopFrames", RuDesktopFrames);
    fields("EnDesktopFrames", EnDesktopFrames);
}

void TutorScreen::OnEnable() {
    BaseScreen::OnEnable();
    InitExecute([this] {
        Controls.CloseButton->OnClick.Add(*this, [this] { Close(); });
        Controls.BtnArrrowLeft->OnClick.Add(*this, [this] { Shift(-1); });
        Controls.BtnArrrowRight->OnClick.Add(*this, [this] { Shift(1); });
        // A drag to the right pulls in the frame on the left, hence -1. The event comes on every
        // drag step, so one swipe asks many times; isBusy drops the requests made during the
        // slide.
        Controls.ContainerSwipe->OnSwipe.Add(*this, [this](Vector3 offset) { Shift(offset.x > 0 ? -1 : 1); });
        Controls.ChkStartup->OnValueChanged.Add(*this, [this](bool isOn) {
            GameController().Settings.ShowTutorialOnStartUp = isOn;
            GameController().SaveSettings();
        });
    });
}

const std::vector<TutorScreen::SpriteRef>& TutorScreen::Frames() const {
    // The namespace is spelled out because inside a screen the plain name GameController is the
    // inherited accessor, as used in the handlers above.
    const bool isRu = tarnwick::GameController::Instance().Settings.Lang == Langs::RU;
    if (tarnwick::GameController::IsMobile()) return isRu ? RuFrames : EnFrames;
    return isRu ? RuDesktopFrames : EnDesktopFrames;
}

BaseScreen& TutorScreen::Show() {
    Controls.Title->SetText(Locale::tutorial());
    Controls.ChkStartupText->SetText(Locale::show_tutorial_on_startup());
    // Set silently: the handler added in OnEnable would otherwise save the settings that were only
    // just read.
    Controls.ChkStartup->SetIsOn(GameController().Settings.ShowTutorialOnStartUp, widgets::Notify::No);
    // A turn that was sliding when the screen last closed is over.
    StopAllRoutines();
    isBusy = false;
    idx = 0;
    const std::vector<SpriteRef>& frames = Frames();
    // Two are needed because the middle and the right image are filled straight from frames 0 and
    // 1. The left image is not filled, as nothing comes before the first frame.
    if (frames.size() < 2) throw Error("The tutorial has {} frames; it needs two at least", frames.size());
    Place(0, Controls.Img1->GetNode().Require<widgets::Rect>().AnchoredPosition().y);
    ShowFrame(Controls.Img1, frames[0]);
    ShowFrame(Controls.Img2, frames[1]);
    UpdateState(0);
    return BaseScreen::Show();
}

std::pair<std::string, std::string> TutorScreen::WordsOf(const SpriteRef& frame) {
    // A missing picture gives two empty strings, and ShowFrame still writes them, so the words of
    // the frame shown there before do not stay.
    if (!frame) return {};
    return {LocaleManager::GetString(frame->Name + "_title"), LocaleManager::GetString(frame->Name + "_text")};
}

void TutorScreen::ShowFrame(const Handle<widgets::Image>& image, const SpriteRef& frame) {
    image->SetSprite(frame);
    const auto [title, text] = WordsOf(frame);
    const auto write = [&image](std::string_view name, const std::string& words) {
        // The title and text nodes are optional; an image without them just shows its picture.
        if (const Handle<Node> node = image->GetNode().Find(name)) node->Require<widgets::Text>().SetText(words);
    };
    write("title", title);
    write("text", text);
}

void TutorScreen::UpdateState(int delta) {
    // With five frames, idx 3 and delta 1, the target is 4: the left arrow shows and the right one
    // goes. shift calls this before it changes idx, so the arrows already match the coming frame
    // during the slide.
    const int target = idx + delta;
    Controls.BtnArrrowLeft.SetActive(target > 0);
    Controls.BtnArrrowRight.SetActive(target < static_cast<int>(Frames().size()) - 1);
}

void TutorScreen::Shift(int delta) {
    if (delta < 0 && idx <= 0) return;
    if (delta > 0 && idx >= static_cast<int>(Frames().size()) - 1) return;
    StartRoutine(shift(delta));
}

void TutorScreen::Place(float offset, float y) {
    const auto put = [y](const Handle<widgets::Image>& image, float x) {
        image->GetNode().Require<widgets::Rect>().SetAnchoredPosition({x, y});
    };
    // At offset 0 the images stand at -1285, 0 and 1285. At offset -1285 the right one has reached
    // the middle.
    put(Controls.Img0, -kFrameDistance + offset);
    put(Controls.Img1, offset);
    put(Controls.Img2, kFrameDistance + offset);
}

Routine TutorScreen::shift(int delta) {
    if (isBusy) co_return;
    isBusy = true;
    UpdateState(delta);
    const float y = Controls.Img1->GetNode().Require<widgets::Rect>().AnchoredPosition().y;
    // The three slide together by one frame's distance, towards the frame that comes next.
    GetTweens().To(*this, 0.0f, -kFrameDistance * static_cast<float>(delta), kSlideSeconds,
                   [this, y](float offset) { Place(offset, y); });
    co_await Seconds{kSlideSeconds};
    // The strip jumps back and the pictures are replaced without a wait in between, so no frame is
    // drawn with the old pictures in the new places.
    Place(0, y);
    idx += delta;
    const std::vector<SpriteRef>& frames = Frames();
    const int last = static_cast<int>(frames.size()) - 1;
    // The list was fetched again after the wait and may be another one than at the start, so the
    // index is fitted to its length.
    idx = std::clamp(idx, 0, last);
    ShowFrame(Controls.Img1, frames[idx]);
    // At either end the outer image keeps its old picture; Shift does not go that way, so it does
    // not slide in.
    if (idx < last) ShowFrame(Controls.Img2, frames[idx + 1]);
    if (idx > 0) ShowFrame(Controls.Img0, frames[idx - 1]);
    UpdateState(0);
    isBusy = false;
}

}  // namespace tarnwick
