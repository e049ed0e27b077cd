#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/expected.h"
#include "edit/piece.h"

namespace brevane {

// The piece file: the clipboard as a file of its own, so that a piece moves
// between levels and data sets. Every number little-endian:
//   bytes 0..3    "BVPC"
//   bytes 4..5    the version, 1
//   bytes 6..7    the width, 1..128
//   bytes 8..9    the height, 1..128
//   bytes 10..11  the number of objects, 0..2000
//   bytes 12..    width x height heights of 16 bits, row by row, then each
//                 object in 5 bytes: kind (1 a unit, 2 a building), model
//                 (signed), owner, x (0..2 width - 1) and z (0..2 height - 1),
//                 counted from the piece's top-left corner.
// Nothing follows the last object: the file is exactly
// 12 + 2 width height + 5 objects bytes long.
constexpr char kPieceMagic[4] = {'B', 'V', 'P', 'C'};
constexpr std::size_t kPieceHeaderBytes = 12;
constexpr std::size_t kPieceObjectBytes = 5;
constexpr std::uint16_t kPieceVersion = 1;

std::vector<std::uint8_t> EncodePiece(const Piece& piece);

// The piece in bytes, or why they are none. Trusts none of its counts: the
// sizes are held to their limits, and to the length, before anything is read
// or made of them.
Expected<Piece, std::string> DecodePiece(const std::uint8_t* bytes, std::size_t length);

}  // namespace brevane
