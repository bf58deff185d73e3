#include "engine/physics/CharacterBody.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Space.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick::physics {
namespace {

constexpr int kMostSlides = 5;
constexpr float kNegligible = 1e-4f;
/// The share of a stair's height that the node has yet to catch up on after one more step.
constexpr float kStairLagKept = 0.75f;
/// How far past and above a point of contact the face behind it is looked for.
constexpr float kFaceInset = 0.02f;
constexpr float kFaceClearance = 0.05f;
/// A falling capsule catches an edge only with a normal at least this upright; a steeper one slides past.
constexpr float kLeastEdgeCatch = 0.5f;

Vector3 Level(Vector3 vector) {
    return {vector.x, 0, vector.z};
}

}  // namespace

/// One move of the capsule, tried out away from the node.
class CharacterBody::Mover {
public:
    Mover(const CharacterBody& body, const Space& space, Vector3 feet)
        : _body(body),
          _space(space),
          _filter{.Layers = body.CollidesWith, .Mover = &body.GetNode(), .IsCharacter = true},
          _offset(body.Center + kUp * Space::kSkin),
          _leastUpright(std::cos(glm::radians(body.SlopeLimit))) {
        _capsule.SetCapsule(body.Radius, body.Height, feet + _offset);
        _space.PushOut(_capsule, _filter);
    }

    Vector3 Feet() const { return _capsule.Center() - _offset; }

    /// Along the ground that it stands on. Returns the ground that it ends on.
    std::optional<Hit> Walk(Vector3 motion, const Hit& ground) {
        const Vector3 start = _capsule.Center();
        const Vector3 level = Level(motion);
        const Vector3 alongGround = level - kUp * (glm::dot(level, ground.Normal) / ground.Normal.y);

        const bool wasHindered = Slide(alongGround, /*staysLow=*/true);
        const Vector3 plain = _capsule.Center();
        if (wasHindered) {
            _capsule.SetCenter(start);
            _space.Move(_capsule, kUp * _body.StepOffset, _filter);
            const float raised = _capsule.Center().y - start.y;
            Slide(level, /*staysLow=*/true);
            const bool gotFurther = glm::dot(_capsule.Center() - plain, Normalized(level)) > kNegligible;
            const auto step = gotFurther ? Settle(raised + Space::kSkin) : std::nullopt;
            if (step && step->Point.y - ground.Point.y <= _body.StepOffset + Space::kSkin) return step;
            _capsule.SetCenter(plain);
        }
        return Settle(_body.StepOffset);
    }

    /// Through the air. Returns the ground that it lands on.
    std::optional<Hit> Fly(Vector3 motion) {
        // Apart, so that pressing against a wall or a steep slope neither slows a fall nor lifts the body.
        Slide(Level(motion), /*staysLow=*/true);
        const Vector3 vertical = kUp * motion.y;
        if (motion.y <= 0) {
            if (auto ground = Settle(Space::kSkin - motion.y, kLeastEdgeCatch)) return ground;
        }
        Slide(vertical, /*staysLow=*/false);
        return std::nullopt;
    }

private:
    bool IsWalkable(Vector3 normal) const { return normal.y >= _leastUpright; }

    /// Goes as far as it can along whatever it meets. With `staysLow`, what is too steep to walk on is an upright
    /// wall. Returns whether it met anything.
    bool Slide(Vector3 motion, bool staysLow) {
        const Vector3 wish = motion;
        std::optional<Vector3> lastNormal;
        for (int slide = 0; slide < kMostSlides; ++slide) {
            const auto hit = _space.Move(_capsule, motion, _filter);
            if (!hit) break;
            motion *= 1 - hit->Distance / glm::length(motion);

            Vector3 normal = hit->Normal;
            const bool isWall = staysLow && !IsWalkable(normal) && Normalized(Level(normal)) != Vector3(0);
            if (isWall) normal = Normalized(Level(normal));

            motion -= normal * std::min(0.0f, glm::dot(motion, normal));
            if (lastNormal && glm::dot(motion, *lastNormal) < -kNegligible * kNegligible) {
                const Vector3 crease = Normalized(glm::cross(normal, *lastNormal));
                motion = crease * glm::dot(motion, crease);
            }
            lastNormal = normal;
            if (glm::dot(motion, wish) <= 0) break;
        }
        return lastNormal.has_value();
    }

    /// Drops onto walkable ground within `depth`, or stays where it is. The normal is that of the face: on a stair,
    /// the capsule rests on the edge.
    std::optional<Hit> Settle(float depth, float leastUpright = 0) {
        const Vector3 start = _capsule.Center();
        auto hit = _space.Move(_capsule, -kUp * depth, _filter);
        if (hit && hit->Normal.y >= leastUpright) {
            const Vector3 above = hit->Point - Normalized(Level(hit->Normal)) * kFaceInset + kUp * kFaceClearance;
            const auto face = _space.Raycast(above, -kUp, 2 * kFaceClearance, _filter);
            if (face && IsWalkable(face->Normal)) hit->Normal = face->Normal;
            if (IsWalkable(hit->Normal)) return hit;
        }
        _capsule.SetCenter(start);
        return std::nullopt;
    }

    const CharacterBody& _body;
    const Space& _space;
    const Filter _filter;
    const Vector3 _offset;
    const float _leastUpright;
    Shape _capsule;
};

TARNWICK_COMPONENT(CharacterBody);

CharacterBody::CharacterBody() {
    Radius = 0.35f;
    Height = 1.8f;
    Center = kUp * Height / 2.0f;
}

void CharacterBody::Describe(FieldTable& fields) {
    CapsuleCollider::Describe(fields);
    fields("StepOffset", StepOffset);
    fields("SlopeLimit", SlopeLimit);
    fields("CollidesWith", CollidesWith);
}

void CharacterBody::OnEnable() {
    CapsuleCollider::OnEnable();
    GetWorld().Get<Physics>()._characters.push_back(this);
}

void CharacterBody::OnDisable() {
    CapsuleCollider::OnDisable();
    std::erase(GetWorld().Get<Physics>()._characters, this);
    _interpolation = {};
    ForgetMotionIfTeleported();
}

void CharacterBody::Move(Vector3 motion) {
    if (!IsActiveAndEnabled() || !IsFinite(motion)) return;
    ForgetMotionIfTeleported();
    RideFloor();

    Node& node = GetNode();
    Mover mover(*this, *GetWorld().Get<Physics>()._space, _interpolation.Position(node));
    const Vector3 start = mover.Feet();
    const std::optional<Hit> before = _ground;
    const bool isWalking = before && glm::dot(motion, before->Normal) <= kNegligible;
    _ground = isWalking ? mover.Walk(motion, *before) : mover.Fly(motion);
    Vector3 made = mover.Feet() - start;

    // What a stair adds to the height is neither speed nor something for the eye to follow at once.
    float stair = 0;
    if (isWalking && _ground) {
        const auto riseOn = [&made](Vector3 normal) { return -glm::dot(Level(made), normal) / normal.y; };
        const auto [least, most] = std::minmax({riseOn(before->Normal), riseOn(_ground->Normal)});
        stair = made.y - std::clamp(made.y, least, most);
    }
    made.y -= stair;
    const float lag = std::clamp((_interpolation.Lag().y + stair) * kStairLagKept, -StepOffset, StepOffset);
    _interpolation.MoveTo(node, mover.Feet(), kUp * (std::abs(lag) > kNegligible ? lag : 0));

    _velocity = glm::length(made) > kNegligible && DeltaTime() > 0 ? made / DeltaTime() : Vector3(0);
    if (_ground) _floorPosition = _ground->Collider->GetNode().Position();
}

void CharacterBody::RideFloor() {
    if (!_ground || !_ground->Collider || _interpolation.WasTeleported(GetNode())) return;
    const Vector3 position = _ground->Collider->GetNode().Position();
    const Vector3 offset = position - std::exchange(_floorPosition, position);
    // A floor that jumps further than the body is tall was teleported, and takes nobody along.
    if (offset == Vector3(0) || glm::length(offset) > Height) return;
    _ground->Point += offset;
    _interpolation.Shift(GetNode(), offset);
}

void CharacterBody::ForgetMotionIfTeleported() {
    if (!_interpolation.WasTeleported(GetNode())) return;
    _ground.reset();
    _velocity = Vector3(0);
}

}  // namespace tarnwick::physics
