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

std::string LoadVerdict::Line(const std::string& shown) const {
    std::string line = shown.empty() ? found.generic_string() : shown;
    line += ": ";
    line += Text();
    return line;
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
            verdict.outcome = refusal.empty() ? LoadVerdict::Outcome::loaded : LoadVerdict::Outcome::refused;
            verdict.reason = std::move(refusal);
            break;
    }
    return verdict;
}

}  // namespace brevane
