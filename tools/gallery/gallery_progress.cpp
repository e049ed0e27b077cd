/*
 * Reports the gallery's levels on standard error, in one of two ways that the constructor picks
 * once for the whole run. Done is called for each level and End after the last one.
 */
#include "gallery/gallery_progress.h"

#include <iostream>

#include "platform/terminal.h"

namespace brevane::tool {

GalleryProgress::GalleryProgress(std::size_t levels) : total_(levels), terminal_(ErrorsGoToATerminal()) {}

std::string GalleryProgress::Line(std::size_t done, const std::string& name) const {
    return "brevane-tool: gallery: level " + std::to_string(done) + " of " + std::to_string(total_) + ": " + name;
}

void GalleryProgress::Done(std::size_t done, const std::string& name) {
    if (terminal_) {
        // Written over in place; the spaces clear a longer name before it.
        std::cerr << '\r' << Line(done, name) << std::string(name.size() < 40 ? 40 - name.size() : 0, ' ')
                  << std::flush;
        shown_ = true;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // last_ means nothing before the first line, so shown_ lets that line through whatever the
    // time.
    if (!shown_ || done == total_ || now - last_ >= kProgressInterval) {
        std::cerr << Line(done, name) << '\n' << std::flush;
        shown_ = true;
        last_ = now;
    }
}

void GalleryProgress::End() {
    // If no level was reported there is no open line to end.
    if (terminal_ && shown_) {
        std::cerr << '\n';
    }
}

}  // namespace brevane::tool
