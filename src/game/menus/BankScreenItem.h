/*
 * Declares one pack card as a record of child controls bound by node path, a copy of the pack, and
 * Init, which fills the controls from that pack with sprites supplied by the bank screen.
 */
#pragma once

#include "game/core/BankItem.h"
#include "game/ui/Controls.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {
namespace widgets {
class Image;
class Rect;
class Text;
}  // namespace widgets
class BankScreen;

/// One pack card of the bank: its picture, amount, sale badge, best-choice mark and price.
class BankScreenItem : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::Image> Image{this, "image"};
        Control<widgets::Image> Action{this, "action"};
        Control<widgets::Text> ActionLabel{this, "action/Text"};
        Control<widgets::Image> ValueImage{this, "value/Image"};
        Control<widgets::Text> ValueText{this, "value/holder/text"};
        Control<widgets::Image> OldValueImage{this, "old value/Image"};
        Control<widgets::Text> OldValueText{this, "old value/holder/text"};
        Control<ButtonExtended> BuyButton{this, "buy button"};
        Control<widgets::Text> BuyButtonLabel{this, "buy button/label"};
        Control<widgets::Image> Best{this, "best"};
        Control<widgets::Text> BestLabel{this, "best/label"};
        Control<widgets::Text> Title{this, "title"};
        // On another path than OldValueImage and OldValueText, so switching it leaves their row
        // alone; Init switches that row separately.
        Control<widgets::Rect> OldValue{this, "holder/old value"};
        Control<widgets::Text> BuyButtonLabel1{this, "buy button/label (1)"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// The pack it shows.
    BankItem Item;

    // The screen is read only during the call, for the currency and pack sprites, and is not kept.
    void Init(const BankItem& item, const BankScreen& screen);
};

}  // namespace tarnwick
