/*
 * Turns failed loads and reads into ToolError, so that callers go on only with data they can use,
 * and shows game paths with forward slashes.
 */
#include "helpers/known_file.h"

#include <algorithm>

#include "data/file_read.h"
#include "report/tool_error.h"

namespace brevane::tool {

std::string GamePathShown(const char* game_path) {
    std::string name = game_path;
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

void Require(const LoadVerdict& verdict, const std::string& shown, const std::string& hint) {
    if (!verdict.Loaded()) {
        throw ToolError(verdict.Line(shown) + hint);
    }
}

std::vector<std::uint8_t> ReadInputFile(const std::filesystem::path& path) {
    FileRead read = ReadRegularFile(path);
    if (read.status == FileRead::Status::missing) {
        throw ToolError(path.string() + ": missing");
    }
    if (read.status == FileRead::Status::unreadable) {
        throw ToolError(path.string() + ": unreadable: " + read.problem);
    }
    // bytes is a member, which a return does not move by itself; without std::move the whole file
    // would be copied.
    return std::move(read.bytes);
}

}  // namespace brevane::tool
