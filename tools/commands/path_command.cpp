// brevane-tool path [--data DIR] [--level FILE] --from X,Z --to X,Z [-o FILE.png]
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/app.h"
#include "commands/commands.h"
#include "data/quoted.h"
#include "display/rgb_picture.h"
#include "helpers/data_folder.h"
#include "helpers/force_option.h"
#include "helpers/frame_png.h"
#include "helpers/known_file.h"
#include "helpers/level_hint.h"
#include "helpers/level_option.h"
#include "path/path_finder.h"
#include "world/level.h"
#include "world/scale.h"

namespace brevane::tool {

namespace {

// Registers the path subcommand, which searches a level for a route between two points and prints
// its waypoints and cost. The option texts become points first, then the level is loaded, a unit
// is placed on the start and the finder searches from it to the goal. The finder's path feeds both
// the printed lines and, when -o is given, the white drawing over the map. Throughout, the y of a
// PathPoint carries the level's Z coordinate. The process changes its current folder on the way,
// so the output path is settled before that.
PathPoint ParsePoint(const std::string& option, const std::string& text) {
    std::istringstream in(text);
    PathPoint point;
    char comma = 0;
    // Reading skips blanks, so "100, 60" passes. "100.5,60" fails because the character after 100
    // is not a comma, and "100,60x" fails because text is left once trailing blanks are skipped. A
    // number too large for its type fails the read as well.
    if (!(in >> point.x >> comma >> point.y) || comma != ',' || !(in >> std::ws).eof()) {
        throw UsageError(option + ": " + Quoted(text) + " is not X,Z (two whole numbers)");
    }
    // The path search covers the coordinate plane of a 128-cell level.
    constexpr int most = 2 * kLevelSide - 1;
    // Both bounds are inclusive: with 128 cells most is 255, so 255 passes and 256 is refused. The
    // help of --from and --to spells 255 out and has to change along with kLevelSide.
    if (point.x < 0 || point.x > most || point.y < 0 || point.y > most) {
        throw UsageError(option + ": " + Quoted(text) + " is outside the level: X and Z go from 0 to " +
                         std::to_string(most));
    }
    return point;
}

std::string PointText(const PathPoint& point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

// Paints each waypoint as a block of scale by scale pixels and draws no line between waypoints. If
// scale were 3, the point 10,20 would fill columns 30 to 32 and rows 60 to 62.
void DrawPath(const std::vector<PathPoint>& path, RgbPicture& picture) {
    const Colour white{255, 255, 255, 0};
    for (const PathPoint& point : path) {
        for (int i = 0; i < scale; ++i) {
            for (int j = 0; j < scale; ++j) {
                picture.Put(scale * point.x + j, scale * point.y + i, white);
            }
        }
    }
}

}  // namespace

void AddPathCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("path", "Find a shortest path over the land of a level, around the water");
    auto folder = std::make_shared<std::string>(".");
    auto from = std::make_shared<std::string>();
    auto to = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    auto level_file = std::make_shared<std::string>();
    auto force = std::make_shared<bool>(false);
    command->add_option("--data", *folder, "Folder of the data set")->capture_default_str()->type_name("DIR");
    AddLevelOption(command, *level_file);
    command->add_option("--from", *from, "Start as X,Z: level coordinates, each 0 to 255 (a cell is two of them)")
        ->required()
        ->type_name("X,Z");
    command->add_option("--to", *to, "Goal as X,Z: level coordinates, each 0 to 255")->required()->type_name("X,Z");
    command
        ->add_option("-o,--output", *output,
                     "Also write the map with the path drawn over it in white as a PNG (not when there is no "
                     "path); its folder is made when missing")
        ->type_name("FILE");
    AddForceOption(command, *force, "Replace the -o file even when it is not a PNG file");
    command->footer(
        "Prints the waypoints as \"x z\" lines, then \"cost C\". When there is no path it prints \"no path\"\n"
        "and names on standard error an end that lies in water.\n"
        "\n"
        "Exit status: 0 when a path was found, 1 when there is none, 2 on an error (a level that does not\n"
        "load among them).\n"
        "\n"
        "Examples:\n"
        "  brevane-tool path --data my-set --from 100,60 --to 220,220\n"
        "  brevane-tool path --data my-set --from 100,60 --to 220,220 -o path.png");
    command->callback([folder, from, to, output, level_file, force, &status] {
        const PathPoint start = ParsePoint("--from", *from);
        const PathPoint goal = ParsePoint("--to", *to);
        // Resolved while the process is still in the folder the user started from; after
        // EnterDataFolder a relative -o would point into the data set. An empty target means that
        // no picture was asked for, and the code below tests for that.
        const std::filesystem::path target = output->empty() ? std::filesystem::path() : Absolute(*output);
        const LevelChoice choice = ChooseLevel(*level_file);
        EnterDataFolder(*folder);

        LoadData();
        // Declared outside the call so that a level stored in it lives as long as the reference
        // chosen.
        std::unique_ptr<Level> read;
        const Level& chosen = ChosenLevel(choice, read);
        // A level that did not load has no landscape, and the search and the picture both need
        // one, so the command ends here with an error.
        if (chosen.landscape == nullptr) {
            throw ToolError(LevelFailure(choice, chosen) + LevelHint(*level_file, *folder));
        }
        // The search takes its start from the unit's location and its goal as plain coordinates.
        // The point's y goes into location.z. The unit is declared before the finder, which is
        // given its address, and so outlives it.
        Unit walker(0);
        walker.location.x = static_cast<float>(start.x);
        walker.location.z = static_cast<float>(start.y);
        PathFinder finder(&walker, goal.x, goal.y, chosen.landscape.get());
        const bool found = finder.Search() == 1;
        if (!found) {
            std::cout << "no path\n";
            std::string why;
            // The start is tested first, so when both ends lie in water only the start is named.
            // With both ends on land a reason is given only if -o was used, since the message then
            // has to explain the missing picture; otherwise "no path" stands alone.
            if (!finder.Passable(start.x, start.y)) {
                why = "the start " + PointText(start) + " is in water";
            } else if (!finder.Passable(goal.x, goal.y)) {
                why = "the goal " + PointText(goal) + " is in water";
            } else if (!target.empty()) {
                why = "the water parts the start from the goal";
            }
            if (!target.empty()) {
                why += ", so " + *output + " was not written";
            }
            if (!why.empty()) {
                std::cerr << "brevane-tool: " << why << '\n';
            }
            status = 1;
            return;
        }
        for (const PathPoint& point : finder.Path()) {
            std::cout << point.x << ' ' << point.y << '\n';
        }
        char cost[64];
        // Three decimals at all times: a cost of 12.5 prints as "cost 12.500".
        std::snprintf(cost, sizeof cost, "cost %.3f", finder.Cost());
        std::cout << cost << '\n';
        if (!target.empty()) {
            // The folder is made only once a path is known, so a search without result leaves no
            // empty folder behind.
            MakeFolder(target.parent_path());
            WriteFramePng(
                chosen.landscape.get(), [&finder](RgbPicture& picture) { DrawPath(finder.Path(), picture); }, target,
                *force, *output);
        }
        status = 0;
    });
}

}  // namespace brevane::tool
