/*
 * Holds a decoded sound in memory, and refuses one without samples or a positive rate as it is
 * read.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Archive.h"

namespace tarnwick::audio {

/// One channel of 16-bit samples.
struct AudioClip : assets::Asset {
    static constexpr std::string_view Kind = "sound";

    int Rate = 44100;  ///< Samples a second.
    std::vector<std::int16_t> Samples;

    // 22,050 samples at a rate of 44,100 last 0.5 seconds. The division relies on the check in
    // Serialize.
    float Seconds() const { return static_cast<float>(Samples.size()) / static_cast<float>(Rate); }

    void Serialize(assets::Archive& archive) {
        archive(Rate, Samples);
        archive.Require(Rate > 0 && !Samples.empty(), "A sound");
    }
};

using ClipRef = assets::Ref<AudioClip>;

}  // namespace tarnwick::audio
