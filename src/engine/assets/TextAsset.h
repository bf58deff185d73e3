#pragma once

#include <string>

#include "engine/assets/Archive.h"

namespace tarnwick::assets {

/// A text that a bundle carries, such as the list of what else is in it.
struct TextAsset : Asset {
    static constexpr std::string_view Kind = "text";

    std::string Text;

    void Serialize(Archive& archive) { archive(Text); }
};

}  // namespace tarnwick::assets
