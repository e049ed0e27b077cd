/*
 * Turns a piece into the bytes of a piece file and back. Encoding writes the header, the heights
 * and the objects in one pass and checks nothing. Decoding goes from the cheapest test to the
 * dearest: the header's length, magic, version and counts, then the exact length those counts call
 * for, and only then are the arrays made and filled. CheckPiece has the last word, on the objects'
 * kinds and places, which no length can vouch for.
 */
#include "edit/piece_file.h"

#include <cstring>
#include <utility>

namespace brevane {

namespace {

// Writes the low byte first, whatever the machine's own order. Bits above the sixteenth are lost,
// so value must be below 65536.
void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Reads byte by byte, so at needs no alignment. Bytes 0x34 0x12 give 0x1234.
unsigned Get16(const std::uint8_t* at) { return at[0] | static_cast<unsigned>(at[1]) << 8; }

// The magic as a message shows it: printable bytes as they are, others as \xNN.
std::string Shown(const std::uint8_t* bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t c = bytes[i];
        // The quote and the backslash are escaped as well, or they would pass for the end of the
        // quoted text or the start of an escape. A line feed shows as \x0a.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            shown += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return shown;
}

}  // namespace

// The header takes its sides from the piece and the heights are written as many as there are, so
// the two must agree or DecodePiece refuses the result. An empty piece, of width 0, is refused
// there too.
std::vector<std::uint8_t> EncodePiece(const Piece& piece) {
    std::vector<std::uint8_t> out(kPieceMagic, kPieceMagic + sizeof kPieceMagic);
    out.reserve(kPieceHeaderBytes + 2 * piece.heights.size() + kPieceObjectBytes * piece.objects.size());
    Put16(out, kPieceVersion);
    Put16(out, static_cast<unsigned>(piece.width));
    Put16(out, static_cast<unsigned>(piece.height));
    Put16(out, static_cast<unsigned>(piece.objects.size()));
    for (const std::uint16_t height : piece.heights) {
        Put16(out, height);
    }
    for (const PieceObject& object : piece.objects) {
        out.push_back(object.kind);
        out.push_back(static_cast<std::uint8_t>(object.model));
        out.push_back(object.owner);
        out.push_back(object.x);
        out.push_back(object.z);
    }
    return out;
}

Expected<Piece, std::string> DecodePiece(const std::uint8_t* bytes, std::size_t length) {
    if (length < kPieceHeaderBytes) {
        return Unexpected(std::to_string(length) + " bytes, a piece file has at least " +
                          std::to_string(kPieceHeaderBytes));
    }
    if (std::memcmp(bytes, kPieceMagic, sizeof kPieceMagic) != 0) {
        return Unexpected("magic \"" + Shown(bytes) + "\", must be \"BVPC\"");
    }
    const unsigned version = Get16(bytes + 4);
    const unsigned width = Get16(bytes + 6);
    const unsigned height = Get16(bytes + 8);
    const unsigned count = Get16(bytes + 10);
    // The version is judged before the sizes, so that a file of another version is reported as
    // such and not by a size that looks wrong.
    if (version != kPieceVersion) {
        return Unexpected("version " + std::to_string(version) + ", only " + std::to_string(kPieceVersion) +
                          " is read");
    }
    for (const auto& [what, value] : {std::pair{"width", width}, {"height", height}}) {
        if (value < 1 || value > static_cast<unsigned>(Piece::kMostSide)) {
            return Unexpected(std::string(what) + " " + std::to_string(value) + " is outside 1.." +
                              std::to_string(Piece::kMostSide));
        }
    }
    if (count > Piece::kMostObjects) {
        return Unexpected(std::to_string(count) + " objects, more than the " + std::to_string(Piece::kMostObjects) +
                          " a level holds");
    }
    // Small enough by now that no sum overflows.
    const std::size_t cells = static_cast<std::size_t>(width) * height;
    const std::size_t expected = kPieceHeaderBytes + 2 * cells + kPieceObjectBytes * count;
    // Equality catches a file cut short and one with bytes left over. A 2 x 1 piece with one
    // object must have 12 + 4 + 5 = 21 bytes. Once this holds, the reads below need no bounds
    // checks of their own.
    if (length != expected) {
        return Unexpected(std::to_string(length) + " bytes, a piece of " + std::to_string(width) + " x " +
                          std::to_string(height) + " cells and " + std::to_string(count) + " objects has " +
                          std::to_string(expected));
    }
    Piece piece;
    piece.width = static_cast<int>(width);
    piece.height = static_cast<int>(height);
    piece.heights.resize(cells);
    const std::uint8_t* at = bytes + kPieceHeaderBytes;
    for (std::size_t i = 0; i < cells; ++i, at += 2) {
        piece.heights[i] = static_cast<std::uint16_t>(Get16(at));
    }
    piece.objects.resize(count);
    for (PieceObject& object : piece.objects) {
        // The model is the one signed field: byte 0xFF is read as -1.
        object = {at[0], static_cast<std::int8_t>(at[1]), at[2], at[3], at[4]};
        at += kPieceObjectBytes;
    }
    if (Expected<void, std::string> sound = CheckPiece(piece); !sound) {
        return Unexpected(std::move(sound).error());
    }
    return piece;
}

}  // namespace brevane
