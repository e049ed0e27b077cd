// What the page asks of a data set in the in-memory file system, beside the
// viewer's run: the viewer's file names, where each of them lies, which level
// files there are and what each holds. The page keeps no rule of its own for
// any of it: the lookup, the size limit and the counts are the desktop's.
// Every answer is about the current folder; text comes in a block the page
// owns and frees (app/page_text.h).
#include <emscripten.h>

#include <string>

#include "app/page_text.h"
#include "check/data_set_search.h"
#include "data/data_file.h"
#include "data/file_read.h"
#include "data/language.h"
#include "data/level_file.h"
#include "data/level_files.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "data/utf8_path.h"
#include "world/level.h"
#include "world/level_facts.h"

namespace {

// The five files in the order start-up reads them, as the game names them.
constexpr const char* kViewerFiles[] = {brevane::kLanguagePath, brevane::kPalettePath, brevane::kEffectSpritesPath,
                                        brevane::kSpritesPath, brevane::kLevelPath};

}  // namespace

extern "C" {

// The most bytes a data file may hold: the page reads no larger file.
EMSCRIPTEN_KEEPALIVE double brevane_data_file_most_bytes() { return static_cast<double>(brevane::kDataFileMostBytes); }

// The viewer's five file names, one a line ("language\lang00.dat" ...).
EMSCRIPTEN_KEEPALIVE const char* brevane_viewer_files() {
    std::string lines;
    for (const char* path : kViewerFiles) {
        lines += path;
        lines += '\n';
    }
    return brevane::PageText(lines);
}

// The path the loaders open for game_path, as found ("DATA/PAL0-C.DAT").
EMSCRIPTEN_KEEPALIVE const char* brevane_found(const char* game_path) {
    return brevane::PageText(brevane::LocateDataFile(game_path).found.generic_string());
}

// Where the data set is, as `check` finds it: "." when the current folder
// holds one of the five files, else each folder down to three levels below it
// that does, in byte order; one a line, none when there is none.
EMSCRIPTEN_KEEPALIVE const char* brevane_data_sets() {
    std::string lines;
    for (const std::string& folder : brevane::FindDataSets(".").folders) {
        lines += folder + '\n';
    }
    return brevane::PageText(lines);
}

// Every level file, one a line, in the gallery's order.
EMSCRIPTEN_KEEPALIVE const char* brevane_level_files() {
    std::string lines;
    for (const std::filesystem::path& file : brevane::LevelFiles()) {
        lines += file.generic_string();
        lines += '\n';
    }
    return brevane::PageText(lines);
}

// What the level file at path holds, read as the viewer reads a level:
// "ok" and eight numbers (units of owners 0 to 3, of other owners, buildings,
// lowest and highest height), or "no" and why it shows no map. The path is
// one the listing gave, read as it is, as the gallery reads it: no lookup
// by name, which would list the whole levels folder for every level.
EMSCRIPTEN_KEEPALIVE const char* brevane_level_facts(const char* path) {
    std::string answer;
    const brevane::Level level(brevane::ReadLevelFileAt(brevane::Utf8Path(path)));
    if (level.landscape == nullptr) {
        answer = "no\t" + level.verdict.Text();
        return brevane::PageText(answer);
    }
    const brevane::LevelFacts facts = brevane::CountLevel(*level.landscape);
    answer = "ok";
    for (const int count : facts.units) {
        answer += '\t' + std::to_string(count);
    }
    answer += '\t' + std::to_string(facts.buildings);
    answer += '\t' + std::to_string(facts.lowest);
    answer += '\t' + std::to_string(facts.highest);
    return brevane::PageText(answer);
}

}  // extern "C"
