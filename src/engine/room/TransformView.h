#pragma once

#include "engine/room/NetworkView.h"
#include "engine/room/PoseTrack.h"

namespace tarnwick::net {

/// Beside a NetworkView: streams the node's place in the world, and moves the other clients' copies smoothly after it.
/// A copy is placed once a frame, before the physics steps; give it a kinematic body or none.
class TransformView : public Component, public Streamed {
public:
    /// Whether this copy takes the owner's rotation too.
    bool SyncRotation = true;
    /// Metres. A longer move between two states is a jump, such as a respawn, and is shown at once.
    float JumpDistance = 8;

    /// False on a copy that has had no state yet and still stands where it was made: keep it out of sight until then.
    bool IsPlaced() const { return _isPlaced || _view->IsMine(); }
    /// On a copy: it is shown where its owner's stream has the body stand still, as after a burst or a fall. A copy
    /// that merely waits for a late state is not stopped.
    bool HasStopped() const { return _track.IsStopped(); }

    void Serialize(Stream& stream) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnBind() override;

private:
    friend class RoomNetwork;

    void Follow();

    Handle<NetworkView> _view;
    PoseTrack _track{RoomNetwork::kSendInterval};
    bool _isPlaced = false;
};

}  // namespace tarnwick::net
