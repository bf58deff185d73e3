/*
 * Turns the text of an animator into a controller, checking names and ranges on the way.
 * ParseScript splits the text into statements with nested blocks, and a Reader walks them twice:
 * first parameters and clips, then layers. Names become indices into the controller's lists as
 * they are read, so whatever a line refers to must already be stored. The code after a Fail counts
 * on it not returning, as it goes on to use the value just checked.
 */
#include "compiler/models/AnimatorSource.h"

#include <fmt/format.h>

#include "compiler/Script.h"
#include "engine/base/Text.h"

namespace tarnwick::compiler::models {
namespace {

using Controller = render::AnimatorController;

// Reads one script: Read moves the controller out at the end, so a second script needs a new
// Reader.
class Reader {
public:
    Reader(const Skeleton& skeleton, const std::string& path) : _skeleton(skeleton), _path(path) {}

    Controller Read(const std::vector<Statement>& statements) {
        // Clips and parameters first, so that layers may name them wherever they stand.
        for (const Statement& statement : statements) {
            Arguments line(statement, {});
            if (line.Command() == "parameter") {
                ReadParameter(line);
            } else if (line.Command() == "clip") {
                ReadClip(line, statement.Block);
            } else if (line.Command() != "layer") {
                // Unknown commands are refused here, so the second pass can simply pick out the
                // layers.
                line.Fail(fmt::format("\"{}\" is not parameter, clip or layer", line.Command()));
            }
        }
        for (const Statement& statement : statements) {
            Arguments line(statement, {});
            if (line.Command() == "layer") ReadLayer(line, statement.Block);
        }
        // No statement is to blame for a missing layer, so the error names the first line.
        if (_controller.Layers.empty()) throw Error("{}:1: an animator needs a layer", _path);
        // Comes last, when the lists that the indices point into are complete.
        _controller.Validate();
        return std::move(_controller);
    }

private:
    // Takes a name, a type and perhaps a starting value, as in "parameter speed float 1.5".
    void ReadParameter(Arguments& line) {
        Controller::Parameter parameter{.Name = line.Word()};
        const std::string type = line.Word();
        const auto types = EnumValues<render::ParameterKind>();
        // The types come from the enum's own names in lower case, so a new kind can be read at
        // once; the message below lists them by hand and must be kept in step.
        const auto found = std::ranges::find_if(types, [&](auto kind) { return ToLower(EnumName(kind)) == type; });
        if (found == types.end()) line.Fail("a parameter is float, int, bool or trigger");
        parameter.Type = *found;
        if (line.HasWord()) {
            const std::string value = line.Word();
            if (parameter.Type == render::ParameterKind::Trigger) line.Fail("a trigger starts unset");
            // Defaults of all kinds are kept as numbers, so true is 1 and false is 0.
            parameter.Default = value == "true" ? 1 : value == "false" ? 0 : line.ToNumber(value);
        }
        // Conditions look parameters up by name, so two of the same name could not be told apart.
        if (_controller.FindParameter(parameter.Name) >= 0) {
            line.Fail(fmt::format("there is a parameter \"{}\" already", parameter.Name));
        }
        // Comes after the last read of the line, so that what remains is a mistake, such as a
        // misspelt option.
        line.RequireAllUsed();
        _controller.Parameters.push_back(std::move(parameter));
    }

    // Each bone block holds one set of keys, which is copied to all the bones that it names.
    void ReadClip(Arguments& line, const std::vector<Statement>& block) {
        render::AnimationClip clip{
            .Name = line.Word(), .Length = line.Option("length", 0.0f), .Loops = line.Flag("loop")};
        // The length defaults to 0, so this also catches a clip that gives none.
        if (clip.Length <= 0) line.Fail("a clip needs length=SECONDS above 0");
        if (FindClip(clip.Name) >= 0) line.Fail(fmt::format("there is a clip \"{}\" already", clip.Name));
        line.RequireAllUsed();
        for (const Statement& statement : block) {
            Arguments bones(statement, {});
            if (bones.Command() != "bone") bones.Fail("a clip holds bone blocks");
            const bool isSmooth = !bones.Flag("linear");
            std::vector<std::string> names;
            while (bones.HasWord()) names.push_back(bones.Word());
            if (names.empty()) bones.Fail("\"bone\" needs the names of bones");
            bones.RequireAllUsed();

            render::AnimationClip::Track track{.IsSmooth = isSmooth};
            for (const Statement& keyLine : statement.Block) {
                Arguments key(keyLine, {});
                const bool isMove = key.Command() == "move";
                if (!isMove && key.Command() != "turn") key.Fail("a key is turn or move: TIME X Y Z");
                const float time = key.Number();
                const Vector3 value = key.Point();
                key.RequireAllUsed();
                auto& keys = isMove ? track.Moves : track.Turns;
                // Both ends count: a clip of 2 s takes keys at 0 and at 2.
                if (time < 0 || time > clip.Length) key.Fail(fmt::format("the clip lasts {} s", clip.Length));
                // Moves and turns are ordered apart, so a move at 0 may follow a turn at 0.5. Two
                // keys of one kind may share a time.
                if (!keys.empty() && time < keys.back().Time) key.Fail("keys go in the order of their times");
                keys.push_back({time, value});
            }
            if (track.Moves.empty() && track.Turns.empty()) bones.Fail("a bone block needs keys");
            for (const std::string& name : names) {
                // Refused even when the skeleton has such a bone.
                if (name.ends_with("_NO_ANIM")) bones.Fail(fmt::format("\"{}\" is left to the code", name));
                if (!_skeleton.Has(name)) bones.Fail(fmt::format("the figure has no bone \"{}\"", name));
                // One track serves as the pattern: only the bone's name changes between the
                // copies.
                track.Bone = name;
                clip.Tracks.push_back(track);
            }
        }
        // The place in the list is the number by which states refer to the clip, so the order must
        // stay as it is from here on.
        _controller.Clips.push_back(std::move(clip));
    }

    // Goes through the block twice, as the top level does, so that a "go" line may name a state
    // that stands below it.
    void ReadLayer(Arguments& line, const std::vector<Statement>& block) {
        Controller::Layer layer{.Name = line.Word(), .Weight = line.Option("weight", 1.0f)};
        const std::string mask = line.Option("mask", "");
        for (const std::string_view bone : Split(mask, ',')) {
            // Blank names are passed over, so mask=head,,jaw names two bones.
            if (Trim(bone).empty()) continue;
            if (!_skeleton.Has(Trim(bone))) line.Fail(fmt::format("the figure has no bone \"{}\"", Trim(bone)));
            layer.Mask.emplace_back(Trim(bone));
        }
        if (layer.Weight < 0 || layer.Weight > 1) line.Fail("a layer's weight is from 0 to 1");
        if (_controller.FindLayer(layer.Name) >= 0)
            line.Fail(fmt::format("there is a layer \"{}\" already", layer.Name));
        line.RequireAllUsed();

        for (const Statement& statement : block) {
            Arguments state(statement, {});
            // Other commands wait for the second pass, which refuses all but "go".
            if (state.Command() != "state") continue;
            Controller::State added{.Name = state.Word(), .Speed = state.Option("speed", 1.0f)};
            const std::string clip = state.Option("clip", "");
            if (!clip.empty()) {
                // Clips are all read before any layer, so the script may put this one after the
                // layer.
                added.Clip = FindClip(clip);
                if (added.Clip < 0) state.Fail(fmt::format("there is no clip \"{}\"", clip));
            }
            if (Controller::FindState(layer, added.Name) >= 0) {
                state.Fail(fmt::format("there is a state \"{}\" already", added.Name));
            }
            // Must come before the state is added, while the size is still the index that it will
            // get. If several states have the flag, the last one counts.
            if (state.Flag("default")) layer.DefaultState = static_cast<int>(layer.States.size());
            state.RequireAllUsed();
            layer.States.push_back(std::move(added));
        }
        if (layer.States.empty()) line.Fail("a layer needs a state");
        for (const Statement& statement : block) {
            Arguments go(statement, {});
            if (go.Command() == "state") continue;
            if (go.Command() != "go") go.Fail("a layer holds states and go lines");
            // The layer has all its states by now, so their indices are final.
            layer.Transitions.push_back(ReadTransition(go, layer));
        }
        _controller.Layers.push_back(std::move(layer));
    }

    // Reads a line such as "go idle walk blend=0.2 if speed above 0.1 and not tired". The layer is
    // passed in because it joins the controller only when its block is done.
    Controller::Transition ReadTransition(Arguments& line, const Controller::Layer& layer) {
        const auto stateOf = [&](const std::string& name) {
            const int index = Controller::FindState(layer, name);
            if (index < 0) line.Fail(fmt::format("the layer \"{}\" has no state \"{}\"", layer.Name, name));
            return index;
        };
        const std::string from = line.Word();
        // "any" is a reserved word for the source alone; as a target it is looked up like any
        // other state.
        Controller::Transition transition{.From = from == "any" ? Controller::kAnyState : stateOf(from),
                                          .To = stateOf(line.Word()),
                                          .Blend = line.Option("blend", 0.0f)};
        if (const std::string exit = line.Option("exit", ""); !exit.empty()) transition.ExitTime = line.ToNumber(exit);
        transition.CanRestart = line.Flag("again");
        if (transition.Blend < 0) line.Fail("a blend cannot be negative");

        if (line.HasWord()) {
            if (line.Word() != "if") line.Fail("conditions follow \"if\"");
            transition.Conditions.push_back(ReadCondition(line));
            while (line.HasWord()) {
                if (line.Word() != "and") line.Fail("conditions are joined by \"and\"");
                transition.Conditions.push_back(ReadCondition(line));
            }
        }
        // Such a line would say nothing about when to leave the state.
        if (transition.Conditions.empty() && !transition.ExitTime) {
            line.Fail("a transition without conditions needs an exit time");
        }
        line.RequireAllUsed();
        return transition;
    }

    // Takes a flag, as in "tired" or "not tired", or a comparison, as in "speed above 0.5", which
    // gives Above with a threshold of 0.5. As "not" is taken as a word of the grammar, a parameter
    // of that name cannot be tested.
    Controller::Condition ReadCondition(Arguments& line) {
        std::string name = line.Word();
        const bool isNegated = name == "not";
        if (isNegated) name = line.Word();
        Controller::Condition condition{.Parameter = _controller.FindParameter(name)};
        if (condition.Parameter < 0) line.Fail(fmt::format("there is no parameter \"{}\"", name));
        const render::ParameterKind type = _controller.Parameters[condition.Parameter].Type;
        const bool isFlag = type == render::ParameterKind::Bool || type == render::ParameterKind::Trigger;
        if (isFlag) {
            condition.Test = isNegated ? render::ConditionTest::IsNotSet : render::ConditionTest::IsSet;
            // Returns without taking another word, so that a following "and" is left for
            // ReadTransition.
            return condition;
        }
        // A number has no set or unset state, so it needs a comparison, and "not" makes no sense
        // before it.
        if (isNegated || !line.HasWord()) {
            line.Fail(fmt::format("\"{}\" is a number: compare it with is, isnt, above or below", name));
        }
        const std::string test = line.Word();
        if (test == "is") {
            condition.Test = render::ConditionTest::Equals;
        } else if (test == "isnt") {
            condition.Test = render::ConditionTest::NotEquals;
        } else if (test == "above") {
            condition.Test = render::ConditionTest::Above;
        } else if (test == "below") {
            condition.Test = render::ConditionTest::Below;
        } else {
            line.Fail(fmt::format("\"{}\" is not is, isnt, above or below", test));
        }
        condition.Threshold = line.Number();
        return condition;
    }

    // Gives the index of the clip, or -1 when none of those read so far has the name.
    int FindClip(std::string_view name) const {
        for (size_t i = 0; i < _controller.Clips.size(); ++i) {
            if (_controller.Clips[i].Name == name) return static_cast<int>(i);
        }
        return -1;
    }

    // Held by reference, so the skeleton must outlive the Reader; ReadAnimator needs it for just
    // one call.
    const Skeleton& _skeleton;
    std::string _path;
    // Fills up as the script is read, and serves the lookups of later lines.
    Controller _controller;
};

}  // namespace

render::AnimatorController ReadAnimator(const std::string& path, const std::string& text, const Skeleton& skeleton) {
    return Reader(skeleton, path).Read(ParseScript(text, path));
}

}  // namespace tarnwick::compiler::models
