#pragma once

#include "engine/base/Routine.h"
#include "engine/render/Texture.h"
#include "game/backend/PlayerRecords.h"
#include "game/core/Item.h"
#include "game/ui/Controls.h"

namespace tarnwick {
namespace widgets {
class CanvasGroup;
class Image;
class Text;
}  // namespace widgets
class RouletteScreen;
class UpgradeChipController;

/// One prize card of the roulette's strip: a picture, a chip or a currency, its name and its amount.
class RouletteItemController : public ControlsMonoBehavior {
public:
    struct ControlsClass : ControlsRecord {
        Control<widgets::CanvasGroup> CanvasGroup{this};
        Control<widgets::Text> Label{this, "label"};
        Control<widgets::Image> Image{this, "Image"};
        Control<UpgradeChipController> Chip{this, "chip"};
        Control<widgets::Text> BottomText{this, "bottom text"};
    } Controls;
    ControlsRecord& GetControls() override { return Controls; }

    using SpriteRef = assets::Ref<render::Sprite>;

    tarnwick::RouletteItem RouletteItem;
    /// The catalogue item of an item prize; none for the others, or when the catalogue lacks it.
    ItemPtr Item;

    void Init(const tarnwick::RouletteItem& rouletteItem, const RouletteScreen& screen);
    /// The preview of an item prize, by the item's tab. It ends at once for every other prize.
    Routine loadImage();

private:
    SpriteRef _consumableIcon;
};

}  // namespace tarnwick
