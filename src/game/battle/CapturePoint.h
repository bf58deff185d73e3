#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider.h"
#include "engine/room/NetworkView.h"
#include "engine/scene/Component.h"

namespace tarnwick {

namespace render {
class MeshRenderer;
}
class BattlePlayerModel;
class PointUIController;

TARNWICK_ENUM(PointState, Neutral, Captured);

/// A point's progress as the master streams it, and the rule of one frame of capturing.
struct PointProgress {
    static constexpr float MaxHealth = 1;
    /// Base progress per second.
    static constexpr float Damage = 0.2f;
    /// Progress per second per player of advantage.
    static constexpr float DamagePerPlayer = 0.02f;

    /// The capture progress of TeamId, 0 to MaxHealth.
    float Health = 0;
    PointState State = PointState::Neutral;
    /// The team that holds the point, or that last gained on it; 0 before anybody touched it.
    int TeamId = 0;
    int CaptureCount = 0;

    /// What a frame did: whether the point was captured in it, and whether that capture was a recapture.
    struct Outcome {
        bool Captured = false;
        bool ReCapture = false;
    };
    /// One frame of `seconds`. `validTeams` holds the team of each living player on the point, in the order of the
    /// scan; `teamIds` are the battle's teams.
    Outcome Step(const std::vector<int>& validTeams, const std::vector<int>& teamIds, float seconds);
};

/// A capture point of the map. The team with more living players on it gains it; while a team holds it, the master
/// adds PointsIncrement to that team's points every second. The master's state is streamed to everyone, and every
/// client runs the same steps between two updates, for display.
class PointController : public Component, public net::Streamed, public physics::ContactListener {
public:
    static constexpr float kScanRadius = 2;
    static constexpr double kScanInterval = 0.5;
    static constexpr double kIncomeInterval = 1;
    /// Metres above the point at which its marker hangs.
    static constexpr float kMarkerRise = 1.5f;

    // Authored: the looks of a neutral point, one held by the other team and one held by the local player's team.
    Color GrayTexture{0.75f, 0.75f, 0.75f, 1}, RedTexture{0.9f, 0.2f, 0.2f, 1}, BlueTexture{0.2f, 0.45f, 1, 1};
    /// What shows the look.
    std::vector<Handle<render::MeshRenderer>> Renderers;
    audio::ClipRef CaptureClip, LostClip;
    int PointsIncrement = 8;

    PointProgress Progress;
    /// The actor numbers of the avatars that the last scan found on the point, in the order found.
    std::vector<int> ScannedPlayers;
    Handle<PointUIController> UIController;

    PointState State() const { return Progress.State; }
    float Health() const { return Progress.Health; }
    int TeamId() const { return Progress.TeamId; }
    int CaptureCount() const { return Progress.CaptureCount; }
    float HealthRatio() const { return std::min(1.f, Progress.Health); }

    /// Back to neutral with no progress and no captures; the team is kept.
    void ResetPoint();
    /// On the point, while the point is held by another team than the player's.
    bool IsPlayerCapturing(const BattlePlayerModel& record) const;
    bool IsPlayerNear(const BattlePlayerModel& record) const;
    /// The look for the local player: gray without a local record, or for a neutral point unless
    /// `neutralAsCapturing`; blue when the point's team is the local player's, red otherwise.
    Color ColorGet(bool neutralAsCapturing) const;
    /// The scanned players that are alive and have health left.
    std::vector<std::shared_ptr<BattlePlayerModel>> ValidPlayers() const;
    /// Finds the avatars on the point.
    void Scan();

    void Serialize(net::Stream& stream) override;

protected:
    void Describe(FieldTable& fields) override;
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(physics::Collider&) override { Scan(); }
    void OnTriggerExit(physics::Collider&) override { Scan(); }

private:
    Routine scanLoop();
    Routine incomeLoop();
    void ApplyLook();

    std::optional<Color> _applied;
    PointState _shownState = PointState::Neutral;
};

}  // namespace tarnwick
