/*
 * Adds a build job for each source file under models and holds the functions that those jobs run.
 * A skin or armour job reads the model named in its first statement anew, so it works from the
 * same boxes and nets as the job that emits the mesh. From there a painter fills the picture,
 * which is emitted as a texture and drawn into previews that end up in an atlas. Skins and armour
 * sets are also matched against a data file, so adding or removing one means changing both places.
 */
#include <set>

#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "compiler/models/AnimatorSource.h"
#include "compiler/models/ModelSource.h"
#include "compiler/models/NetPainter.h"
#include "compiler/models/Preview.h"
#include "compiler/pictures/Atlas.h"
#include "compiler/scenes/NodeReader.h"

/// Figures, their animators, skins and armour, from content/models (docs/models.md).
///
/// - NAME.model: the mesh NAME and those of its mesh lines, in the core bundle.
/// - NAME.anim: the animator NAME, in the core bundle.
/// - *.skins: each skin's picture under its asset's name in the bundle "skins", and as "skins/ASSET" in the core
///   bundle; its previews in "skins_prev" and "skins_prev_small".
/// - *.armor: each set's template (with its ArmorInfo), pieces, meshes and picture in the bundle "armor"; its
///   previews in "armor_prev"; and the meshes and picture again in the core bundle, under "armor/".
/// - *.xml: templates, as in content/templates.
namespace tarnwick::compiler::models {
namespace {

constexpr std::string_view kSkinsBundle = "skins";
constexpr std::string_view kArmorBundle = "armor";

// Nearest filtering keeps the texels as sharp squares. The picture comes by value, so a caller
// that passes a reference to the painter's picture can still draw previews from it afterwards.
render::Texture TextureOf(render::Image picture) {
    render::Texture texture;
    texture.Picture = std::move(picture);
    texture.Filtering = render::Filter::Nearest;
    texture.HasMipmaps = true;
    return texture;
}

/// The first statement of a file that names the model it paints or moves: `model models/figure.model`.
std::string ModelPathOf(const std::vector<Statement>& statements, const std::string& path, std::string_view word) {
    // The statement must be exactly two words, the expected one and its value; `model
    // models/figure.model` gives "models/figure.model".
    if (statements.empty() || statements.front().Words.size() != 2 || statements.front().Words[0] != word) {
        throw Error("{}:1: the file starts with \"{} ...\"", path, word);
    }
    return statements.front().Words[1];
}

/// Every asset that a data file lists, which the sources must match one for one.
void RequireListed(Job& job, const std::string& dataFile, const std::vector<std::pair<std::string, std::string>>& made,
                   const std::string& path) {
    // A set, so an asset listed twice in the data file counts once and is reported once.
    std::set<std::string> listed;
    const auto items = nlohmann::json::parse(job.Read(dataFile));
    for (const auto& item : items) listed.insert(item.at("asset").get<std::string>());
    // Mistakes in both directions are gathered and thrown together, one to a line. With a and b
    // made but b and c listed, the error names a as not listed and c as missing.
    std::vector<std::string> faults;
    std::set<std::string> found;
    for (const auto& [asset, origin] : made) {
        found.insert(asset);
        if (!listed.contains(asset)) faults.push_back(fmt::format("{}: {} lists no \"{}\"", origin, dataFile, asset));
    }
    for (const std::string& asset : listed) {
        if (!found.contains(asset))
            faults.push_back(fmt::format("{}:1: \"{}\" of {} is missing", path, asset, dataFile));
    }
    if (!faults.empty()) throw Error("{}", fmt::join(faults, "\n"));
}

// Emits the whole figure, then a mesh for each mesh line with the other boxes taken out. The
// texture is left empty, as the figure's skins are pictures of their own.
void CompileModel(Job& job, const std::string& path) {
    const ModelSource model = ReadModel(job, path);
    job.Emit(model.Name, model.Boxes.MakeMesh("", model.MeshBones));
    for (const auto& [name, boxes] : model.Extracts) {
        // The copy keeps the place of each net from the full layout, so the smaller mesh still
        // fits the same skins. Laying it out again would move the nets. The full list of bones is
        // passed as well, which keeps it the same for all meshes of the figure.
        BoxSet part = model.Boxes;
        // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): it loses track of the copied boxes inside erase_if
        std::erase_if(part.Boxes, [&](const Box& box) { return !std::ranges::count(boxes, box.Name); });
        job.Emit(name, part.MakeMesh("", model.MeshBones));
    }
}

void CompileAnimator(Job& job, const std::string& path) {
    const std::string text = job.Read(path);
    const std::vector<Statement> statements = ParseScript(text, path);
    // The same check of the first statement serves here, but its second word is the name of a
    // style and not a path.
    const std::string style = ModelPathOf(statements, path, "skeleton");
    // The skeleton line is not the animator's own.
    const size_t firstLineEnd = text.find('\n');
    const std::string rest = firstLineEnd == std::string::npos ? "" : "\n" + text.substr(firstLineEnd + 1);
    job.Emit(Stem(path), ReadAnimator(path, rest, Skeleton::OfStyle(job, style)));
}

// One painter serves the whole file, and statements run in order, so a skin sees the colours, keys
// and macros declared above it. Those declared inside a skin's block stay for the skins below too,
// because restarting replaces the picture alone.
void CompileSkins(Job& job, const std::string& path) {
    const std::vector<Statement> statements = ParseScript(job.Read(path), path);
    const ModelSource model = ReadModel(job, ModelPathOf(statements, path, "model"));
    NetPainter painter(job, model.Boxes);
    const PreviewCamera camera = PreviewCamera::OfFigure();

    std::vector<std::pair<std::string, std::string>> made;
    std::vector<AtlasPicture> large, small;
    for (size_t i = 1; i < statements.size(); ++i) {
        const Statement& statement = statements[i];
        if (statement.Words.front() != "skin") {
            painter.Declare(statement);
            continue;
        }
        Arguments line(statement, {});
        const std::string asset = line.Word();
        line.RequireAllUsed();
        if (std::ranges::count(made, asset, &std::pair<std::string, std::string>::first)) {
            line.Fail(fmt::format("there is a skin \"{}\" already", asset));
        }
        made.emplace_back(asset, statement.Origin);
        // Without this the new skin would be painted over the one before it.
        painter.Restart();
        painter.Paint(statement.Block);

        const render::Image& picture = painter.Picture();
        job.Emit(asset, TextureOf(picture), kSkinsBundle);
        job.Emit("skins/" + asset, TextureOf(picture), kCoreBundle);
        const PreviewScene scene{.Figure = &model, .Skin = &picture};
        large.push_back(DrawPreview(scene, camera, asset, kLargePreview));
        small.push_back(DrawPreview(scene, camera, asset, kSmallPreview));
    }
    RequireListed(job, "data/skins.json", made, path);
    EmitAtlas(job, "skins_prev", std::move(large), "skins_prev");
    EmitAtlas(job, "skins_prev_small", std::move(small), "skins_prev_small");
}

// Reads one set and lays out its picture, but paints nothing: paint statements are gathered for
// the painter, which needs the finished layout.
ArmorSource ReadArmor(const Statement& statement, const ModelSource& figure) {
    Arguments line(statement, {});
    ArmorSource armor{.Asset = line.Word(), .Origin = statement.Origin};
    armor.Picture.PictureSize = ReadPictureSize(line);
    // Taken from the figure, so that a pixel of armour is as large as a pixel of the body under
    // it.
    armor.Picture.Pixel = figure.Boxes.Pixel;
    line.RequireAllUsed();
    for (const Statement& inner : statement.Block) {
        Arguments piece(inner, {});
        if (piece.Command() == "paint") {
            piece.RequireAllUsed();
            // Several paint blocks act as one, in the order of the file, so later ones paint over
            // earlier ones.
            armor.Paint.insert(armor.Paint.end(), inner.Block.begin(), inner.Block.end());
            continue;
        }
        if (piece.Command() != "piece") piece.Fail("an armour set holds piece and paint blocks");
        const std::string name = piece.Word();
        piece.RequireAllUsed();
        const auto anchor = std::ranges::find(ArmorAnchors(), name, &std::pair<std::string, std::string>::first);
        if (anchor == ArmorAnchors().end())
            piece.Fail("a piece is Head, Torso, LeftArm, RightArm, LeftLeg or RightLeg");
        if (std::ranges::count(armor.Pieces, name, &ArmorSource::Piece::Name)) {
            piece.Fail(fmt::format("there is a piece \"{}\" already", name));
        }
        // The reference holds until the next piece is added, which may move the vector's contents.
        ArmorSource::Piece& added = armor.Pieces.emplace_back(ArmorSource::Piece{name, anchor->second});
        // Compared after the block is read: 3 boxes before and 3 after mean that this piece
        // brought none.
        const size_t boxesBefore = armor.Picture.Boxes.size();
        for (const Statement& boxLine : inner.Block) {
            Arguments box(boxLine, {});
            if (box.Command() != "box") box.Fail("a piece holds boxes: box NAME WIDTH HEIGHT DEPTH at=X,Y,Z");
            // Marks the box with its piece's bone. Names are unique within a set and the six
            // anchors have different bones, so the bone is enough to sort the boxes back into
            // pieces later.
            armor.Picture.Read(box, added.Bone);
            box.RequireAllUsed();
        }
        if (armor.Picture.Boxes.size() == boxesBefore) piece.Fail("a piece needs a box");
    }
    if (armor.Pieces.empty()) line.Fail("an armour set needs a piece");
    armor.Picture.Layout(statement.Origin);
    return armor;
}

// Works in two passes: the first reads the sets and sets aside the other statements, the second
// paints and emits. Shared declarations therefore reach each set wherever they stand in the file,
// unlike in a skins file, where they count from their line on.
void CompileArmor(Job& job, const std::string& path) {
    const std::vector<Statement> statements = ParseScript(job.Read(path), path);
    const ModelSource figure = ReadModel(job, ModelPathOf(statements, path, "model"));
    const PreviewCamera camera = PreviewCamera::OfArmor();

    std::vector<std::pair<std::string, std::string>> made;
    std::vector<AtlasPicture> previews;
    std::string xml;
    std::vector<Statement> shared;
    std::vector<ArmorSource> sets;
    for (size_t i = 1; i < statements.size(); ++i) {
        if (statements[i].Words.front() != "armor") {
            shared.push_back(statements[i]);
            continue;
        }
        sets.push_back(ReadArmor(statements[i], figure));
        // The new set is not in the list of made ones yet, so a match here is an earlier set of
        // the same name.
        if (std::ranges::count(made, sets.back().Asset, &std::pair<std::string, std::string>::first)) {
            throw Error("{}: there is an armour set \"{}\" already", statements[i].Origin, sets.back().Asset);
        }
        made.emplace_back(sets.back().Asset, statements[i].Origin);
    }
    RequireListed(job, "data/armor.json", made, path);

    for (const ArmorSource& armor : sets) {
        // Each set has its own layout and picture, so it gets a new painter and the shared
        // declarations are run again. What one set's paint blocks declare does not reach the next.
        NetPainter painter(job, armor.Picture);
        for (const Statement& statement : shared) painter.Declare(statement);
        painter.Paint(armor.Paint);
        job.Emit(armor.Asset, TextureOf(painter.Picture()), kArmorBundle);
        // Copies that templates of the core bundle can name, to show a set without the dresser.
        const std::string coreTexture = "armor/" + armor.Asset;
        job.Emit(coreTexture, TextureOf(painter.Picture()), kCoreBundle);

        std::string info;
        for (const ArmorSource::Piece& piece : armor.Pieces) {
            BoxSet boxes = armor.Picture;
            // Keeps this piece's boxes with their nets unchanged, so all pieces of the set share
            // one texture.
            std::erase_if(boxes.Boxes, [&](const Box& box) { return box.Bone != piece.Bone; });
            const std::string name = fmt::format("{}_{}", armor.Asset, piece.Name);
            // No bones are given, so the piece is a rigid mesh in the space of its anchor. A set
            // "iron" with a Head makes "iron_Head" here and "armor/iron_Head" in the core bundle;
            // the two differ in the texture they name.
            job.Emit(name, boxes.MakeMesh(armor.Asset, {}), kArmorBundle);
            job.Emit("armor/" + name, boxes.MakeMesh(coreTexture, {}), kCoreBundle);
            xml += fmt::format(R"(<node name="{0}"><MeshRenderer Mesh="{0}"/></node>)", name);
            // Collects one attribute for each piece, such as Head="iron_Head", for the ArmorInfo
            // of the set's own node, which follows the nodes of its pieces.
            info += fmt::format(R"( {}="{}")", piece.Name, name);
        }
        xml += fmt::format(R"(<node name="{}"><ArmorInfo{}/></node>)", armor.Asset, info);

        const render::Image& picture = painter.Picture();
        previews.push_back(DrawPreview({.Figure = &figure, .Armor = &armor, .ArmorPicture = &picture}, camera,
                                       armor.Asset, kLargePreview));
    }
    // The templates of all sets are put together as text and go through the same reader as a
    // hand-written file, in one document for the whole source.
    EmitNodes(job, path, ReadNodes(job, path, fmt::format(R"(<templates bundle="armor">{}</templates>)", xml)));
    EmitAtlas(job, "armor_prev", std::move(previews), "armor_prev");
}

void AddModelJobs(Build& build) {
    // The path is copied into each job, so the job does not depend on the loop's variable when it
    // runs.
    for (const std::string& path : build.List("models", ".model")) {
        build.AddJob(path, [path](Job& job) { CompileModel(job, path); });
    }
    for (const std::string& path : build.List("models", ".anim")) {
        build.AddJob(path, [path](Job& job) { CompileAnimator(job, path); });
    }
    for (const std::string& path : build.List("models", ".skins")) {
        build.AddJob(path, [path](Job& job) { CompileSkins(job, path); });
    }
    for (const std::string& path : build.List("models", ".armor")) {
        build.AddJob(path, [path](Job& job) { CompileArmor(job, path); });
    }
    for (const std::string& path : build.List("models", ".xml")) {
        build.AddJob(path, [path](Job& job) { EmitNodes(job, path, ReadNodes(job, path)); });
    }
}

}  // namespace

TARNWICK_STEP(AddModelJobs);

}  // namespace tarnwick::compiler::models
