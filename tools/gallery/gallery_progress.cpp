#include "gallery/gallery_progress.h"

#include <iostream>

#include "platform/terminal.h"

namespace brevane::tool {

GalleryProgress::GalleryProgress(std::size_t levels) : total(levels), terminal(ErrorsGoToATerminal()) {}

std::string GalleryProgress::Line(std::size_t done, const std::string& name) const {
    return "brevane-tool: gallery: level " + std::to_string(done) + " of " + std::to_string(total) + ": " + name;
}

void GalleryProgress::Done(std::size_t done, const std::string& name) {
    if (terminal) {
        // Written over in place; the spaces clear a longer name before it.
        std::cerr << '\r' << Line(done, name) << std::string(name.size() < 40 ? 40 - name.size() : 0, ' ')
                  << std::flush;
        shown = true;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!shown || done == total || now - last >= kProgressInterval) {
        std::cerr << Line(done, name) << '\n' << std::flush;
        shown = true;
        last = now;
    }
}

void GalleryProgress::End() {
    if (terminal && shown) {
        std::cerr << '\n';
    }
}

}  // namespace brevane::tool
