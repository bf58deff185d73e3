/// One accessor for each fixed text: `Locale::settings()`, or with its slots filled, `Locale::level_0(5)`.
#pragma once

#include "game/locale/LocaleManager.h"

namespace tarnwick::Locale {

/// Holds no text: each call looks it up in the current language.
struct Key {
    std::string_view Name;

    template <class... Args>
    std::string operator()(const Args&... args) const {
        return LocaleManager::GetString(Name, args...);
    }
};

#define KEY(name) inline constexpr Key name{#name};
#define KEY_AS(name, key) inline constexpr Key name{key};
#include "game/locale/Keys.inc"
#undef KEY
#undef KEY_AS

}  // namespace tarnwick::Locale
