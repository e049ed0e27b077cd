/*
 * Judges the read of a data file and words the result. Both forms of Judge end in the one that
 * takes a DataFile, so status and refusal are weighed in one place, and Text and Line only put the
 * stored outcome into words.
 */
#include "data/load_verdict.h"

namespace brevane {

std::string LoadVerdict::Text() const {
    switch (outcome) {
        case Outcome::loaded:
            return "ok";
        case Outcome::missing:
            return "missing";
        case Outcome::unreadable:
            return "unreadable: " + (reason.empty() ? std::string("no reason given") : reason);
        case Outcome::refused:
            return "refused: " + (reason.empty() ? std::string("no reason given") : reason);
    }
    return "missing";
}

std::string FoundName(const std::filesystem::path& path) {
    // u8string yields char8_t in C++20, which std::string does not take directly, hence the copy
    // through iterators.
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

std::string LoadVerdict::Line(const std::string& shown) const {
    std::string line = shown.empty() ? FoundName(found) : shown;
    line += ": ";
    line += Text();
    return line;
}

LoadVerdict Judge(const FileRead& read, const std::filesystem::path& found, std::string refusal) {
    DataFile file;
    file.found = found;
    // Any status but ok and missing becomes unreadable. The others list stays empty, as an exact
    // path involves no search for spellings.
    file.status = read.status == FileRead::Status::ok        ? DataFile::Status::ok
                  : read.status == FileRead::Status::missing ? DataFile::Status::missing
                                                             : DataFile::Status::unreadable;
    file.problem = read.problem;
    return Judge(file, std::move(refusal));
}

LoadVerdict Judge(const DataFile& file, std::string refusal) {
    LoadVerdict verdict;
    verdict.found = file.found;
    verdict.others = file.others;
    switch (file.status) {
        case DataFile::Status::missing:
            verdict.outcome = LoadVerdict::Outcome::missing;
            break;
        case DataFile::Status::unreadable:
            verdict.outcome = LoadVerdict::Outcome::unreadable;
            verdict.reason = file.problem;
            break;
        case DataFile::Status::ok:
            // The test must precede the move on the next line, which may empty refusal. In the two
            // cases above refusal goes unused, so a missing level is not also called too short.
            verdict.outcome = refusal.empty() ? LoadVerdict::Outcome::loaded : LoadVerdict::Outcome::refused;
            verdict.reason = std::move(refusal);
            break;
    }
    return verdict;
}

}  // namespace brevane
