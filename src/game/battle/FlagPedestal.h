#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace tarnwick {

class FlagController;

/// A team's base. A carrier of the other team's flag who reaches the pedestal of the own team scores a capture;
/// the pedestal's own flag need not be home for that.
class FlagPedestalController : public Component, public physics::ContactListener {
public:
    int TeamId = 0;
    Handle<FlagController> Flag;
    /// Where the flag stands.
    Handle<Node> FlagHolder;
    TemplateRef FlagTemplate;

    /// Makes the team's flag on the holder, with its network view.
    void Init(int viewId, int teamId);

protected:
    void Describe(FieldTable& fields) override;
    /// Only the carrier's own client reports its contact, so that one carry scores once.
    void OnTriggerStay(physics::Collider& other) override;
};

}  // namespace tarnwick
