#pragma once

#include "engine/scene/Component.h"

namespace tarnwick {
namespace widgets {
class Text;
}

/// The red counter on a menu button: shown only above 0.
class BadgeController : public Component {
public:
    Handle<widgets::Text> Text;

    void Set(int number);

protected:
    void Describe(FieldTable& fields) override;
};

}  // namespace tarnwick
