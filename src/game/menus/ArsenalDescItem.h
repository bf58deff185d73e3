#pragma once

#include "engine/scene/Component.h"

namespace tarnwick {
namespace widgets {
class Image;
class Text;
}  // namespace widgets

/// One stat row of the arsenal's details: the label and value, the property's picture and the comparison arrow.
class ArsenalDescItem : public Component {
public:
    Handle<widgets::Text> Text;
    Handle<widgets::Image> TypeImage, CompareImage;

protected:
    void Describe(FieldTable& fields) override;
};

}  // namespace tarnwick
