/*
 * Carries a node's pose from its owner to the copies: Serialize writes the pose on the owner and,
 * on a copy, adds the received one to a track, which Follow plays at the network's time to place
 * the node.
 */
#include "engine/room/TransformView.h"

#include "engine/base/Error.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick::net {

TARNWICK_COMPONENT(TransformView);

void TransformView::Describe(FieldTable& fields) {
    fields("SyncRotation", SyncRotation);
    fields("JumpDistance", JumpDistance);
}

void TransformView::OnBind() {
    _view = GetNode().Require<NetworkView>();
}

void TransformView::Serialize(Stream& stream) {
    Pose pose{GetNode().Position(), GetNode().Rotation()};
    stream(pose.Position, pose.Rotation);
    if (stream.IsWriting()) return;

    // Far beyond any map, the squares that physics and drawing take would overflow.
    constexpr float kFarthest = 1e6f;
    // The negated form also refuses NaN, which compares false with everything; a plain >= would
    // let it through.
    if (!(glm::length(pose.Position) < kFarthest)) throw Error("A body is outside the world");
    _track.Add(pose, _view->StateTime(), _view->Network().Time(), JumpDistance);
}

void TransformView::Follow() {
    if (_view->IsMine()) return _track.Clear();
    const std::optional<Pose> pose = _track.Play(_view->Network().Time());
    if (!pose) return;
    _isPlaced = true;
    GetNode().SetPosition(pose->Position);
    if (SyncRotation) GetNode().SetRotation(pose->Rotation);
}

}  // namespace tarnwick::net
