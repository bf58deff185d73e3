#pragma once

#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "game/core/BankItem.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/widgets/ExtendedControls.h"

namespace tarnwick {
namespace widgets {
class Button;
class Rect;
class Text;
}  // namespace widgets

/// The bank, `Screens.Bank`: the currency packs of the product catalogue, one tab per currency. The medal tab is
/// there for clan members only. Buying is not done here: a card's buy button shows the "soon" bubble.
class BankScreen : public BaseScreen {
public:
    using SpriteRef = assets::Ref<render::Sprite>;
    /// A tab change within this long of Show rebuilds nothing.
    static constexpr float kToggleGraceSeconds = 0.5f;

    struct ControlsClass : ControlsRecord {
        Control<widgets::Button> CloseButton{this, "close button"};
        Control<widgets::Text> Title{this, "title"};
        Control<widgets::Rect> Holder{this, "Scroll View/Viewport/Content"};
        Control<widgets::Rect> Action{this, "action"};
        Control<widgets::Text> ActionLabel{this, "action/title"};
        Control<widgets::Text> ActionTime{this, "action/time"};
        Control<ToggleExtended> CrystallToggle{this, "bottom toggle/crystall toggle"};
        Control<widgets::Text> CrystallToggleLabel{this, "bottom toggle/crystall toggle/label"};
        Control<ToggleExtended> CoinToggle{this, "bottom toggle/coin toggle"};
        Control<widgets::Text> CoinToggleLabel{this, "bottom toggle/coin toggle/label"};
        Control<ButtonExtended> ButtonFree{this, "button free"};
        Control<widgets::Text> ButtonFreeLabel{this, "button free/label"};
        Control<ToggleExtended> MedalToggle{this, "bottom toggle/medal toggle"};
        Control<widgets::Text> MedalToggleLabel{this, "bottom toggle/medal toggle/label"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    /// One pack card (BankScreenItem).
    TemplateRef ItemPrefab;
    /// Pack pictures by the pack's SpriteIndex, one list per currency.
    std::vector<SpriteRef> CoinSprites, CrystallSprites, MedalSprites;
    SpriteRef CoinIconSprite, CrystallIconSprite, MedalIconSprite;
    /// While set, the tabs' toggles rebuild nothing.
    bool disableToggle = false;

    /// The coin tab.
    BaseScreen& Show() override;
    /// The coin tab when true, else the crystal tab.
    BankScreen& Show(bool showCoins);
    /// The tab of that currency; the coin tab for medals without a clan.
    BankScreen& Show(BankItemType currency);
    /// Rebuilds the cards of one currency, in catalogue order.
    void showItems(BankItemType type);
    /// The currency whose toggle is on.
    BankItemType ShownCurrency() const;

    /// The picture of a pack; none when the list has no picture at its index.
    SpriteRef PackSprite(const BankItem& item) const;
    const SpriteRef& IconSprite(BankItemType currency) const;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;

private:
    Routine enableToggles();
};

}  // namespace tarnwick
