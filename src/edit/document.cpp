/*
 * Holds a level as its file bytes beside the decoded heights and records. Height edits touch just
 * the decoded array, and Bytes writes them into a copy of the file; record edits change the file
 * bytes and are decoded again.
 */
#include "edit/document.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace brevane {

Expected<LevelDocument, std::string> LevelDocument::FromBytes(const std::uint8_t* image, std::size_t length) {
    // A null image counts as length 0, so LevelProblem decides about it before a byte is read.
    std::string problem = LevelProblem(image == nullptr ? 0 : length);
    if (!problem.empty()) {
        return Unexpected(std::move(problem));
    }
    LevelDocument document;
    auto read = std::make_unique<LevelImage>();
    ReadLevelImage(image, length, *read);
    document.file_.assign(image, image + length);
    document.heights_ = read->heights;
    document.records_ = read->records;
    return document;
}

std::vector<std::uint8_t> LevelDocument::Bytes() const {
    std::vector<std::uint8_t> file = file_;
    if (file.empty()) {
        return file;
    }
    // The records need no such pass, since SetRecord writes them into file_ itself.
    for (std::size_t cell = 0; cell < kLevelCells; ++cell) {
        WriteLevelHeight(cell, heights_[cell], file);
    }
    return file;
}

LevelImage LevelDocument::Image() const {
    LevelImage image;
    image.heights = heights_;
    image.records = records_;
    return image;
}

RecordBytes LevelDocument::RawRecord(std::size_t k) const {
    RecordBytes bytes;
    // k must name a record of a loaded level: an empty document has no bytes here.
    const auto first = file_.begin() + static_cast<std::ptrdiff_t>(kLevelRecordsOffset + kLevelRecordBytes * k);
    std::copy(first, first + kLevelRecordBytes, bytes.begin());
    return bytes;
}

void LevelDocument::SetRecord(std::size_t k, const RecordBytes& bytes) {
    std::copy(bytes.begin(), bytes.end(),
              file_.begin() + static_cast<std::ptrdiff_t>(kLevelRecordsOffset + kLevelRecordBytes * k));
    records_[k] = DecodeLevelRecord(bytes.data());
}

}  // namespace brevane
