#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace tarnwick::render {

/// Plays a controller on the bones below its node: `<Animator Controller="figure" Start="weapon type=2"/>`.
///
/// Lifetime: each time its node becomes active it starts from its defaults (the controller's, then `Start`), with
/// every layer in its default state. It moves the bones once a frame, after updates, routines and tweens and before
/// late updates, so code that turns a bone in a late update has the last word. A bone is the first node of its name
/// at or below this node, inactive ones included; one whose name ends in `_NO_ANIM` is never touched, so the code
/// may turn it freely. A bone's rest placement is the one it has when the animator first finds it.
///
/// Unknown parameter names are reported once each as warnings, and change nothing.
class Animator : public Component {
public:
    /// The ending of a bone that is left to the code.
    static constexpr std::string_view kCodeBoneEnding = "_NO_ANIM";

    const assets::Ref<AnimatorController>& GetController() const { return _controller; }
    /// Starts over from the defaults.
    void SetController(assets::Ref<AnimatorController> controller);

    /// A factor on every state's speed; 0 holds the pose.
    float Speed = 1;

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// 0 for an unknown name.
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Starts a state of a layer from its beginning, at once and without a blend. Throws for an unknown name.
    void Play(std::string_view state, std::string_view layer);
    /// The name of the state that a layer is in, or is blending into.
    std::string_view CurrentState(std::string_view layer) const;
    bool IsInTransition(std::string_view layer) const;
    /// How much of the current state's clip has played: 0 at its start, 1 at its end, above 1 after a loop.
    float NormalizedTime(std::string_view layer) const;

    /// Parameters, states and bones back to their defaults and rest placement.
    void Reset();
    /// Takes transitions, moves time on by that many seconds and poses the bones. The world calls it every frame.
    void Advance(float seconds);

protected:
    void Describe(FieldTable& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        int Current = 0;
        float Time = 0;
        /// The state that fades out, or -1.
        int Previous = -1;
        float PreviousTime = 0;
        float BlendElapsed = 0;
        float BlendLength = 0;
        /// A transition cut into a blend: the pose of that moment fades out, so that nothing jumps.
        bool FadesFromHeld = false;

        bool IsBlending() const { return Previous >= 0 || FadesFromHeld; }
    };
    struct Bone {
        std::string Name;
        Handle<Node> Target;
        Vector3 RestPosition{0};
        Quaternion RestRotation = kNoRotation;
        bool HasRest = false;
    };
    struct Pose {
        std::vector<Vector3> Positions;
        std::vector<Quaternion> Rotations;
    };

    int ParameterIndex(std::string_view name) const;
    void SetValue(std::string_view name, float value);
    int LayerIndex(std::string_view name) const;
    void Prepare();
    void ResetValues();
    void ResolveBones();
    void TakeTransition(size_t layer);
    float StateLength(int layerIndex, int state) const;

    assets::Ref<AnimatorController> _controller;
    /// "name=value" pairs over the controller's defaults.
    std::vector<std::string> _start;
    std::vector<float> _values;
    std::vector<LayerState> _layers;
    std::vector<Bone> _bones;
    /// For each clip, for each track: the index of its bone, or -1 for one left to the code.
    std::vector<std::vector<int>> _trackBones;
    /// For each layer, for each bone: whether the layer moves it.
    std::vector<std::vector<bool>> _masks;
    /// For each layer: what it made last, and what it fades out of when a transition cut into a blend.
    std::vector<Pose> _madePoses, _heldPoses;
    mutable std::vector<std::string> _warned;
    /// The world's hierarchy when bones were last looked for.
    std::optional<std::uint64_t> _searchedVersion;
    bool _isPrepared = false;
};

/// Advances every running animator once a frame.
class Animation : public System {
public:
    explicit Animation(World& world) : _world(world) {}

    void Add(Animator& animator) { _animators.push_back(&animator); }
    void Remove(Animator& animator) { std::erase(_animators, &animator); }
    void OnAnimate() override;

private:
    World& _world;
    std::vector<Animator*> _animators;
};

}  // namespace tarnwick::render
