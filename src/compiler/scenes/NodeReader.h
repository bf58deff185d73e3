#pragma once

#include <string>

#include "compiler/Build.h"
#include "engine/scene/Template.h"

namespace tarnwick::compiler {

/// Reads a file of nodes (docs/content.md) and resolves its styles, includes and repeats. The result stands for
/// the file's root element: `Self` has that element's tag and attributes.
NodeDef ReadNodes(Job& job, const std::string& path);

/// The same for a text that a step has generated; `path` only names it in messages.
NodeDef ReadNodes(Job& job, const std::string& path, const std::string& text);

/// Emits a `<scene>`, or each node of a `<templates>`, into the bundle that the root names.
void EmitNodes(Job& job, const std::string& path, NodeDef root);

}  // namespace tarnwick::compiler
