/*
 * Keeps the Text on its node in step with the translations by comparing the version last shown
 * with the current one on each update.
 */
#include "game/core/LocaleText.h"

#include "engine/scene/FieldTable.h"
#include "engine/widgets/Widgets.h"
#include "game/locale/LocaleManager.h"

namespace tarnwick {

TARNWICK_COMPONENT(LocaleText);

void LocaleText::Describe(FieldTable& fields) {
    fields("Key", Key);
    fields("Default", Default);
}

void LocaleText::OnUpdate() {
    if (_localeVersion != LocaleManager::Version()) Show();
}

void LocaleText::Show() {
    _localeVersion = LocaleManager::Version();
    // Without a Key, Default is shown as it is, with no lookup.
    const std::string text = Key.empty() ? Default : LocaleManager::GetStringOrDefault(Key, Default);
    GetNode().Require<widgets::Text>().SetText(text);
}

}  // namespace tarnwick
