/*
 * Answers sweep, ray and nearest-contact queries against a placed solid by measuring distances
 * with Bullet, one convex piece at a time. The setters fill the piece list and cache an enclosing
 * box. Each query rejects by that box first, then visits the pieces through the tree, or through
 * the plain list if there is no tree. Sweeps and rays share the stepping in Advance, while Nearest
 * measures each piece once. The probe of a query must have been set before, because its first
 * piece is read with a checked access that throws on an empty list.
 */
#include "engine/physics/Shape.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/physics/StaticCollider.h"

// The library runs in double precision: in single precision its normals on a 100 m floor are off by degrees.

namespace tarnwick::physics {
namespace {

// Floor for a box's edges, so a flat box keeps some volume: a size of (10, 0, 10) gets a height of
// 0.0001.
constexpr float kSmallestSize = 1e-4f;
/// A ray is a point that stops this far short of a surface, where the normal is still well defined.
constexpr float kRayGap = 1e-4f;
// Slack for the stop test in Advance, and the change in dimensions below which a solid is kept.
constexpr double kTolerance = 1e-5;
/// A motion whose share towards a surface is smaller than this runs along it.
constexpr double kParallel = 1e-4;
// Bounds the measurements per piece. The last one is reported as a contact where the probe has got
// to, so a slow approach counts as a hit and not as a miss.
constexpr int kMostAdvances = 32;

btVector3 Convert(Vector3 vector) {
    return {vector.x, vector.y, vector.z};
}

Vector3 Convert(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}

btTransform Placement(Vector3 position, Quaternion rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w).normalized(), Convert(position));
}

// A convex solid and its placement in the world. Tree leaves hold the address of a piece, so it
// must not move in memory once it is in the tree.
struct Piece {
    std::unique_ptr<btConvexShape> Solid;
    btTransform Place;

    btDbvtVolume Volume() const {
        btVector3 min, max;
        Solid->getAabb(Place, min, max);
        return btDbvtVolume::FromMM(min, max);
    }
};

// Without margins, edges are sharp and flush faces form one plane.

std::unique_ptr<btConvexShape> MakeBox(Vector3 size) {
    // Bullet takes half extents, so a size of 2 becomes 1.
    auto box = std::make_unique<btBoxShape>(Convert(glm::max(size, kSmallestSize) / 2.0f));
    box->setMargin(0);
    return box;
}

std::unique_ptr<btConvexShape> MakeHull(const std::vector<Vector3>& corners) {
    auto hull = std::make_unique<btConvexHullShape>();
    hull->setMargin(0);
    // Passing false puts off the local box, which is then computed once, after the last corner.
    for (const Vector3& corner : corners) hull->addPoint(Convert(corner), false);
    hull->recalcLocalAabb();
    return hull;
}

// Bullet's capsule height runs only between the centres of the caps: radius 0.5 and height 2 give
// 1. At height 1 nothing is left between them, and a sphere does.
std::unique_ptr<btConvexShape> MakeCapsule(float radius, float height) {
    if (height <= 2 * radius) return std::make_unique<btSphereShape>(radius);
    return std::make_unique<btCapsuleShape>(radius, height - 2 * radius);
}

// Finds the closest points of the two solids. The normal lies on the piece and points towards the
// probe, and the penetration solver supplies a negative distance when they overlap.
btPointCollector Measure(const btConvexShape& probe, const btTransform& place, const Piece& piece) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector detector(&probe, piece.Solid.get(), &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = place;
    input.m_transformB = piece.Place;
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    return result;
}

Contact ToContact(const btPointCollector& result, double travel) {
    return {Convert(result.m_pointInWorld), Convert(result.m_normalOnBInWorld), static_cast<float>(result.m_distance),
            static_cast<float>(travel)};
}

/// Conservative advancement: the probe can always go as far as the plane through the piece's nearest point.
std::optional<Contact> Advance(const btConvexShape& probe, btTransform place, const btVector3& direction,
                               double distance, double gap, const Piece& piece) {
    const btVector3 start = place.getOrigin();
    double travel = 0;
    for (int advance = 1;; ++advance) {
        const btPointCollector result = Measure(probe, place, piece);
        // The share of the motion that goes straight at the surface: 1 head on, 0 along it,
        // negative when moving away.
        const double approach = -direction.dot(result.m_normalOnBInWorld);
        // Tested before the gap, so a piece that already touches the probe does not hold it when
        // it slides along or leaves.
        if (!result.m_hasResult || approach < kParallel) return std::nullopt;
        if (result.m_distance <= gap + kTolerance || advance == kMostAdvances) return ToContact(result, travel);
        // With 2 to the surface, a gap of 0.1 and an approach of 0.5, the probe can go (2 - 0.1) /
        // 0.5 = 3.8 before it is within the gap of that plane.
        travel += (result.m_distance - gap) / approach;
        if (travel > distance) return std::nullopt;
        place.setOrigin(start + direction * travel);
    }
}

template <class Visit>
struct LeafVisitor : btDbvt::ICollide {
    // The visitor is copied, so a lambda must capture its result by reference for the caller to
    // see it.
    explicit LeafVisitor(Visit visit) : OnLeaf(visit) {}
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* leaf) override { OnLeaf(*static_cast<const Piece*>(leaf->data)); }
    Visit OnLeaf;
};

}  // namespace

// The leaves of the tree point into the list, so the list has to be complete before the tree is
// filled. An empty tree means that the list is walked directly.
struct Shape::Pieces {
    std::vector<Piece> List;
    /// Over the list, when that holds blocks.
    btDbvt Tree;
    /// Of the single piece, which is kept while only its placement changes.
    Vector3 Dimensions{-1};

    // When this returns true the list has one piece, whose solid the caller must set. Dimensions
    // stay untouched on false, so slow growth is measured against the solid that was built and
    // cannot creep past the tolerance unnoticed.
    bool NeedsNewSolid(Vector3 dimensions) {
        if (glm::distance(dimensions, Dimensions) < kTolerance) return false;
        Dimensions = dimensions;
        List.resize(1);
        return true;
    }

    // Leaves are chosen by their boxes and in no useful order, so the visitor must measure each
    // and keep the best itself.
    void ForEachNear(const Bounds& bounds, auto visit) const {
        if (Tree.empty()) {
            for (const Piece& piece : List) visit(piece);
            return;
        }
        LeafVisitor visitor(visit);
        Tree.collideTV(Tree.m_root, btDbvtVolume::FromMM(Convert(bounds.Min), Convert(bounds.Max)), visitor);
    }

    void ForEachAlong(const btVector3& from, const btVector3& to, auto visit) const {
        if (Tree.empty()) {
            for (const Piece& piece : List) visit(piece);
            return;
        }
        LeafVisitor visitor(visit);
        btDbvt::rayTest(Tree.m_root, from, to, visitor);
    }
};

Shape::Shape() : _pieces(std::make_unique<Pieces>()) {}

Shape::~Shape() = default;

void Shape::SetBox(Vector3 size, Vector3 center, Quaternion rotation) {
    if (_pieces->NeedsNewSolid(size)) _pieces->List[0].Solid = MakeBox(size);
    _pieces->List[0].Place = Placement(center, rotation);
    UpdateBounds();
}

void Shape::SetCapsule(float radius, float height, Vector3 center, Quaternion rotation) {
    if (_pieces->NeedsNewSolid({radius, height, 0})) _pieces->List[0].Solid = MakeCapsule(radius, height);
    _pieces->List[0].Place = Placement(center, rotation);
    UpdateBounds();
}

void Shape::SetBlocks(const CollisionGeometry& geometry, Vector3 position, Quaternion rotation) {
    _pieces = std::make_unique<Pieces>();
    const btTransform origin = Placement(position, rotation);
    for (const auto& box : geometry.Boxes) {
        // Boxes are placed relative to the geometry's origin. Hull corners are already in its
        // space and need the origin alone.
        _pieces->List.push_back({MakeBox(box.Size), origin * Placement(box.Center, Euler(box.Angles))});
    }
    for (const auto& corners : geometry.Hulls) _pieces->List.push_back({MakeHull(corners), origin});
    // A separate loop, because adding to the list could still move pieces whose addresses the tree
    // holds.
    for (Piece& piece : _pieces->List) {
        btDbvtVolume volume = piece.Volume();
        // A ray may end just short of a surface and still count as a hit. Without this margin the
        // tree would pass over the piece.
        volume.Expand(Convert(Vector3(2 * kRayGap)));
        _pieces->Tree.insert(volume, &piece);
    }
    _pieces->Tree.optimizeTopDown();
    UpdateBounds();
}

Vector3 Shape::Center() const {
    return Convert(_pieces->List.at(0).Place.getOrigin());
}

void Shape::SetCenter(Vector3 center) {
    _pieces->List.at(0).Place.setOrigin(Convert(center));
    UpdateBounds();
}

void Shape::UpdateBounds() {
    if (_pieces->List.empty()) return;
    const btDbvtVolume volume = _pieces->Tree.empty() ? _pieces->List[0].Volume() : _pieces->Tree.m_root->volume;
    _bounds = {Convert(volume.Mins()), Convert(volume.Maxs())};
}

std::optional<Contact> Shape::Sweep(const Shape& probe, Vector3 direction, float distance, float gap) const {
    const Bounds way = probe._bounds.Swept(direction * distance).Grown(gap);
    if (!way.Overlaps(_bounds)) return std::nullopt;

    const Piece& moving = probe._pieces->List.at(0);
    std::optional<Contact> first;
    _pieces->ForEachNear(way, [&](const Piece& piece) {
        // Later pieces are searched only as far as the first hit so far, for instance 3 of 10, so
        // whatever they return can replace it without a comparison.
        const float reach = first ? first->Travel : distance;
        if (auto contact = Advance(*moving.Solid, moving.Place, Convert(direction), reach, gap, piece)) first = contact;
    });
    return first;
}

std::optional<Contact> Shape::Raycast(Vector3 origin, Vector3 direction, float distance) const {
    const btVector3 from = Convert(origin), to = from + Convert(direction) * distance;
    const Bounds bounds = _bounds.Grown(2 * kRayGap);
    btScalar fraction = 1;
    // The ray goes on if it crosses the grown box or starts inside it.
    btVector3 normal;
    if (!btRayAabb(from, to, Convert(bounds.Min), Convert(bounds.Max), fraction, normal) &&
        !bounds.Overlaps({origin, origin})) {
        return std::nullopt;
    }

    const btSphereShape point(0);
    const btTransform place = Placement(origin, kNoRotation);
    std::optional<Contact> first;
    _pieces->ForEachAlong(from, to, [&](const Piece& piece) {
        const auto contact =
            Advance(point, place, Convert(direction), first ? first->Travel : distance, kRayGap, piece);
        // No travel means that the ray began in the piece or within the gap of it. From 5 above a
        // floor the travel is 4.9999, while the point lies on the floor.
        if (contact && contact->Travel > 0) first = contact;
    });
    return first;
}

std::optional<Contact> Shape::Nearest(const Shape& probe, float gap) const {
    const Bounds around = probe._bounds.Grown(gap);
    if (!around.Overlaps(_bounds)) return std::nullopt;

    const Piece& other = probe._pieces->List.at(0);
    std::optional<Contact> nearest;
    _pieces->ForEachNear(around, [&](const Piece& piece) {
        const btPointCollector result = Measure(*other.Solid, other.Place, piece);
        // The limit starts at the gap and shrinks with each find. Overlaps are negative, so -0.02
        // beats 0.004 and the deepest piece wins.
        if (result.m_hasResult && result.m_distance < (nearest ? nearest->Separation : gap)) {
            nearest = ToContact(result, 0);
        }
    });
    return nearest;
}

}  // namespace tarnwick::physics
