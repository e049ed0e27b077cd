// brevane-draw-timing LEVEL [PALETTE]: how long this machine's native build
// takes to draw the map of a level file as the viewer shows it (its bytes
// parsed into a Level, then DrawMap into a 768 x 768 picture of its own, as
// the page's editor draws it after each dab): the median of 31 rounds in milliseconds,
// on one line. The page's editor test sets the time from a dab's mouse event
// to the redrawn map against it, in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "data/data_file.h"
#include "data/palette.h"
#include "display/rgb_picture.h"
#include "render/frame.h"
#include "world/level.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: brevane-draw-timing LEVEL [PALETTE]\n");
        return 2;
    }
    const brevane::DataFile level = brevane::ReadDataFile(argv[1]);
    if (level.status != brevane::DataFile::Status::ok) {
        std::fprintf(stderr, "brevane-draw-timing: %s cannot be read\n", argv[1]);
        return 2;
    }
    brevane::palette = new brevane::Palette{};
    if (argc == 3) {
        brevane::LoadPalette(argv[2], brevane::palette);
    }
    std::vector<double> times;
    for (int round = 0; round < 31; ++round) {
        const auto start = std::chrono::steady_clock::now();
        brevane::Level shown("");  // the empty path names no file: the level comes from the bytes alone
        shown.Parse(level.bytes.data(), level.bytes.size());
        brevane::RgbPicture picture(768, 768);
        brevane::DrawMap(shown.landscape.get(), picture);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%.3f\n", times[times.size() / 2]);
    return 0;
}
