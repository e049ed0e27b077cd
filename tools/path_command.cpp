// brevane-tool path [--data DIR] --from X,Z --to X,Z [-o FILE.png]
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/app.h"
#include "commands.h"
#include "data_folder.h"
#include "display/video.h"
#include "load_problem.h"
#include "path/path_finder.h"
#include "frame_png.h"
#include "world/level.h"
#include "world/scale.h"

namespace brevane::tool {

namespace {

// Reads "12,7" as x = 12, y = 7, where y carries the level's Z. Spaces around the numbers are
// skipped. After them only the end of the text is accepted, so "12,7x" is refused; eof() is tested
// rather than the stream's state because std::ws may set the fail bit when the end was already
// reached.
PathPoint ParsePoint(const std::string& option, const std::string& text) {
    std::istringstream in(text);
    PathPoint point;
    char comma = 0;
    if (!(in >> point.x >> comma >> point.y) || comma != ',' || !(in >> std::ws).eof()) {
        throw ToolError(option + ": \"" + text + "\" is not X,Z (two whole numbers)");
    }
    return point;
}

// Each level point becomes a square of scale x scale pixels whose first corner is (scale * x,
// scale * y), so neighbouring points touch in the picture.
void DrawPath(const std::vector<PathPoint>& path) {
    const Colour white{255, 255, 255, 0};
    for (const PathPoint& point : path) {
        for (int i = 0; i < scale; ++i) {
            for (int j = 0; j < scale; ++j) {
                PutPixel(scale * point.x + j, scale * point.y + i, white);
            }
        }
    }
}

}  // namespace

// The callback parses both points, loads the level, searches, prints the points and the cost, and
// draws the map if asked to.
void AddPathCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("path", "Find a shortest path over the land of a level, around the water");
    auto folder = std::make_shared<std::string>(".");
    auto from = std::make_shared<std::string>();
    auto to = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    command->add_option("--data", *folder, "Folder of the data set")->capture_default_str();
    command->add_option("--from", *from, "Start, in level coordinates 0..255")->required();
    command->add_option("--to", *to, "Goal, in level coordinates 0..255")->required();
    command->add_option("-o,--output", *output, "Also write the map with the path drawn over it as a PNG");
    command->callback([folder, from, to, output, &status] {
        const PathPoint start = ParsePoint("--from", *from);
        const PathPoint goal = ParsePoint("--to", *to);
        // Must come before EnterDataFolder: a relative output name is meant from the folder the
        // user started in, not from the data folder.
        const std::filesystem::path target = output->empty() ? std::filesystem::path() : Absolute(*output);
        EnterDataFolder(*folder);

        LoadData();
        // A null landscape means the level did not load, so its file is read here to find the
        // reason for the message.
        if (level->landscape == nullptr) {
            const DataFile file = ReadDataFile(kLevelPath);
            throw ToolError(ShownName(file) + ": " + LoadProblem(file, FileKind::level));
        }
        // This unit exists only to give the search its start. The finder receives its address, so
        // it is declared first and outlives the finder.
        Unit walker(0);
        walker.location.x = static_cast<float>(start.x);
        walker.location.z = static_cast<float>(start.y);
        // PathPoint's y is the Z coordinate here as well, matching the walker's location.z above.
        PathFinder finder(&walker, goal.x, goal.y, level->landscape.get());
        const bool found = finder.Search() == 1;
        for (const PathPoint& point : finder.Path()) {
            std::cout << point.x << ' ' << point.y << '\n';
        }
        if (found) {
            char cost[64];
            std::snprintf(cost, sizeof cost, "cost %.3f", finder.Cost());
            std::cout << cost << '\n';
        } else {
            std::cout << "no path\n";
        }
        // Runs whether or not a path was found, and the lambda may hold finder by reference
        // because it is passed straight to this call.
        if (!target.empty()) {
            WriteFramePng(level->landscape.get(), [&finder] { DrawPath(finder.Path()); }, target);
        }
        // 1 means that the search ran and found no path; bad arguments and files that do not load
        // leave by ToolError instead.
        status = found ? 0 : 1;
    });
}

}  // namespace brevane::tool
