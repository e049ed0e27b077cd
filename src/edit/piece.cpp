/*
 * Checks, cuts out, turns and mirrors rectangles of map cells together with the objects on them.
 * Each operation that changes a piece works on a copy and returns it, so results can be passed on
 * from one to the next. Heights go by cell, but objects count in half cells, so an object's cell
 * is its coordinate halved and its limits are twice the piece's sides. Only CheckPiece tests its
 * input; the others need a box inside the map or a piece that would pass that check.
 */
#include "edit/piece.h"

#include <utility>

namespace brevane {

Expected<void, std::string> CheckPiece(const Piece& piece) {
    const auto outside = [](const char* what, long long value, long long highest) {
        return Unexpected(std::string(what) + " " + std::to_string(value) + " is outside 1.." +
                          std::to_string(highest));
    };
    // Both sides are held to their range before they are multiplied below, so the product stays
    // small: at most 128 x 128 = 16384 cells.
    if (piece.width < 1 || piece.width > Piece::kMostSide) {
        return outside("width", piece.width, Piece::kMostSide);
    }
    if (piece.height < 1 || piece.height > Piece::kMostSide) {
        return outside("height", piece.height, Piece::kMostSide);
    }
    const auto cells = static_cast<std::size_t>(piece.width * piece.height);
    if (piece.heights.size() != cells) {
        return Unexpected(std::to_string(piece.heights.size()) + " heights, not the " + std::to_string(cells) + " of " +
                          std::to_string(piece.width) + " x " + std::to_string(piece.height) + " cells");
    }
    if (piece.objects.size() > Piece::kMostObjects) {
        return Unexpected(std::to_string(piece.objects.size()) + " objects, more than the " +
                          std::to_string(Piece::kMostObjects) + " a level holds");
    }
    for (std::size_t i = 0; i < piece.objects.size(); ++i) {
        const PieceObject& object = piece.objects[i];
        const std::string which = "object " + std::to_string(i);
        if (object.kind != kKindUnit && object.kind != kKindBuilding) {
            return Unexpected(which + " has kind " + std::to_string(object.kind) +
                              ", not 1 (a unit) or 2 (a building)");
        }
        if (object.x >= 2 * piece.width || object.z >= 2 * piece.height) {
            return Unexpected(which + " stands at " + std::to_string(object.x) + "," + std::to_string(object.z) +
                              ", outside the piece's 0.." + std::to_string(2 * piece.width - 1) + ",0.." +
                              std::to_string(2 * piece.height - 1));
        }
    }
    return {};
}

Piece CopyPiece(const LevelDocument& document, const CellBox& box) {
    Piece piece;
    piece.width = box.Right() - box.Left() + 1;
    piece.height = box.Bottom() - box.Top() + 1;
    piece.heights.reserve(static_cast<std::size_t>(piece.width * piece.height));
    for (int z = box.Top(); z <= box.Bottom(); ++z) {
        for (int x = box.Left(); x <= box.Right(); ++x) {
            piece.heights.push_back(document.HeightAt(x, z));
        }
    }
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        const LevelRecord& r = document.Record(k);
        // A record's place halved is its cell. With a box whose left column is 10, a record at x
        // 23 stands in column 11 and is kept as 23 - 20 = 3.
        if (IsObject(r) && box.Contains(r.x / 2, r.z / 2)) {
            piece.objects.push_back({r.kind, r.model, r.owner, static_cast<std::uint8_t>(r.x - 2 * box.Left()),
                                     static_cast<std::uint8_t>(r.z - 2 * box.Top())});
        }
    }
    return piece;
}

Piece TurnPiece(const Piece& piece, int quarter_turns) {
    Piece turned = piece;
    // Brings a count outside 0..3, negative ones too, into that range: -1 becomes (-1 + 4) % 4 =
    // 3. With 0 the copy is returned as it is.
    for (int turn = 0; turn < (quarter_turns % 4 + 4) % 4; ++turn) {
        // What the move leaves in turned is not relied on: sides, heights and objects are all set
        // again below. The heights need their full size first, since the loop fills them out of
        // order.
        const Piece from = std::move(turned);
        turned.width = from.height;
        turned.height = from.width;
        turned.heights.assign(from.heights.size(), 0);
        for (int z = 0; z < from.height; ++z) {
            for (int x = 0; x < from.width; ++x) {
                turned.heights[static_cast<std::size_t>((from.height - 1 - z) + x * turned.width)] =
                    from.HeightAt(x, z);
            }
        }
        turned.objects = from.objects;
        for (PieceObject& object : turned.objects) {
            const int x = object.x;
            // In a 3 x 2 piece an object at 5,0 goes to 3,5, and its cell 2,0 to 1,2. The old x is
            // saved above because this line overwrites it before z takes it.
            object.x = static_cast<std::uint8_t>(2 * from.height - 1 - object.z);
            object.z = static_cast<std::uint8_t>(x);
        }
    }
    return turned;
}

Piece MirrorPiece(const Piece& piece, Mirror mirror) {
    Piece mirrored = piece;
    if (mirror == Mirror::none) {
        return mirrored;
    }
    const bool across = mirror == Mirror::left_right;
    for (int z = 0; z < piece.height; ++z) {
        for (int x = 0; x < piece.width; ++x) {
            const int mx = across ? piece.width - 1 - x : x;
            const int mz = across ? z : piece.height - 1 - z;
            mirrored.heights[static_cast<std::size_t>(mx + mz * piece.width)] = piece.HeightAt(x, z);
        }
    }
    for (PieceObject& object : mirrored.objects) {
        if (across) {
            // At width 3 an object at x 0 goes to 5 and one at 1 to 4: the halves of the cell
            // change sides along with the cells.
            object.x = static_cast<std::uint8_t>(2 * piece.width - 1 - object.x);
        } else {
            object.z = static_cast<std::uint8_t>(2 * piece.height - 1 - object.z);
        }
    }
    return mirrored;
}

}  // namespace brevane
