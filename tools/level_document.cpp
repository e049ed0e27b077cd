/*
 * Reads a level file that its loader would take and builds an editable document from the bytes; a
 * reported problem or a lack of memory while building becomes a ToolError that begins with the
 * file's name.
 */
#include "level_document.h"

#include <new>

#include "known_file.h"
#include "tool_error.h"

namespace brevane::tool {

LevelDocument ReadLevelDocument(const std::string& path) {
    const DataFile file = ReadKnownFile(path, FileKind::level);
    try {
        std::string problem;
        LevelDocument document = LevelDocument::FromBytes(file.bytes.data(), file.bytes.size(), problem);
        if (!problem.empty()) {
            throw ToolError(ShownName(file) + ": " + problem);
        }
        return document;
    } catch (const std::bad_alloc&) {
        throw ToolError(ShownName(file) + ": no memory to edit it");
    }
}

}  // namespace brevane::tool
