/*
 * Says in words why a data file would not load. A failed read is answered from its status alone;
 * only bytes that were read go to the check of their format.
 */
#include "data/load_problem.h"

#include "data/level_file.h"
#include "data/palette.h"
#include "data/sprite_bank.h"

namespace brevane {

std::string LoadProblem(const DataFile& file, FileKind kind) {
    if (file.status == DataFile::Status::missing) {
        return "missing";
    }
    if (file.status == DataFile::Status::unreadable) {
        return "unreadable: " + file.problem;
    }
    std::string refusal;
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
    // An empty refusal is returned bare, since the prefix alone would make a file that loads look
    // refused.
    return refusal.empty() ? refusal : "refused: " + refusal;
}

std::string LoadProblem(const std::string& path, FileKind kind) { return LoadProblem(ReadDataFile(path), kind); }

}  // namespace brevane
