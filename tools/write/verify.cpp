/*
 * Holds a file just written against what was meant, before it may take its target's place. The
 * length is judged first, then the file is read back and compared, and last its content goes to
 * the check for its kind. WriteBatch::TryAdd calls CheckSize before it makes a temporary, and
 * VerifyWritten on the finished temporary.
 */
#include "write/verify.h"

#include <cstring>

#include "data/file_read.h"
#include "data/level_file.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "edit/piece_file.h"

namespace brevane::tool {

namespace {

// A piece is not among these, so the size limit does not bind it, though VerifyWritten still reads
// it back.
bool IsDataFile(OutputKind kind) {
    return kind == OutputKind::level || kind == OutputKind::palette || kind == OutputKind::sprite_bank ||
           kind == OutputKind::language;
}

}  // namespace

Expected<void, std::string> CheckSize(OutputKind kind, std::size_t length) {
    if (IsDataFile(kind) && length > kDataFileMostBytes) {
        return Unexpected("would be " + std::to_string(length) + " bytes, more than the " +
                          std::to_string(kDataFileMostBytes) + " a data file may hold");
    }
    return {};
}

Expected<void, std::string> VerifyWritten(OutputKind kind, const std::filesystem::path& written,
                                          const std::uint8_t* bytes, std::size_t length) {
    if (Expected<void, std::string> size = CheckSize(kind, length); !size) {
        return size;
    }
    if (!IsDataFile(kind) && kind != OutputKind::piece) {
        return {};  // the outside formats are read by other programs; their writers are tested for that
    }
    const FileRead read = ReadRegularFile(written);
    if (read.status != FileRead::Status::ok) {
        return Unexpected("could not be read back: " +
                          (read.problem.empty() ? std::string("it is gone") : read.problem));
    }
    // The lengths are compared first, so memcmp stays within both buffers; for an empty file it is
    // not called at all, as either pointer may then be null.
    if (read.bytes.size() != length || (length > 0 && std::memcmp(read.bytes.data(), bytes, length) != 0)) {
        return Unexpected(std::string("read back other bytes than were written"));
    }
    // Stays empty when the content is accepted. A level and a palette are judged by their size
    // alone, a sprite bank by its bytes.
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
        // Returns from here, since the refusal below speaks of the viewer.
        case OutputKind::piece: {
            const Expected<Piece, std::string> piece = DecodePiece(read.bytes.data(), read.bytes.size());
            if (!piece) {
                return Unexpected("would not read back as a piece: " + piece.error());
            }
            return {};
        }
        default:
            break;  // any bytes the file read takes are a language file
    }
    if (!refusal.empty()) {
        return Unexpected("would be refused by the viewer: " + refusal);
    }
    return {};
}

}  // namespace brevane::tool
