/*
 * Plays the layered states of a controller on the nodes below the animator. Each step starts from
 * the bones' rest pose, lets every layer take at most one transition, samples and blends its
 * clips, and mixes the result into the pose in layer order before writing it to the nodes. Prepare
 * builds the tables that link tracks, bones and masks, and must run before parameters or layers
 * are indexed. ResolveBones then finds the nodes, again when some are missing and the tree has
 * changed. Parameter values are shared by all layers.
 */
#include "engine/render/Animator.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/FieldTable.h"

namespace tarnwick::render {

TARNWICK_COMPONENT(Animator);

namespace {

using Controller = AnimatorController;

// The smooth curve starts and ends flat: 0.25 becomes 0.15625, and 0.5 stays 0.5.
float Ease(float factor, bool isSmooth) {
    return isSmooth ? factor * factor * (3 - 2 * factor) : factor;
}

/// Mixes the two sorted keys around a time: `mix(from, to, 0)` is the earlier.
template <class Mix>
auto SampleKeys(const std::vector<AnimationClip::Key>& keys, float time, bool isSmooth, Mix mix) {
    // The keys must not be empty, which the callers check. Times outside the keys hold the first
    // or last value.
    if (time <= keys.front().Time) return mix(keys.front().Value, keys.front().Value, 0.0f);
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimationClip::Key& from = keys[i - 1];
        const AnimationClip::Key& to = keys[i];
        // Stops at the first key later than the time. With keys at 1 and 3, a time of 1.5 gives
        // 0.25. Of two inner keys at one time the second counts from then on, which makes a jump.
        if (time >= to.Time) continue;
        const float span = to.Time - from.Time;
        return mix(from.Value, to.Value, Ease(span > 0 ? (time - from.Time) / span : 1, isSmooth));
    }
    return mix(keys.back().Value, keys.back().Value, 0.0f);
}

// Every parameter is stored as a float, so equality is tested on rounded values.
bool Holds(const Controller::Condition& condition, float value) {
    switch (condition.Test) {
        case ConditionTest::IsSet: return value != 0;
        case ConditionTest::IsNotSet: return value == 0;
        case ConditionTest::Above: return value > condition.Threshold;
        case ConditionTest::Below: return value < condition.Threshold;
        case ConditionTest::Equals: return Round(value) == Round(condition.Threshold);
        case ConditionTest::NotEquals: return Round(value) != Round(condition.Threshold);
    }
    return false;
}

}  // namespace

void Animator::SetController(assets::Ref<AnimatorController> controller) {
    _controller = std::move(controller);
    // The tables index into the old controller's clips and layers, so Reset has to build them
    // anew.
    _isPrepared = false;
    Reset();
}

// An unknown name is no error: it gives -1 and is logged once, not every frame.
int Animator::ParameterIndex(std::string_view name) const {
    const int index = _controller ? _controller->FindParameter(name) : -1;
    if (index < 0 && std::ranges::find(_warned, name) == _warned.end()) {
        _warned.emplace_back(name);
        Log::Warning("{}: the animator has no parameter \"{}\"", GetNode().Path(), name);
    }
    return index;
}

void Animator::SetValue(std::string_view name, float value) {
    // Gives the values their slots even if the animator has never been enabled.
    Prepare();
    if (const int index = ParameterIndex(name); index >= 0) _values[index] = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    SetValue(name, value);
}

void Animator::SetInteger(std::string_view name, int value) {
    SetValue(name, static_cast<float>(value));
}

void Animator::SetBool(std::string_view name, bool value) {
    SetValue(name, value ? 1.0f : 0.0f);
}

// The trigger stays set until a transition that tests it is taken, or until it is reset.
void Animator::SetTrigger(std::string_view name) {
    SetValue(name, 1);
}

void Animator::ResetTrigger(std::string_view name) {
    SetValue(name, 0);
}

float Animator::GetFloat(std::string_view name) const {
    const int index = ParameterIndex(name);
    // A const getter cannot prepare the tables, so before that it answers 0.
    return index >= 0 && static_cast<size_t>(index) < _values.size() ? _values[index] : 0;
}

int Animator::GetInteger(std::string_view name) const {
    return Round(GetFloat(name));
}

bool Animator::GetBool(std::string_view name) const {
    return GetFloat(name) != 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return _controller && _controller->FindParameter(name) >= 0;
}

// Throws where a parameter would only warn. It also throws without a controller, so callers may
// use the controller once this has returned.
int Animator::LayerIndex(std::string_view name) const {
    const int index = _controller ? _controller->FindLayer(name) : -1;
    if (index < 0) throw Error("{}: the animator has no layer \"{}\"", GetNode().Path(), name);
    return index;
}

void Animator::Play(std::string_view state, std::string_view layer) {
    Prepare();
    const int layerIndex = LayerIndex(layer);
    const int stateIndex = Controller::FindState(_controller->Layers[layerIndex], state);
    if (stateIndex < 0) throw Error("{}: the layer \"{}\" has no state \"{}\"", GetNode().Path(), layer, state);
    // Puts the rest of the layer's state back to its defaults, without a blend. The nodes follow
    // at the next Advance.
    _layers[layerIndex] = {.Current = stateIndex};
}

std::string_view Animator::CurrentState(std::string_view layer) const {
    const int index = LayerIndex(layer);
    // Before the layers are prepared, the default state is the answer. During a blend it is the
    // state being entered.
    const int state =
        static_cast<size_t>(index) < _layers.size() ? _layers[index].Current : _controller->Layers[index].DefaultState;
    return _controller->Layers[index].States[state].Name;
}

bool Animator::IsInTransition(std::string_view layer) const {
    const auto index = static_cast<size_t>(LayerIndex(layer));
    return index < _layers.size() && _layers[index].IsBlending();
}

float Animator::NormalizedTime(std::string_view layer) const {
    const auto index = static_cast<size_t>(LayerIndex(layer));
    if (index >= _layers.size()) return 0;
    // Time is not wrapped here, so a looping clip of 2 seconds gives 2.5 after 5 seconds.
    return _layers[index].Time / StateLength(static_cast<int>(index), _layers[index].Current);
}

// A state without a clip counts as one second long, which keeps its exit time meaningful and the
// divisions by the length valid.
float Animator::StateLength(int layerIndex, int state) const {
    const int clip = _controller->Layers[layerIndex].States[state].Clip;
    return clip == Controller::kNoClip ? 1 : _controller->Clips[clip].Length;
}

void Animator::Prepare() {
    if (_isPrepared || !_controller) return;
    _isPrepared = true;
    // Forgetting the searched version makes ResolveBones look even though the tree has not
    // changed. That search also fills the masks.
    _searchedVersion.reset();
    _bones.clear();
    _trackBones.clear();
    for (const AnimationClip& clip : _controller->Clips) {
        std::vector<int>& bones = _trackBones.emplace_back();
        for (const AnimationClip::Track& track : clip.Tracks) {
            if (track.Bone.ends_with(kCodeBoneEnding)) {
                // Keeps this list parallel to the clip's tracks. Advance skips the -1.
                bones.push_back(-1);
                continue;
            }
            auto found = std::ranges::find(_bones, track.Bone, &Bone::Name);
            // Clips that name the same bone share one entry. New ones go at the end, so indices
            // already handed out stay valid.
            if (found == _bones.end()) found = _bones.insert(found, {.Name = track.Bone});
            bones.push_back(static_cast<int>(found - _bones.begin()));
        }
    }
    _masks.assign(_controller->Layers.size(), std::vector<bool>(_bones.size(), false));
    ResetValues();
}

void Animator::ResetValues() {
    _values.clear();
    for (const Controller::Parameter& parameter : _controller->Parameters) _values.push_back(parameter.Default);
    // Each entry is "name=value", or a bare name that means true. Blanks around both parts are
    // trimmed, and a later entry for the same name wins. An unknown name or unreadable value
    // throws.
    for (const std::string& pair : _start) {
        const size_t equals = pair.find('=');
        const std::string_view name = Trim(std::string_view(pair).substr(0, equals));
        const std::string_view text =
            equals == std::string::npos ? std::string_view("true") : Trim(std::string_view(pair).substr(equals + 1));
        const auto number = text == "true" ? 1.0f : text == "false" ? 0.0f : ParseFloat(text);
        const int index = _controller->FindParameter(name);
        if (index < 0 || !number) throw Error("{}: \"{}\" sets no parameter of the animator", GetNode().Path(), pair);
        _values[index] = *number;
    }
    _layers.assign(_controller->Layers.size(), {});
    for (size_t i = 0; i < _layers.size(); ++i) _layers[i].Current = _controller->Layers[i].DefaultState;
    // An empty made pose tells TakeTransition that there is nothing to hold yet.
    _madePoses.assign(_layers.size(), {});
    _heldPoses.assign(_layers.size(), {});
}

void Animator::ResolveBones() {
    bool isMissing = false;
    for (const Bone& bone : _bones) isMissing = isMissing || !bone.Target;
    // A figure may lack some bones for good (arms alone in first person): look again only when the tree changed.
    const std::uint64_t version = GetWorld().HierarchyVersion();
    if (!isMissing || std::exchange(_searchedVersion, version) == version) return;

    GetNode().Walk(Include::Inactive, [this](Node& node) {
        for (Bone& bone : _bones) {
            if (bone.Target || node.Name != bone.Name) continue;
            bone.Target = node;
            // The rest pose is taken only the first time. A node found later for the same bone may
            // already be posed, and its placement would then be mistaken for rest.
            if (!std::exchange(bone.HasRest, true)) {
                bone.RestPosition = node.LocalPosition();
                bone.RestRotation = node.LocalRotation();
            }
        }
    });
    // A bone belongs to a layer when it or an ancestor below this node is named in the layer's mask.
    for (size_t layer = 0; layer < _masks.size(); ++layer) {
        const std::vector<std::string>& mask = _controller->Layers[layer].Mask;
        for (size_t i = 0; i < _bones.size(); ++i) {
            bool isIn = mask.empty();
            // An empty mask takes every bone. With "Spine" in the mask, a hand below the spine is
            // in as well. The walk up ends at this node, whose own name is tested too.
            for (const Node* node = _bones[i].Target.Get(); node && !isIn; node = node->Parent().Get()) {
                isIn = std::ranges::find(mask, node->Name) != mask.end();
                if (node == &GetNode()) break;
            }
            _masks[layer][i] = isIn;
        }
    }
}

void Animator::Reset() {
    if (!_controller) return;
    Prepare();
    ResetValues();
    // While inactive, only the parameters and states start over and the nodes are left alone.
    if (!IsActiveAndEnabled()) return;
    ResolveBones();
    for (Bone& bone : _bones) {
        if (!bone.Target) continue;
        bone.Target->SetLocalPosition(bone.RestPosition);
        bone.Target->SetLocalRotation(bone.RestRotation);
    }
    // Shows the starting pose at once instead of at the next frame. Transitions can already be
    // taken here.
    Advance(0);
}

void Animator::TakeTransition(size_t layerIndex) {
    const Controller::Layer& layer = _controller->Layers[layerIndex];
    LayerState& state = _layers[layerIndex];
    // The first transition that fits wins, so their order is their priority.
    for (const Controller::Transition& transition : layer.Transitions) {
        const bool isFromHere = transition.From == state.Current;
        // A transition from any state would otherwise enter its own target again at every step
        // while its conditions hold.
        const bool isFromAny =
            transition.From == Controller::kAnyState && (transition.To != state.Current || transition.CanRestart);
        if (!isFromHere && !isFromAny) continue;
        // Exit times count in lengths of the clip: 0.75 of a 2 second clip is reached at 1.5
        // seconds.
        if (transition.ExitTime &&
            state.Time / StateLength(static_cast<int>(layerIndex), state.Current) < *transition.ExitTime) {
            continue;
        }
        // True for an empty list, so a transition with only an exit time is taken as soon as that
        // has passed.
        const bool holds = std::ranges::all_of(transition.Conditions, [this](const Controller::Condition& condition) {
            return Holds(condition, _values[condition.Parameter]);
        });
        if (!holds) continue;

        // Triggers are used up only by a transition that is taken. The values are shared, so later
        // layers no longer see them in this step.
        for (const Controller::Condition& condition : transition.Conditions) {
            if (_controller->Parameters[condition.Parameter].Type == ParameterKind::Trigger) {
                _values[condition.Parameter] = 0;
            }
        }
        // A blend that is interrupted by another fades from a copy of the last pose made. Starting
        // from the current state's clip alone would make the bones jump.
        const bool isCut = transition.Blend > 0 && state.IsBlending() && !_madePoses[layerIndex].Positions.empty();
        if (isCut) _heldPoses[layerIndex] = _madePoses[layerIndex];
        // The right side is built from the old state before it is assigned, so Previous receives
        // the state being left. With a blend of 0 nothing fades.
        state = {.Current = transition.To,
                 .Previous = transition.Blend > 0 && !isCut ? state.Current : -1,
                 .PreviousTime = state.Time,
                 .BlendLength = transition.Blend,
                 .FadesFromHeld = isCut};
        return;
    }
}

void Animator::Advance(float seconds) {
    Prepare();
    if (!_controller) return;
    ResolveBones();

    Pose pose;
    for (const Bone& bone : _bones) {
        pose.Positions.push_back(bone.RestPosition);
        pose.Rotations.push_back(bone.RestRotation);
    }
    for (size_t i = 0; i < _layers.size(); ++i) {
        const Controller::Layer& layer = _controller->Layers[i];
        // Taken before time moves on, so a state that is entered now already plays this step.
        TakeTransition(i);
        LayerState& state = _layers[i];
        const float step = seconds * Speed;
        state.Time += step * layer.States[state.Current].Speed;
        if (state.Previous >= 0) state.PreviousTime += step * layer.States[state.Previous].Speed;
        if (state.IsBlending()) {
            // Blends run on unscaled time: at a Speed of 2, a step of 0.1 moves the clips by 0.2
            // but the blend by 0.1.
            state.BlendElapsed += seconds;
            // Ending the blend before sampling lets this step show the new state alone, and keeps
            // a blend length of 0 from being divided by below.
            if (state.BlendElapsed >= state.BlendLength) state.Previous = -1, state.FadesFromHeld = false;
        }

        const auto clipOf = [&](int stateIndex) { return layer.States[stateIndex].Clip; };
        const auto sample = [&](int stateIndex, float time) {
            // Starts from what the layers before it made, so bones without a track, and states
            // without a clip, let those layers show through.
            Pose result = pose;
            const int clipIndex = clipOf(stateIndex);
            if (clipIndex == Controller::kNoClip) return result;
            const AnimationClip& clip = _controller->Clips[clipIndex];
            const float at = clip.Loops ? Repeat(time, clip.Length) : std::min(time, clip.Length);
            for (size_t t = 0; t < clip.Tracks.size(); ++t) {
                const int bone = _trackBones[clipIndex][t];
                if (bone < 0 || !_masks[i][bone]) continue;
                const AnimationClip::Track& track = clip.Tracks[t];
                const Bone& target = _bones[bone];
                if (!track.Moves.empty()) {
                    // Keys are offsets from the rest pose, not absolute placements.
                    result.Positions[bone] =
                        target.RestPosition + SampleKeys(track.Moves, at, track.IsSmooth,
                                                         [](Vector3 a, Vector3 b, float f) { return Lerp(a, b, f); });
                }
                if (!track.Turns.empty()) {
                    // The turn is applied in the bone's rest frame. Slerp goes the short way
                    // round, so a turn of more than half a circle needs keys in between.
                    result.Rotations[bone] =
                        target.RestRotation *
                        SampleKeys(track.Turns, at, track.IsSmooth,
                                   [](Vector3 a, Vector3 b, float f) { return glm::slerp(Euler(a), Euler(b), f); });
                }
            }
            return result;
        };

        Pose layerPose = sample(state.Current, state.Time);
        if (state.IsBlending()) {
            const Pose fading = state.FadesFromHeld ? _heldPoses[i] : sample(state.Previous, state.PreviousTime);
            const float share = Ease(Clamp01(state.BlendElapsed / state.BlendLength), true);
            for (size_t b = 0; b < _bones.size(); ++b) {
                layerPose.Positions[b] = Lerp(fading.Positions[b], layerPose.Positions[b], share);
                layerPose.Rotations[b] = glm::slerp(fading.Rotations[b], layerPose.Rotations[b], share);
            }
        }
        // Kept before mask and weight are applied, because a later blend within this layer has to
        // start from the layer's own pose.
        _madePoses[i] = layerPose;
        for (size_t b = 0; b < _bones.size(); ++b) {
            if (!_masks[i][b]) continue;
            // A weight of 1 replaces what earlier layers made and 0.5 goes halfway, so the order
            // of the layers matters.
            pose.Positions[b] = Lerp(pose.Positions[b], layerPose.Positions[b], layer.Weight);
            pose.Rotations[b] = glm::slerp(pose.Rotations[b], layerPose.Rotations[b], layer.Weight);
        }
    }

    for (size_t b = 0; b < _bones.size(); ++b) {
        Node* node = _bones[b].Target.Get();
        if (!node) continue;
        node->SetLocalPosition(pose.Positions[b]);
        // Repeated products and blends let a quaternion drift from unit length.
        node->SetLocalRotation(glm::normalize(pose.Rotations[b]));
    }
}

void Animator::Describe(FieldTable& fields) {
    assets::Ref<AnimatorController> controller = _controller;
    fields("Controller", controller);
    fields("Speed", Speed);
    fields("Start", _start);
    // Assigned directly and prepared here, so the tables match the fields and a bad Start entry
    // throws now. Parameters and states start over as well.
    _controller = std::move(controller);
    _isPrepared = false;
    Prepare();
}

void Animator::OnEnable() {
    GetWorld().Get<Animation>().Add(*this);
    // Enabling starts the animator over, so parameters set while it was disabled return to their
    // defaults and Start values.
    Reset();
}

void Animator::OnDisable() {
    if (Animation* animation = GetWorld().Find<Animation>()) animation->Remove(*this);
}

void Animation::OnAnimate() {
    const float seconds = _world.GetClock().DeltaTime();
    // Goes by index and reads the size each round, so an animator added meanwhile leaves no
    // invalid iterator.
    for (size_t i = 0; i < _animators.size(); ++i) {
        Animator* animator = _animators[i];
        RunGuarded([&] { animator->Advance(seconds); });
    }
}

}  // namespace tarnwick::render
