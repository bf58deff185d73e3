/*
 * Finds parameters, layers and states by name, and checks a controller's stored indices and clips.
 * The lookups compare names one by one and return the index of the first match, so a later
 * duplicate is never found. Validate covers the indices that states, transitions and conditions
 * hold; Serialize runs it after reading, so bad data throws at loading and not during play.
 */
#include "engine/render/AnimatorController.h"

#include "engine/base/Error.h"

namespace tarnwick::render {

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < Parameters.size(); ++i) {
        if (Parameters[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < Layers.size(); ++i) {
        if (Layers[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(const Layer& layer, std::string_view name) {
    for (size_t i = 0; i < layer.States.size(); ++i) {
        if (layer.States[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

void AnimatorController::Validate() const {
    const auto require = [](bool holds, std::string_view what) {
        if (!holds) throw Error("An animator's {} is invalid", what);
    };
    const auto inRange = [](int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; };
    require(!Layers.empty(), "list of layers");
    for (const Parameter& parameter : Parameters) require(IsDefined(parameter.Type), "parameter");
    for (const AnimationClip& clip : Clips) {
        require(clip.Length > 0 && std::isfinite(clip.Length), "clip length");
        for (const AnimationClip::Track& track : clip.Tracks) {
            require(!track.Moves.empty() || !track.Turns.empty(), "track");
            // Equal times pass, so two keys may share a moment; times of 1, 3, 2 throw at the last
            // pair. Either list may be empty, but not both.
            for (const auto* keys : {&track.Moves, &track.Turns}) {
                for (size_t i = 1; i < keys->size(); ++i) require((*keys)[i - 1].Time <= (*keys)[i].Time, "key order");
            }
        }
    }
    for (const Layer& layer : Layers) {
        // A layer without states fails here too, since index 0 is not below a size of 0.
        require(inRange(layer.DefaultState, layer.States.size()), "default state");
        for (const State& state : layer.States) {
            require(state.Clip == kNoClip || inRange(state.Clip, Clips.size()), "state's clip");
        }
        for (const Transition& transition : layer.Transitions) {
            // kAnyState is -1, which inRange refuses, so it is let through first. The target has
            // no such exception.
            require(transition.From == kAnyState || inRange(transition.From, layer.States.size()), "transition");
            require(inRange(transition.To, layer.States.size()), "transition");
            for (const Condition& condition : transition.Conditions) {
                require(inRange(condition.Parameter, Parameters.size()) && IsDefined(condition.Test), "condition");
            }
        }
    }
}

}  // namespace tarnwick::render
