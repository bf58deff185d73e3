#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace tarnwick {

/// Writes a translated text into the Text on its node while it is shown, and again when the translations change:
/// `<LocaleText Key="reconnect" Default="Reconnect"/>`. Default stands in while the texts lack the key (also before
/// they have been downloaded), so that panels of start-up read well from the first frame.
class LocaleText : public Component {
public:
    std::string Key;
    std::string Default;

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override { Show(); }
    void OnUpdate() override;

private:
    void Show();

    unsigned _localeVersion = 0;
};

}  // namespace tarnwick
