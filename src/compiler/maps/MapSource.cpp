/*
 * Runs a map script statement by statement and builds up a `MapSource` of solids, markers, lamps,
 * paints and settings. `ReadMap` starts a `Reader` on the root file, and `run` offers each
 * statement to the groups, shapes, settings and markers in turn, and last to the props. A `Scope`
 * is copied on the way into a block, so placement and variables pass inwards but not back out,
 * while the map, the props and the list of included files are shared by the whole run. Order
 * counts: props and variables must come before their use, and a cut works on solids that are
 * already there.
 */
#include "compiler/maps/MapSource.h"

#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "compiler/maps/Shapes.h"
#include "engine/base/Error.h"
#include "engine/base/Text.h"

namespace tarnwick::compiler::maps {

namespace {

// Stops a prop that uses itself before the stack runs out. Ordinary nested blocks count towards it
// too.
constexpr int kDeepestNesting = 32;
/// A face whose normal leans this far towards a direction belongs to that side.
constexpr float kFacing = 0.6f;
constexpr float kLeastLength = 0.01f;

// The names serve both as options that paint one side of a shape and as the uphill direction of
// slopes and stairs. Their order matters for painting: a face that leans towards two directions
// takes the later one.
constexpr std::pair<std::string_view, Vector3> kDirections[] = {{"+x", {1, 0, 0}},  {"-x", {-1, 0, 0}},
                                                                {"+z", {0, 0, 1}},  {"-z", {0, 0, -1}},
                                                                {"top", {0, 1, 0}}, {"bottom", {0, -1, 0}}};

/// What a statement inherits from the blocks around it.
struct Scope {
    // From the block's own space to the world, or to the elevator's space inside a cage.
    Matrix Placement{1};
    Variables Values;
    // 0, or 1 within the second copy of a `sides` block. Markers take it over.
    int Side = 0;
    int Depth = 0;
    bool IsGhost = false;
    // Where shapes go: the map's own list, or the cage of the elevator being read. Not owned.
    std::vector<Solid>* Solids = nullptr;
    /// The first solid of the innermost block: a cut reaches no further back.
    size_t FirstSolid = 0;

    // The matrix is multiplied on the right, so it acts first, in the block's own space, and the
    // surrounding placement follows.
    Scope Transformed(const Matrix& matrix) const {
        Scope scope = *this;
        scope.Placement *= matrix;
        return scope;
    }
};

/// Three spans, each "from..to" or "centre~size".
Extent ReadBox(Arguments& arguments) {
    Extent box;
    for (int axis = 0; axis < 3; ++axis) {
        const std::string span = arguments.Word();
        if (const size_t dots = span.find(".."); dots != std::string::npos) {
            box.Min[axis] = arguments.ToNumber(span.substr(0, dots));
            box.Max[axis] = arguments.ToNumber(span.substr(dots + 2));
        } else if (const size_t tilde = span.find('~'); tilde != std::string::npos) {
            const float centre = arguments.ToNumber(span.substr(0, tilde));
            const float size = arguments.ToNumber(span.substr(tilde + 1));
            // "2~2" gives 2 - 1 = 1 and 2 + 1 = 3, the same as "1..3".
            box.Min[axis] = centre - size / 2;
            box.Max[axis] = centre + size / 2;
        } else {
            arguments.Fail(fmt::format("\"{}\" is not a span such as 1..3 or 2~2", span));
        }
        // Also catches spans written backwards, such as 3..1, so a box that is returned has a
        // positive size on all three axes.
        if (box.Max[axis] <= box.Min[axis]) arguments.Fail(fmt::format("the span \"{}\" is empty", span));
    }
    return box;
}

Finish Project(const Face& face, int paintIndex, const Paint& paint) {
    const auto project = [&](Vector3 axis) {
        if (!paint.Fits) return Vector4(axis / paint.Size, 0);
        const auto [low, high] = std::ranges::minmax(face.Outline, {}, [&](Vector3 p) { return glm::dot(p, axis); });
        const float length = glm::dot(high - low, axis);
        const float scale = static_cast<float>(std::max(1, Round(length / paint.Size))) / length;
        return Vector4(axis * scale, -glm::dot(low, axis) * scale);
    };
    const auto [across, down] = face.Plane.Axes();
    return {paintIndex, project(across), project(down)};
}

// Good for one map, since `Read` moves the result out.
class Reader {
public:
    explicit Reader(const SourceReader& read) : _read(read) {}

    MapSource Read(const std::string& path) {
        Scope scope{.Solids = &_map.Solids};
        include(path, scope);
        // Can only be checked at the end, because `area` may stand anywhere, even in an included
        // file.
        if (_map.PlayArea.IsEmpty()) throw Error("{}: the map has no area", path);
        return std::move(_map);
    }

private:
    using Block = std::vector<Statement>;
    // The defaults double as the list of options that the prop accepts. The body is kept unread
    // and run anew at each use.
    struct Prop {
        Variables Defaults;
        Block Body;
    };

    // The path is noted before the file runs, so files that include each other come to an end, and
    // a second include does nothing. The scope is passed by reference and no new block begins: a
    // `let` in the file holds for the includer from there on, and a cut at the file's top level
    // can reach solids made before the include.
    void include(const std::string& path, Scope& scope) {
        if (!_included.insert(path).second) return;
        for (const Statement& statement : ParseScript(_read(path), path)) run(statement, scope);
    }

    // Takes the scope by value, so a `let` ends with its block and the depth falls back by itself.
    void runBlock(const Block& block, Scope scope) {
        if (block.empty()) return;
        if (++scope.Depth > kDeepestNesting) throw Error("{}: a prop contains itself", block.front().Origin);
        scope.FirstSolid = scope.Solids->size();
        for (const Statement& statement : block) run(statement, scope);
    }

    void run(const Statement& statement, Scope& scope) {
        Arguments arguments(statement, scope.Values);
        // Groups come first because they alone take a block. Props come last, so a built-in word
        // wins over a prop of the same name.
        if (!runGroup(arguments, statement.Block, scope)) {
            if (!statement.Block.empty()) arguments.Fail(fmt::format("\"{}\" takes no block", arguments.Command()));
            if (!runShape(arguments, scope) && !runSetting(arguments, scope) && !runMarker(arguments, scope)) {
                runProp(arguments, scope);
            }
        }
        // Comes after the statement has run, when whatever it did not ask for, such as a misspelt
        // option, is still left over.
        arguments.RequireAllUsed();
    }

    bool runGroup(Arguments& arguments, const Block& block, const Scope& scope) {
        const std::string& command = arguments.Command();
        if (command == "at") {
            runBlock(block, placed(arguments, scope));
        } else if (command == "repeat") {
            // Copy 0 stays in place: a count of 3 and a step of 2 0 0 put copies at x = 0, 2 and
            // 4. A count of 0 or less makes none.
            const int count = Round(arguments.Number());
            const Vector3 step = arguments.Point();
            for (int i = 0; i < count; ++i) {
                runBlock(block, scope.Transformed(glm::translate(Matrix(1), step * static_cast<float>(i))));
            }
        } else if (command == "around") {
            // Kept as a float so that the angle is not cut to whole degrees. A count of 4 turns
            // the copies by 0, 90, 180 and 270 degrees about the block's origin.
            const float count = arguments.Number();
            for (float i = 0; i < count; ++i) {
                runBlock(block, scope.Transformed(glm::mat4_cast(Euler(0, 360 * i / count, 0))));
            }
        } else if (command == "mirror" || command == "sides") {
            runTwice(arguments, block, scope);
        } else if (command == "prop") {
            const std::string name = arguments.Word();
            // Props belong to the whole map, not to the block they are defined in, so a definition
            // inside a repeated block fails on the second round.
            if (!_props.emplace(name, Prop{arguments.Options(), block}).second) arguments.Fail("the name is taken");
        } else if (command == "pattern") {
            _map.Paints.AddPattern(arguments, block);
        } else if (command == "elevator") {
            Elevator elevator{place(arguments, scope), arguments.Option("rise", 0.0f), arguments.Option("width", 2.5f)};
            // The rise defaults to 0 and so has to be given.
            if (elevator.Rise <= 0 || block.empty()) arguments.Fail("an elevator needs a rise and a cage");
            const std::string door = arguments.Option("door", "back");
            if (door != "back" && door != "front") arguments.Fail("an elevator's door is at the back or the front");
            elevator.IsDoorInFront = door == "front";
            Scope cage = scope;
            // The cage is built in the elevator's own space, with only position and yaw on top,
            // because `MapAssets` undoes just these two when it makes the mesh. Scale, tilt and
            // mirroring from the blocks around do not reach it.
            cage.Placement = glm::translate(Matrix(1), elevator.Position) * glm::mat4_cast(Euler(0, elevator.Yaw, 0));
            cage.Solids = &elevator.Cage;
            runBlock(block, cage);
            // Must follow `runBlock`, since `cage.Solids` points into the local elevator until
            // then.
            _map.Elevators.push_back(std::move(elevator));
        } else {
            return false;
        }
        return true;
    }

    /// An option such as `colour=red|blue` gives each copy its own value.
    void runTwice(Arguments& arguments, const Block& block, const Scope& scope) {
        const std::string how = arguments.Word();
        if (how != "x" && how != "z" && how != "xz") arguments.Fail("the second copy is flipped in x, z or xz");
        // "x" gives (-1, 1, 1) and "z" gives (1, 1, -1). "xz" gives (-1, 1, -1), which is a half
        // turn rather than a mirror image, so spots are allowed in it.
        const Vector3 flip(how == "z" ? 1 : -1, 1, how == "x" ? 1 : -1);
        Scope first = scope, second = scope.Transformed(glm::scale(Matrix(1), flip));
        if (arguments.Command() == "sides") second.Side = 1;
        for (const auto& [name, value] : arguments.Options()) {
            // "red|blue" gives red to the first copy and blue to the second. A single value is
            // both front and back, so both copies get it.
            const auto values = Split(value, '|');
            first.Values[name] = values.front();
            second.Values[name] = values.back();
        }
        runBlock(block, first);
        runBlock(block, second);
    }

    void runProp(Arguments& arguments, const Scope& outer) {
        const auto found = _props.find(arguments.Command());
        if (found == _props.end()) arguments.Fail(fmt::format("there is no prop \"{}\"", arguments.Command()));
        Scope scope = placed(arguments, outer);
        // The body sees the variables of the place where it is used, with the prop's own options
        // laid over them. An option that is left out takes its default, even if a variable of that
        // name exists outside.
        for (const auto& [name, value] : found->second.Defaults) scope.Values[name] = arguments.Option(name, value);
        // The body may define further props as it runs. `std::map` leaves its entries in place on
        // insertion, so `found` stays valid.
        runBlock(found->second.Body, scope);
    }

    // Takes a scope it can change, because `let` and `include` affect the statements after them.
    bool runSetting(Arguments& arguments, Scope& scope) {
        const std::string& command = arguments.Command();
        Lighting& light = _map.Light;
        if (command == "include") {
            include(arguments.Word(), scope);
        } else if (command == "let") {
            for (auto& [name, value] : arguments.Options()) scope.Values[name] = value;
        } else if (command == "ramp") {
            _map.Paints.AddRamp(arguments);
        } else if (command == "area") {
            // Read as world coordinates: the placement of a surrounding block is not applied.
            _map.PlayArea = ReadBox(arguments);
            light.TexelsPerMetre = arguments.Option("texels", light.TexelsPerMetre);
            if (light.TexelsPerMetre <= 0) arguments.Fail("texels must be above 0");
        } else if (command == "sun") {
            const float height = arguments.Number(), bearing = arguments.Number();
            light.ToSun = Euler(-height, bearing, 0) * kForward;
            light.Sun = arguments.Colour();
        } else if (command == "ambient") {
            light.Sky = arguments.Colour();
            light.Ground = arguments.Colour();
        } else if (command == "sky") {
            // `merge` keeps entries that exist, so the first value given for a name stands, unlike
            // with `let`, where the last one does.
            _map.Sky.merge(arguments.Options());
        } else if (command == "light") {
            // The placement moves the lamp but does not scale its reach.
            const Vector3 position = scope.Placement * Vector4(arguments.Point(), 1);
            const Color colour = arguments.Colour();
            _map.Lamps.push_back({position, Vector3(colour.R, colour.G, colour.B) * arguments.Option("power", 1.0f),
                                  arguments.Option("reach", 6.0f)});
        } else {
            return false;
        }
        return true;
    }

    bool runMarker(Arguments& arguments, const Scope& scope) {
        if (arguments.Command() == "spot") {
            // `spot NAME X Y Z` with pitch, yaw and roll.
            Point point{.Name = arguments.Word(), .Origin = arguments.Origin()};
            point.Position = scope.Placement * Vector4(arguments.Point(), 1);
            const Vector3 angles{arguments.Option("pitch", 0.0f), arguments.Option("yaw", 0.0f),
                                 arguments.Option("roll", 0.0f)};
            const glm::mat3 turn = glm::mat3(scope.Placement) * glm::mat3_cast(Euler(angles));
            // A quaternion can hold a rotation but no reflection. Two mirrors inside each other
            // cancel out and pass.
            if (glm::determinant(turn) < 0) arguments.Fail("a spot cannot be mirrored");
            // Scales are uniform, so the columns are still at right angles and normalizing them
            // leaves a pure rotation.
            point.Rotation =
                glm::quat_cast(glm::mat3(glm::normalize(turn[0]), glm::normalize(turn[1]), glm::normalize(turn[2])));
            _map.Points.push_back(std::move(point));
            return true;
        }
        if (arguments.Command() == "climb") {
            _map.Ladders.push_back({place(arguments, scope), arguments.Option("height", 0.0f)});
            if (_map.Ladders.back().Height <= 0) arguments.Fail("a ladder needs a height");
            return true;
        }
        // The commands are the enum's names in lower case, so a new `MarkerKind` becomes a command
        // without a change here.
        for (const MarkerKind kind : EnumValues<MarkerKind>()) {
            if (ToLower(EnumName(kind)) != arguments.Command()) continue;
            _map.Markers.push_back({place(arguments, scope), kind, scope.Side});
            return true;
        }
        return false;
    }

    bool runShape(Arguments& arguments, const Scope& scope) {
        const std::string& command = arguments.Command();
        Solid shape;
        if (command == "box") {
            const Extent box = ReadBox(arguments);
            const std::string taper = arguments.Option("taper", "1");
            // "0.5" gives 0.5 twice, while "0.5,1" gives 0.5 and 1.
            const auto factors = Split(taper, ',');
            shape = shapes::Box(box, {arguments.ToNumber(factors.front()), arguments.ToNumber(factors.back())});
        } else if (command == "round") {
            const Extent box = ReadBox(arguments);
            // The letter's position is the index of the axis: x is 0, y is 1 and z is 2.
            const size_t axis = std::string_view("xyz").find(arguments.Option("axis", "y"));
            const int sides = Round(arguments.Option("sides", 8.0f));
            if (axis == std::string_view::npos || sides < 3) arguments.Fail("the axis or the number of sides is wrong");
            shape = shapes::Prism(box, static_cast<int>(axis), sides, arguments.Option("taper", 1.0f));
        } else if (command == "slope") {
            const Extent box = ReadBox(arguments);
            shape = shapes::Ramp(box, uphill(arguments));
        } else if (command == "beam") {
            const Vector3 from = arguments.Point(), to = arguments.Point();
            const float thickness = arguments.Number();
            if (std::min(thickness, glm::distance(from, to)) < kLeastLength) arguments.Fail("the beam has no volume");
            shape = shapes::Beam(from, to, thickness);
        } else if (command == "stairs") {
            addStairs(arguments, scope);
            return true;
        } else {
            return false;
        }

        const bool isCut = arguments.Flag("cut");
        // A hole is placed like any other shape, because the solids it is taken from have already
        // been moved by their placement.
        Solid solid = finished(std::move(shape), arguments, scope);
        if (isCut) {
            cut(solid, scope);
        } else {
            scope.Solids->push_back(std::move(solid));
        }
        return true;
    }

    /// The steps are for the eye; feet glide up an unseen slope.
    void addStairs(Arguments& arguments, const Scope& scope) {
        const Extent box = ReadBox(arguments);
        const Vector3 direction = uphill(arguments);
        // Copied once the box and the direction are read, so that each step reads the same paint
        // words afresh. The original is left for the slope, which uses them up before `run` checks
        // for leftovers.
        const Arguments paints = arguments;
        for (Solid& step : shapes::Steps(box, direction)) {
            Arguments copy = paints;
            // Set after `finished`, which decides `Collides` from the ghost flags. The slope keeps
            // that decision, so ghost stairs carry nobody.
            scope.Solids->emplace_back(finished(std::move(step), copy, scope)).Collides = false;
        }
        Solid slope = finished(shapes::Ramp(box, direction), arguments, scope);
        slope.IsOpaque = slope.CastsShadow = false;
        for (Face& face : slope.Faces) face.Finish = {};
        scope.Solids->push_back(std::move(slope));
    }

    // Replaces the solids of the block so far, nested blocks included, by what `Subtract` leaves
    // of them; one with no pieces left disappears. Shapes that come later stay whole.
    static void cut(const Solid& hole, const Scope& scope) {
        // Collected apart, since adding to the list during the loop would invalidate its
        // iterators.
        std::vector<Solid> pieces;
        const auto first = scope.Solids->begin() + static_cast<std::ptrdiff_t>(scope.FirstSolid);
        for (auto solid = first; solid != scope.Solids->end(); ++solid) {
            std::ranges::move(Subtract(*solid, hole), std::back_inserter(pieces));
        }
        scope.Solids->erase(first, scope.Solids->end());
        std::ranges::move(pieces, std::back_inserter(*scope.Solids));
    }

    /// Paints a shape as the rest of the line says, and moves it into the world.
    Solid finished(Solid solid, Arguments& arguments, const Scope& scope) {
        if (solid.Faces.empty()) arguments.Fail("the shape has no volume");
        // The flag is asked for first so that it counts as used even where the scope is a ghost
        // already.
        solid.Collides = !arguments.Flag("ghost") && !scope.IsGhost;
        const std::string base = arguments.Word();
        std::vector<std::string> recipes(solid.Faces.size(), base);
        for (const auto& [side, direction] : kDirections) {
            const std::string recipe = arguments.Option(side, "");
            for (size_t i = 0; i < recipes.size() && !recipe.empty(); ++i) {
                // Normals are still in the shape's own space, so "top" turns with its block. The
                // limit of 0.6 is about 53 degrees: a face at 45 degrees between +x and top scores
                // 0.71 for both, and top wins as the later entry.
                if (glm::dot(solid.Faces[i].Plane.Normal, direction) > kFacing) recipes[i] = recipe;
            }
        }
        // The base paint decides for the whole solid: with "none" it neither hides nor shades
        // anything, even if single sides are painted.
        solid.IsOpaque = solid.CastsShadow = base != "none";
        for (size_t i = 0; i < recipes.size(); ++i) {
            const int index = _map.Paints.Mix(recipes[i], arguments);
            if (index == Finish::kUndrawn) continue;
            const Paint& paint = _map.Paints.Paints()[index];
            solid.Faces[i].Finish = Project(solid.Faces[i], index, paint);
            // Only a glowing base paint takes the shadow away; one glowing side on an ordinary
            // solid does not.
            if (paint.Glows && recipes[i] == base) solid.CastsShadow = false;
        }
        // Last, because the sides and the tile projection above are worked out in the shape's own
        // space.
        solid.Transform(scope.Placement);
        return solid;
    }

    static Vector3 uphill(Arguments& arguments) {
        const std::string word = arguments.Word();
        for (const auto& [name, direction] : kDirections) {
            if (name == word && direction.y == 0) return direction;
        }
        // No value is returned after this, so it relies on `Fail` not returning.
        arguments.Fail("a slope rises towards +x, -x, +z or -z");
    }

    static Scope placed(Arguments& arguments, const Scope& outer) {
        const bool isGhost = arguments.Flag("ghost");
        const Vector3 position = arguments.Point();
        const Vector3 angles{arguments.Option("pitch", 0.0f), arguments.Option("yaw", 0.0f),
                             arguments.Option("roll", 0.0f)};
        const float scale = arguments.Option("scale", 1.0f);
        if (scale <= 0) arguments.Fail("the scale must be above 0");
        // A point is scaled first, then turned, then moved, so the position is in the units of the
        // outer block. One positive scale for all axes keeps angles intact and cannot mirror.
        Scope scope = outer.Transformed(
            glm::scale(glm::translate(Matrix(1), position) * glm::mat4_cast(Euler(angles)), Vector3(scale)));
        // Only ever switched on, so nothing inside a ghost block can become solid again.
        scope.IsGhost |= isGhost;
        return scope;
    }

    static Place place(Arguments& arguments, const Scope& scope) {
        const Vector3 position = scope.Placement * Vector4(arguments.Point(), 1);
        // The 0 leaves out the translation, as this is a direction. The yaw is then measured
        // afresh from the result, which also works in mirrored blocks: a forward of (1, 0, 0)
        // flipped in x becomes (-1, 0, 0), and the yaw goes from 90 to -90. Tilt is dropped.
        const Vector3 forward = scope.Placement * Vector4(Euler(0, arguments.Option("yaw", 0.0f), 0) * kForward, 0);
        return {position, glm::degrees(std::atan2(forward.x, forward.z)), arguments.Origin()};
    }

    const SourceReader& _read;
    MapSource _map;
    std::map<std::string, Prop> _props;
    std::set<std::string> _included;
};

}  // namespace

MapSource ReadMap(const std::string& path, const SourceReader& read) {
    return Reader(read).Read(path);
}

}  // namespace tarnwick::compiler::maps
