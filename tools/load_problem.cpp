/*
 * Decides whether a data file would load and words the reason when it would not. The LoadProblem
 * overloads give that reason as text, while ReadKnownFile throws it and otherwise hands the file
 * on. Plain input files take a separate way through ReadInputFile, which checks only that they
 * could be read.
 */
#include "load_problem.h"


#include "data/palette.h"
#include "data/sprite_bank.h"
#include <algorithm>

#include "data/file_read.h"
#include "data/level_file.h"
#include "tool_error.h"

namespace brevane::tool {

std::string LoadProblem(const DataFile& file, FileKind kind) {
    if (file.status == DataFile::Status::missing) {
        return "missing";
    }
    if (file.status == DataFile::Status::unreadable) {
        return "unreadable: " + file.problem;
    }
    std::string refusal;
    // The content is judged only once the file has been read; palettes and levels are judged by
    // their size alone, sprite banks by their bytes too.
    switch (kind) {
        case FileKind::palette:
            refusal = PaletteProblem(file.bytes.size());
            break;
        case FileKind::sprite_bank:
            refusal = SpriteBankProblem(file.bytes.data(), file.bytes.size());
            break;
        case FileKind::language:
            break;  // any content is a language file
        case FileKind::level:
            refusal = LevelProblem(file.bytes.size());
            break;
    }
    return refusal.empty() ? refusal : "refused: " + refusal;
}

std::string LoadProblem(const std::string& path, FileKind kind) { return LoadProblem(ReadDataFile(path), kind); }

std::string GamePathShown(const char* game_path) {
    std::string name = game_path;
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string ShownName(const DataFile& file) { return file.found.generic_string(); }

DataFile ReadKnownFile(const std::string& path, FileKind kind) {
    DataFile file = ReadDataFile(path);
    const std::string problem = LoadProblem(file, kind);
    if (!problem.empty()) {
        throw ToolError(ShownName(file) + ": " + problem);
    }
    return file;
}

void RefuseFile(const std::string& path, FileKind kind) {
    // Reads the file again to find the reason, and normally throws here.
    const DataFile file = ReadKnownFile(path, kind);
    throw ToolError(ShownName(file) + ": cannot be loaded");  // it changed since the loader read it
}

std::vector<std::uint8_t> ReadInputFile(const std::filesystem::path& path) {
    FileRead read = ReadRegularFile(path);
    if (read.status == FileRead::Status::missing) {
        throw ToolError(path.string() + ": missing");
    }
    if (read.status == FileRead::Status::unreadable) {
        throw ToolError(path.string() + ": unreadable: " + read.problem);
    }
    // A member is not moved implicitly on return, so without std::move the whole content would be
    // copied.
    return std::move(read.bytes);
}

}  // namespace brevane::tool
