/*
 * Reads a level file, stops through Require when its verdict is not a loaded one, and only then
 * parses the bytes into a document.
 */
#include "helpers/level_document.h"

#include <new>

#include "data/level_file.h"
#include "helpers/known_file.h"
#include "report/tool_error.h"

namespace brevane::tool {

LevelDocument ReadLevelDocument(const std::string& path) {
    const LevelFileRead file = ReadLevelFile(path);
    Require(file.verdict);
    // Taken before the try block, so that the handler below can name the file too.
    const std::string name = FoundName(file.verdict.found);
    try {
        Expected<LevelDocument, std::string> document = LevelDocument::FromBytes(file.bytes.data(), file.bytes.size());
        if (!document) {
            throw ToolError(name + ": " + document.error());
        }
        return *std::move(document);
    } catch (const std::bad_alloc&) {
        throw ToolError(name + ": no memory to edit it");
    }
}

}  // namespace brevane::tool
