#pragma once

#include <filesystem>

#include "engine/assets/Bundle.h"

namespace tarnwick::compiler {

/// Makes every scene and template in a folder of compiled content, without activating any, so that an unknown
/// component, field, asset or path fails the build. Throws one Error with every mistake. `base` is the core bundle
/// that an overlay lies on. Only components that are linked into the program are known.
void VerifyContent(const std::filesystem::path& folder, const assets::Ref<assets::Bundle>& base = nullptr);

}  // namespace tarnwick::compiler
