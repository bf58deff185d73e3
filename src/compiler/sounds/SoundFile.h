#pragma once

#include "compiler/Build.h"
#include "compiler/sounds/Synth.h"

namespace tarnwick::compiler::sounds {

struct CompiledSound {
    std::string Name;
    audio::AudioClip Clip;
    /// The raw sum's peak, before normalising.
    float RawPeak = 0;
};

/// The sounds of one file under sounds/, in their order. A mistake is an Error with the file and line.
std::vector<CompiledSound> CompileSoundFile(Job& job, const std::string& path);

}  // namespace tarnwick::compiler::sounds
