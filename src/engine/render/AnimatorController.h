#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Archive.h"
#include "engine/base/Enum.h"
#include "engine/base/Math.h"

namespace tarnwick::render {

/// A parameter holds a number; a bool or a trigger holds 0 or 1. A trigger stays set until a transition that tests
/// it is taken.
TARNWICK_ENUM(ParameterKind, Float, Int, Bool, Trigger);
/// IsSet and IsNotSet test a bool or trigger; the others compare with the threshold, an integer as a whole number.
TARNWICK_ENUM(ConditionTest, IsSet, IsNotSet, Above, Below, Equals, NotEquals);

/// Keyframed motion of bones. Every value is relative to the bone's rest placement, the one it was authored with:
/// a move is added to its position, a turn (Euler angles) follows its rotation.
struct AnimationClip {
    struct Key {
        /// Seconds from the clip's start.
        float Time = 0;
        Vector3 Value{0};
    };
    struct Track {
        std::string Bone;
        /// In metres, sorted by time.
        std::vector<Key> Moves;
        /// In degrees, sorted by time.
        std::vector<Key> Turns;
        /// Eases in and out of every key; otherwise the motion between keys is even.
        bool IsSmooth = true;

        void Serialize(assets::Archive& archive) { archive(Bone, Moves, Turns, IsSmooth); }
    };

    std::string Name;
    /// In seconds, above 0.
    float Length = 1;
    bool Loops = false;
    std::vector<Track> Tracks;

    void Serialize(assets::Archive& archive) { archive(Name, Length, Loops, Tracks); }
};

/// How a figure moves: its parameters, clips and layers of states. The Animator component plays one.
///
/// Layers are applied in order, each over the pose of the ones before, on the bones of its mask. A state without a
/// clip leaves the pose below it as it is.
struct AnimatorController : assets::Asset {
    static constexpr std::string_view Kind = "animator";
    /// A transition from any state but its own target.
    static constexpr int kAnyState = -1;
    static constexpr int kNoClip = -1;

    struct Parameter {
        std::string Name;
        ParameterKind Type = ParameterKind::Float;
        float Default = 0;

        void Serialize(assets::Archive& archive) { archive(Name, Type, Default); }
    };
    struct Condition {
        /// An index into Parameters.
        int Parameter = 0;
        ConditionTest Test = ConditionTest::IsSet;
        float Threshold = 0;
    };
    struct Transition {
        /// An index into the layer's States, or kAnyState.
        int From = kAnyState;
        int To = 0;
        /// The seconds over which the old state fades into the new one.
        float Blend = 0;
        /// Taken only once the state has played this share of its clip (1 is its end).
        std::optional<float> ExitTime;
        /// A transition from any state may start its own target again.
        bool CanRestart = false;
        /// All must hold.
        std::vector<Condition> Conditions;

        void Serialize(assets::Archive& archive) { archive(From, To, Blend, ExitTime, CanRestart, Conditions); }
    };
    struct State {
        std::string Name;
        /// An index into Clips, or kNoClip.
        int Clip = kNoClip;
        float Speed = 1;

        void Serialize(assets::Archive& archive) { archive(Name, Clip, Speed); }
    };
    struct Layer {
        std::string Name;
        /// From 0, which leaves the pose below, to 1, which replaces it.
        float Weight = 1;
        /// The bones that it moves, each with everything below it. Empty for all.
        std::vector<std::string> Mask;
        int DefaultState = 0;
        std::vector<State> States;
        /// Tried in this order; the first that holds is taken.
        std::vector<Transition> Transitions;

        void Serialize(assets::Archive& archive) { archive(Name, Weight, Mask, DefaultState, States, Transitions); }
    };

    std::vector<Parameter> Parameters;
    std::vector<AnimationClip> Clips;
    std::vector<Layer> Layers;

    /// -1 when there is none of that name.
    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;
    static int FindState(const Layer& layer, std::string_view name);

    /// Throws for an index out of range, an unsorted or empty clip, or a controller without layers.
    void Validate() const;
    void Serialize(assets::Archive& archive) {
        archive(Parameters, Clips, Layers);
        if (archive.IsReading()) Validate();
    }
};

}  // namespace tarnwick::render
