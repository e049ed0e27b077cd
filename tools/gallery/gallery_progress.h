#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace brevane::tool {

// The gallery's progress on standard error. On a terminal, one line written
// over in place at every level. Elsewhere (a log, a pipe, an editor's pane,
// where a carriage return moves nothing) a line of its own at the first level,
// then one every few seconds at most, and one at the last.
class GalleryProgress {
public:
    explicit GalleryProgress(std::size_t levels);
    // The done-th level (from 1) is drawn.
    void Done(std::size_t done, const std::string& name);
    // Ends the terminal's line, so that what follows starts a line of its own.
    void End();

private:
    std::string Line(std::size_t done, const std::string& name) const;

    std::size_t total_;
    bool terminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_;
};

// The longest a log waits for a progress line.
constexpr std::chrono::seconds kProgressInterval{3};

}  // namespace brevane::tool
