/*
 * Turns XML files into trees of nodes and emits them as scenes or templates. XmlText parses a text
 * into elements that carry their file and line for error messages. A Reader, made anew for each
 * call of ReadNodes, first loads the global styles, then walks the root's children, fills in
 * ${...} values and expands styles, includes and repeats. It keeps the parsed files for as long as
 * it lives, because its tables of styles point into them. EmitNodes decides by the root's tag what
 * the finished tree becomes.
 */
#include "compiler/scenes/NodeReader.h"

#include <deque>
#include <set>

#include <pugixml.hpp>

#include "engine/base/ScopeGuard.h"
#include "engine/base/Text.h"

namespace tarnwick::compiler {
namespace {

using Parameters = std::map<std::string, std::string, std::less<>>;

// These names set the node itself. Any other attribute of a <node>, apart from style, is an
// argument for its styles, so a name listed here cannot be a style's parameter.
constexpr std::array<std::string_view, 8> kNodeAttributes = {"name",  "tag",      "active",   "layer",
                                                             "alias", "position", "rotation", "scale"};

bool IsNodeAttribute(std::string_view name) {
    return std::ranges::count(kNodeAttributes, name);
}

template <class... Args>
[[noreturn]] void Fail(const ElementDef& at, fmt::format_string<Args...> format, Args&&... args) {
    // The message is formatted first and passed on as an argument, so braces that come from the
    // file are not taken for placeholders.
    throw Error("{}: {}", at.Origin, fmt::format(format, std::forward<Args>(args)...));
}

const std::string& Required(const ElementDef& element, std::string_view attribute) {
    const std::string* value = element.Find(attribute);
    if (!value) Fail(element, "<{}> needs {}=\"...\"", element.Tag, attribute);
    return *value;
}

// Keeps only views of the path and the text, so both must outlive it.
class XmlText {
public:
    XmlText(std::string_view path, std::string_view text) : _path(path), _text(text) {
        for (size_t at = 0; (at = text.find('\n', at)) != std::string_view::npos;) _lineEnds.push_back(at++);
    }

    ElementDef Parse() const {
        pugi::xml_document document;
        if (const auto result = document.load_buffer(_text.data(), _text.size()); !result) {
            throw Error("{}: {}", Origin(result.offset), result.description());
        }
        return Convert(document.document_element(), 0);
    }

private:
    std::string Origin(size_t offset) const {
        return fmt::format("{}:{}", _path, std::ranges::lower_bound(_lineEnds, offset) - _lineEnds.begin() + 1);
    }

    ElementDef Convert(pugi::xml_node xml, int depth) const {
        constexpr int kDeepest = 48;
        ElementDef element{.Tag = xml.name(), .Origin = Origin(xml.offset_debug())};
        // By default pugixml drops comments and text of nothing but white space, so what is caught
        // here is real text or CDATA.
        if (xml.type() != pugi::node_element) Fail(element, "text stands outside an attribute");
        if (depth > kDeepest) Fail(element, "elements are nested too deeply");
        for (const pugi::xml_attribute attribute : xml.attributes()) {
            if (element.Find(attribute.name())) Fail(element, "{} is given twice", attribute.name());
            element.Attributes.emplace_back(attribute.name(), attribute.value());
        }
        for (const pugi::xml_node child : xml.children()) element.Children.push_back(Convert(child, depth + 1));
        return element;
    }

    std::string_view _path, _text;
    std::vector<size_t> _lineEnds;
};

// Attributes are replaced one by one, but children as a whole: a single child in `over` drops all
// those of `base`, and none leaves them alone. Later errors point to where `over` was written.
void Overwrite(ElementDef& base, ElementDef over) {
    for (auto& [name, value] : over.Attributes) base.Set(name, std::move(value));
    if (!over.Children.empty()) base.Children = std::move(over.Children);
    base.Origin = std::move(over.Origin);
}

/// Lays `over` on `base`: a component joins the one with its tag, a child the one with its name; each only once.
void Merge(NodeDef& base, NodeDef over) {
    Overwrite(base.Self, std::move(over.Self));

    const auto mergeAll = [](auto& present, auto& added, auto keyOf, auto merge) {
        // Sized before anything is appended, so an item joins only what was there at the start.
        // Laying two components of one tag on a single one merges the first and appends the
        // second.
        std::vector<bool> isTaken(present.size());
        for (auto& item : added) {
            size_t i = 0;
            // A child without a name has no key and matches nothing, so it is appended.
            while (i < isTaken.size() &&
                   (isTaken[i] || !keyOf(item) || !keyOf(present[i]) || *keyOf(present[i]) != *keyOf(item))) {
                ++i;
            }
            if (i == isTaken.size()) {
                present.push_back(std::move(item));
            } else {
                isTaken[i] = true;
                merge(present[i], std::move(item));
            }
        }
    };
    mergeAll(base.Components, over.Components, [](const ElementDef& component) { return &component.Tag; }, Overwrite);
    mergeAll(base.Children, over.Children, [](const NodeDef& node) { return node.Self.Find("name"); }, Merge);
}

class Reader {
public:
    explicit Reader(Job& job) : _job(job) {
        // All files in "styles" share one table, so a name may be defined only once among them.
        for (const std::string& path : job.List("styles", ".xml")) Declare(Load(path, job.Read(path)).Root, _global);
    }

    NodeDef ReadRoot(const std::string& path, const std::string& text) {
        File& file = Load(path, text);
        Declare(file.Root, file.Own);
        // The root's attributes are taken as written: no ${...} is filled in, and `if` and
        // `unless` are not looked at.
        NodeDef root{{file.Root.Tag, file.Root.Attributes, {}, file.Root.Origin}};
        ReadBody(file.Root, {&file.Own}, root);
        return root;
    }

private:
    struct Definitions {
        std::map<std::string, const ElementDef*, std::less<>> Styles;
        Parameters Constants;
    };
    struct File {
        ElementDef Root;
        Definitions Own;
    };
    /// What names mean at one place: its parameters, then its file's definitions, then the global ones.
    struct Scope {
        const Definitions* Local;
        Parameters Values;
    };

    File& Load(const std::string& path, const std::string& text) {
        // A file is parsed again for every include, with a table of its own, so including it twice
        // does not count as defining its names twice.
        return _files.emplace_back(File{XmlText(path, text).Parse()});
    }

    void Declare(const ElementDef& root, Definitions& into) const {
        for (const ElementDef& element : root.Children) {
            if (element.Tag != "style" && element.Tag != "define") continue;
            const std::string& name = Required(element, "name");
            // emplace leaves an entry that exists and reports it, which makes a second definition
            // an error. Styles and constants have separate tables, so one of each may share a
            // name.
            const bool isNew = element.Tag == "style" ? into.Styles.emplace(name, &element).second
                                                      : into.Constants.emplace(name, Required(element, "value")).second;
            if (!isNew) Fail(element, "\"{}\" is defined already", name);
        }
    }

    std::string Substitute(const ElementDef& at, std::string_view text, const Scope& scope) const {
        std::string result;
        // With size defined as 4, "x${size}y" appends "x" and "4" and leaves "y" for the end.
        // Values are not searched again, so a ${...} within one stays as text.
        for (size_t open; (open = text.find("${")) != std::string_view::npos;) {
            const size_t close = text.find('}', open);
            if (close == std::string_view::npos) Fail(at, "a ${{ is not closed");
            result.append(text.substr(0, open)).append(ValueOf(at, text.substr(open + 2, close - open - 2), scope));
            text.remove_prefix(close + 1);
        }
        return result.append(text);
    }

    const std::string& ValueOf(const ElementDef& at, std::string_view name, const Scope& scope) const {
        for (const Parameters* values : {&scope.Values, &scope.Local->Constants, &_global.Constants}) {
            if (const auto found = values->find(name); found != values->end()) return found->second;
        }
        Fail(at, "${{{}}} is neither a parameter nor defined", name);
    }

    /// The element without its children, with parameters filled in; none when its `if` or `unless` rules it out.
    std::optional<ElementDef> Resolve(const ElementDef& source, const Scope& scope) const {
        ElementDef element{.Tag = source.Tag, .Origin = source.Origin};
        for (const auto& [name, text] : source.Attributes) {
            std::string value = Substitute(source, text, scope);
            if (name != "if" && name != "unless") {
                // An empty value and "false" mean no; anything else, even "0", means yes. So
                // if="false" compares true with true and unless="yes" false with false, and both
                // rule the element out. Attributes are worked through in order, so an unknown
                // ${...} ahead of the `if` still fails.
                element.Attributes.emplace_back(name, std::move(value));
            } else if ((value.empty() || value == "false") == (name == "if")) {
                return std::nullopt;
            }
        }
        return element;
    }

    void ReadBody(const ElementDef& body, const Scope& scope, NodeDef& into) {
        constexpr int kDeepest = 100;
        // Counts every level of nesting, plain nodes and records included, and so ends a file that
        // includes itself before the stack runs out.
        if (++_depth > kDeepest) Fail(body, "styles or includes contain each other");
        const ScopeGuard leave([this] { --_depth; });

        for (const ElementDef& source : body.Children) {
            if (source.Tag == "style" || source.Tag == "define") {
                // Declare has already collected the definitions directly below a file's root, and
                // the body's address tells whether it is such a root. Anywhere else a definition
                // would be lost without notice, so it fails.
                if (std::ranges::any_of(_files, [&](const File& file) { return &file.Root == &body; })) continue;
                Fail(source, "<{}> stands directly below a file's root", source.Tag);
            }
            std::optional<ElementDef> element = Resolve(source, scope);
            // An element that is ruled out takes its children with it: they are not read, and
            // unknown names in them raise no error.
            if (!element) continue;
            if (source.Tag == "node") {
                into.Children.push_back(ReadNode(*element, source, scope));
            } else if (source.Tag == "include") {
                ReadInclude(*element, into);
            } else if (source.Tag == "repeat") {
                ReadRepeat(*element, source, scope, into);
            } else {
                // Records inside a component are read like components, so they can be repeated too.
                NodeDef records;
                ReadBody(source, scope, records);
                if (!records.Children.empty()) Fail(source, "a node stands inside the component <{}>", source.Tag);
                element->Children = std::move(records.Components);
                into.Components.push_back(std::move(*element));
            }
        }
    }

    /// `head` has the attributes, `body` the children.
    NodeDef ReadNode(const ElementDef& head, const ElementDef& body, const Scope& scope) {
        NodeDef own{{.Tag = "node", .Origin = head.Origin}};
        Parameters arguments;
        for (const auto& [name, value] : head.Attributes) {
            if (IsNodeAttribute(name)) {
                own.Self.Set(name, value);
            } else if (name != "style") {
                arguments[name] = value;
            }
        }
        // The children see the scope around the node. Its arguments go to the styles alone.
        ReadBody(body, scope, own);

        // Styles are laid on in the order listed and the node's own content last. With style="a
        // b", where both set scale, that of b holds, unless the node gives a scale itself.
        NodeDef node{own.Self};
        std::set<std::string> used;
        if (const std::string* styles = head.Find("style")) {
            for (const std::string_view name : SplitWords(*styles)) {
                Merge(node, ReadStyle(head, name, arguments, used, scope.Local));
            }
        }
        // This has to wait until all styles and their bases are read, since any of them may take
        // an argument.
        for (const auto& [name, value] : arguments) {
            if (!used.contains(name)) Fail(head, "{} is no attribute of a node and no parameter of its styles", name);
        }
        Merge(node, std::move(own));
        return node;
    }

    /// A style passes its parameters on to the styles that it builds on, and they may take further ones.
    NodeDef ReadStyle(const ElementDef& user, std::string_view name, Parameters arguments, std::set<std::string>& used,
                      const Definitions* local, int depth = 0) {
        // A style of the same file hides a global one. Once the search moves to the global table
        // it stays there, so a global style cannot use styles or constants of the file that uses
        // it.
        if (!local->Styles.contains(name)) local = &_global;
        const auto found = local->Styles.find(name);
        if (found == local->Styles.end()) Fail(user, "there is no style \"{}\"", name);
        const ElementDef& style = *found->second;
        constexpr int kLongestChain = 16;
        // Bases are read after ReadBody has returned, so _depth does not count them and the chain
        // needs a limit of its own.
        if (depth > kLongestChain) Fail(style, "the style \"{}\" builds on itself", name);

        Scope scope{local};
        NodeDef own{{.Tag = "node", .Origin = style.Origin}};
        for (const auto& [attribute, text] : style.Attributes) {
            if (attribute == "name" || attribute == "style") continue;
            if (IsNodeAttribute(attribute)) {
                own.Self.Set(attribute, Substitute(style, text, scope));
            } else {
                used.insert(attribute);
                // emplace keeps an argument that was given and otherwise adds the default:
                // size="2" on the style gives 2, or 5 if the node says size="5". `arguments` is a
                // copy, so an added default reaches the bases but not the node's other styles. The
                // scope fills in attribute order, so an attribute can use only parameters that
                // stand before it.
                scope.Values[attribute] = arguments.emplace(attribute, Substitute(style, text, scope)).first->second;
            }
        }
        ReadBody(style, scope, own);

        NodeDef node{own.Self};
        // The names of bases are taken as written, while a node's style attribute has had its
        // ${...} filled in.
        if (const std::string* bases = style.Find("style")) {
            for (const std::string_view base : SplitWords(*bases)) {
                Merge(node, ReadStyle(style, base, arguments, used, local, depth + 1));
            }
        }
        Merge(node, std::move(own));
        return node;
    }

    // The parameters around the include are not visible in the file; to reach it they must be
    // passed as attributes. A folder without XML files adds nothing.
    void ReadInclude(const ElementDef& include, NodeDef& into) {
        const std::string* folder = include.Find("folder");
        for (const std::string& path : folder ? _job.List(*folder, ".xml") : std::vector{Required(include, "file")}) {
            std::string text;
            try {
                text = _job.Read(path);
            } catch (const Error&) {
                Fail(include, "there is no file \"{}\"", path);
            }
            File& file = Load(path, text);
            Declare(file.Root, file.Own);
            // The root's attributes are the parameters' defaults.
            Scope scope{&file.Own, {file.Root.Attributes.begin(), file.Root.Attributes.end()}};
            // Set after the defaults, so the include's attributes win. `file` and `folder` become
            // parameters as well.
            for (const auto& [name, value] : include.Attributes) scope.Values[name] = value;
            ReadBody(file.Root, scope, into);
        }
    }

    // The scope is a copy, so the variable ends with the repeat and may hide an outer one of the
    // same name.
    void ReadRepeat(const ElementDef& head, const ElementDef& body, Scope scope, NodeDef& into) {
        std::vector<std::string> values;
        if (const std::string* list = head.Find("values")) {
            for (const std::string_view value : Split(*list, ',')) values.emplace_back(Trim(value));
        } else {
            constexpr int kMost = 1000;
            const auto count = ParseInt(Required(head, "count"));
            const auto from = head.Find("from") ? ParseInt(*head.Find("from")) : 0;
            if (!count || !from || *count > kMost) Fail(head, "count and from are whole numbers, up to {}", kMost);
            // Added in 64 bits, so a `from` near the largest int does not overflow. A count of 3
            // from 5 gives 5, 6 and 7; zero or less gives nothing.
            for (int i = 0; i < *count; ++i) values.push_back(std::to_string(std::int64_t{*from} + i));
        }
        const std::string variable = head.Find("as") ? *head.Find("as") : "i";
        for (std::string& value : values) {
            scope.Values[variable] = std::move(value);
            // The body is read afresh for each value, so an `if` inside can depend on the
            // variable.
            ReadBody(body, scope, into);
        }
    }

    Job& _job;
    // A deque leaves its elements in place when it grows at the end. Styles point into these
    // files, and callers hold references to one while includes add more.
    std::deque<File> _files;
    Definitions _global;
    int _depth = 0;
};

void AddNodeJobs(Build& build) {
    for (const char* folder : {"scenes", "templates"}) {
        for (const std::string& path : build.List(folder, ".xml")) {
            // The path is captured by value, as the loop's reference may be gone when the job
            // runs.
            build.AddJob(path, [path](Job& job) { EmitNodes(job, path, ReadNodes(job, path)); });
        }
    }
}

}  // namespace

TARNWICK_STEP(AddNodeJobs);

NodeDef ReadNodes(Job& job, const std::string& path) {
    return ReadNodes(job, path, job.Read(path));
}

NodeDef ReadNodes(Job& job, const std::string& path, const std::string& text) {
    return Reader(job).ReadRoot(path, text);
}

void EmitNodes(Job& job, const std::string& path, NodeDef root) {
    // Copied because the root is moved away below while its name and tag are still needed.
    const ElementDef self = root.Self;
    const std::string bundle = self.Find("bundle") ? *self.Find("bundle") : std::string(kCoreBundle);
    // Such a root emits nothing; its nodes are there for callers of ReadNodes.
    if (self.Tag == "nodes") return;
    if (!root.Components.empty()) Fail(root.Components.front(), "<{}> is not on a node", root.Components.front().Tag);

    if (self.Tag == "scene") {
        Scene scene;
        scene.Root = std::move(root);
        job.Emit(self.Find("name") ? *self.Find("name") : Stem(path), std::move(scene), bundle);
    } else if (self.Tag == "templates") {
        for (NodeDef& node : root.Children) {
            const std::string name = Required(node.Self, "name");
            Template original;
            original.Root = std::move(node);
            job.Emit(name, std::move(original), bundle);
        }
    } else {
        Fail(self, "the root is <scene>, <templates> or <nodes>, not <{}>", self.Tag);
    }
}

}  // namespace tarnwick::compiler
