#pragma once

#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/widgets/Widgets.h"

namespace tarnwick {

/// Fills an image from a picture's address, a skin's asset name or a catalogue item's id.
class ImageLoader : public Component {
public:
    Handle<widgets::Image> Image;
    std::optional<std::string> IconName;

    /// A name that begins with "http" is downloaded. Otherwise it is an item's id if `nameAsId`, or else a skin.
    Routine LoadImage(bool nameAsId);
    /// For a name that a peer chose: it is a skin's asset name whatever it looks like.
    Routine LoadSkin(std::string assetName);

    /// Puts a loader on a new list row, to fill `image` with the picture that `iconName` names.
    static Handle<ImageLoader> AddTo(Node& row, widgets::Image& image, std::string iconName);
    /// Loads the pictures one after the other, in the loaders' order, passing over rows that are gone by then.
    static Routine LoadInTurn(std::vector<Handle<ImageLoader>> loaders, bool nameAsId);

protected:
    void Describe(FieldTable& fields) override;

private:
    Routine download(std::string url);
    void Show(assets::Ref<render::Sprite> sprite);

    assets::Ref<render::Sprite> loadedSprite;
};

}  // namespace tarnwick
