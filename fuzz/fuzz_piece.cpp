// The piece file reader on hostile bytes. A piece it takes writes back to the
// very same bytes (every byte of the format means something), and pastes
// into a sample level, turned and mirrored as its first bytes say, without
// harm: undone, the level is the sample again.
#include <string>
#include <vector>

#include "edit/editor.h"
#include "edit/piece_file.h"
#include "fuzz_sample.h"

namespace {

using namespace brevane;

const std::vector<std::uint8_t>& SampleLevel() {
    static const std::vector<std::uint8_t> level = fuzz::SampleLevelFile(5);
    return level;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Expected<Piece, std::string> piece = DecodePiece(data, size);
    if (!piece) {
        const std::string& problem = piece.error();
        if (problem.empty() || problem.find_first_of("\n\r") != std::string::npos || problem.size() > 200) {
            __builtin_trap();
        }
        return 0;
    }
    if (EncodePiece(*piece) != std::vector<std::uint8_t>(data, data + size)) {
        __builtin_trap();
    }
    Editor editor(LevelDocument::FromBytes(SampleLevel().data(), SampleLevel().size()).value());
    if (!editor.AddPiece("p", *std::move(piece))) {
        __builtin_trap();  // what the reader takes, the editor takes
    }
    Pasting paste;
    paste.piece = "p";
    paste.at = {static_cast<int>(data[4]) - 127, static_cast<int>(data[5]) - 127};
    paste.turn = data[6] % 4;
    paste.mirror = static_cast<Mirror>(data[7] % 3);
    paste.heights = static_cast<PasteHeights>(data[8] % 4);
    (void)editor.Run(SymmetryChoice{static_cast<Symmetry>(data[9] % 5)});
    (void)editor.Run(paste);  // may find no room for the objects
    while (editor.Undo()) {
    }
    if (editor.Document().Bytes() != SampleLevel()) {
        __builtin_trap();
    }
    return 0;
}
