#include "write/verify.h"

#include <cstring>

#include "data/file_read.h"
#include "data/level_file.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "edit/piece_file.h"

namespace brevane::tool {

namespace {

bool IsDataFile(OutputKind kind) {
    return kind == OutputKind::level || kind == OutputKind::palette || kind == OutputKind::sprite_bank ||
           kind == OutputKind::language;
}

}  // namespace

std::string SizeRefusal(OutputKind kind, std::size_t length) {
    if (IsDataFile(kind) && length > kDataFileMostBytes) {
        return "would be " + std::to_string(length) + " bytes, more than the " + std::to_string(kDataFileMostBytes) +
               " a data file may hold";
    }
    return "";
}

std::string VerifyWritten(OutputKind kind, const std::filesystem::path& written, const std::uint8_t* bytes,
                          std::size_t length) {
    const std::string too_large = SizeRefusal(kind, length);
    if (!too_large.empty()) {
        return too_large;
    }
    if (!IsDataFile(kind) && kind != OutputKind::piece) {
        return "";  // the outside formats are read by other programs; their writers are tested for that
    }
    const FileRead read = ReadRegularFile(written);
    if (read.status != FileRead::Status::ok) {
        return "could not be read back: " + (read.problem.empty() ? std::string("it is gone") : read.problem);
    }
    if (read.bytes.size() != length || (length > 0 && std::memcmp(read.bytes.data(), bytes, length) != 0)) {
        return "read back other bytes than were written";
    }
    std::string refusal;
    switch (kind) {
        case OutputKind::level:
            refusal = LevelProblem(read.bytes.size());
            break;
        case OutputKind::palette:
            refusal = PaletteProblem(read.bytes.size());
            break;
        case OutputKind::sprite_bank:
            refusal = SpriteBankProblem(read.bytes.data(), read.bytes.size());
            break;
        case OutputKind::piece: {
            const Expected<Piece, std::string> piece = DecodePiece(read.bytes.data(), read.bytes.size());
            return piece ? "" : "would not read back as a piece: " + piece.error();
        }
        default:
            break;  // any bytes the file read takes are a language file
    }
    return refusal.empty() ? "" : "would be refused by the viewer: " + refusal;
}

}  // namespace brevane::tool
