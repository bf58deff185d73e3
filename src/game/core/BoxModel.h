#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace tarnwick {

/// A small model of coloured boxes, authored beside a MeshRenderer, which it fills when the tree is made:
///
///     <MeshRenderer/>
///     <BoxModel><Box Center="0 0.3 0" Size="1 0.6 0.7" Color="#8B4A2B" Glow="0"/></BoxModel>
///
/// One mesh is one draw, however many boxes it has.
class BoxModel : public Component {
public:
    struct Box {
        Vector3 Center{0};
        /// In metres.
        Vector3 Size{1};
        Color Tint;
        /// From 0, lit as usual, to 1, at full brightness in any light.
        float Glow = 0;

        void Describe(FieldTable& fields);
    };

    std::vector<Box> Boxes;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;
};

}  // namespace tarnwick
