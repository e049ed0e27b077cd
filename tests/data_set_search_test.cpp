/*
 * Checks the search that lists the folders below a starting folder that count as data sets, which
 * takes just one of the viewer's data files in its proper subfolder. Results are paths relative to
 * the start, with "." for the start itself, in byte order. The search is bounded by depth, by not
 * going below a set it has found, and by a number of entries read; running into that last bound is
 * what cut_short reports.
 */
#include "check/data_set_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_util.h"

namespace brevane {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::TempFolder;
using test::WriteFile;

// Makes empty folders named prefix1000, prefix1001 and so on. Starting at 1000 keeps the numbers
// at four digits for counts up to 9000, and f1000 is the name a test below relies on.
void Folders(const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) {
        fs::create_directories(prefix + std::to_string(1000 + i));
    }
}

// Each case lays out the folder "root" (and beside it what links may point
// at); the search starts there.
TEST(FindDataSets, NamesTheFoldersUpToThreeLevelsDownThatHoldADataFile) {
    const struct {
        const char* name;
        void (*make)();
        std::vector<std::string> found;
    } cases[] = {
        {"the folder itself, with one data file of five",
         [] {
             // The start is a set itself, so the search ends there and root/below is not listed.
             WriteFile("root/language/lang00.dat", Bytes{1});
             WriteFile("root/below/levels/levl2131.dat", Bytes{1});
         },
         {"."}},
        {"one level down", [] { WriteFile("root/game/levels/levl2131.dat", Bytes{1}); }, {"game"}},
        {"down to three levels, not four",
         [] {
             // Depth is counted to the folder that holds data/ or language/, not to the file:
             // d/e/f is three levels down, g/h/i/j four.
             WriteFile("root/a/data/pal0-c.dat", Bytes{1});
             WriteFile("root/b/c/data/hfx0-0.dat", Bytes{1});
             WriteFile("root/d/e/f/data/hspr0-0.dat", Bytes{1});
             WriteFile("root/g/h/i/j/language/lang00.dat", Bytes{1});
         },
         {"a", "b/c", "d/e/f"}},
        {"names in any case", [] { WriteFile("root/Win/My Set/LEVELS/LEVL2131.DAT", Bytes{1}); }, {"Win/My Set"}},
        {"byte order, not the order found",
         [] {
             // A/x comes before B though it lies deeper, so the order runs across levels. A space
             // (0x20) is less than a slash (0x2F), which puts "a b" before "a/x".
             WriteFile("root/B/data/pal0-c.dat", Bytes{1});
             WriteFile("root/A/x/data/pal0-c.dat", Bytes{1});
             WriteFile("root/a b/data/pal0-c.dat", Bytes{1});
             WriteFile("root/a/x/data/pal0-c.dat", Bytes{1});
         },
         {"A/x", "B", "a b", "a/x"}},
        {"nothing below a data set",
         [] {
             WriteFile("root/set/levels/levl2131.dat", Bytes{1});
             WriteFile("root/set/copy/levels/levl2131.dat", Bytes{1});
         },
         {"set"}},
        {"only the viewer's files, and only regular ones",
         [] {
             // Each of these misses by one thing: a folder under the file's name, another level
             // number, no levels folder, a palette in the wrong folder, and a file where the
             // folder should be.
             fs::create_directories("root/folder in place/data/pal0-c.dat");
             WriteFile("root/other level/levels/levl2132.dat", Bytes{1});
             WriteFile("root/loose/levl2131.dat", Bytes{1});
             WriteFile("root/mixed up/levels/PAL0-C.DAT", Bytes{1});
             WriteFile("root/file in place of the folder/data", Bytes{1});
         },
         {}},
        {"links to folders are not followed by the search",
         [] {
             WriteFile("outside/levels/levl2131.dat", Bytes{1});
             fs::create_directories("root");
             fs::create_directory_symlink("../outside", "root/linked");
         },
         {}},
        {"but the viewer's lookup follows them inside a data set",
         [] {
             WriteFile("elsewhere/pal0-c.dat", Bytes{1});
             WriteFile("root/by file link/data/x", Bytes{1});
             // The target is resolved from root/by file link/data, so three steps up lead out of
             // root to elsewhere.
             fs::create_symlink("../../../elsewhere/pal0-c.dat", "root/by file link/data/PAL0-C.DAT");
             fs::create_directories("root/by folder link");
             fs::create_directory_symlink("../../elsewhere", "root/by folder link/Data");
         },
         {"by file link", "by folder link"}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        c.make();
        const DataSetSearch search = FindDataSets("root");
        EXPECT_EQ(search.folders, c.found) << c.name;
        // Stopping at the depth limit or at a link does not count as being cut short.
        EXPECT_FALSE(search.cut_short) << c.name;
    }
}

TEST(FindDataSets, StopsAfterSoManyEntriesAndSaysSo) {
    {
        // More entries in the folder itself than the search may read.
        TempFolder folder;
        // With "0 set" this makes one entry more than the limit. That set sorts first, yet none is
        // reported when the limit is hit while reading the start folder.
        Folders("root/f", static_cast<int>(kDataSetSearchMostEntries));
        WriteFile("root/0 set/data/pal0-c.dat", Bytes{1});
        const DataSetSearch search = FindDataSets("root");
        EXPECT_TRUE(search.cut_short);
        EXPECT_TRUE(search.folders.empty());
    }
    {
        // Read level by level: the set one level down is found, though it
        // comes last in byte order and the folders before it lead to more
        // entries further down than the search may read; the far one is not.
        TempFolder folder;
        // Ten folders with an eighth of the limit each give 1.25 times the limit, all of it below
        // the first level.
        for (int i = 0; i < 10; ++i) {
            Folders("root/wide" + std::to_string(i) + "/sub/f", static_cast<int>(kDataSetSearchMostEntries / 8));
        }
        WriteFile("root/z near/levels/levl2131.dat", Bytes{1});
        // f1000 is three levels down, within the depth allowed, so only the entry limit keeps it
        // out of the result.
        WriteFile("root/wide0/sub/f1000/levels/levl2131.dat", Bytes{1});
        const DataSetSearch search = FindDataSets("root");
        EXPECT_TRUE(search.cut_short);
        EXPECT_EQ(search.folders, std::vector<std::string>{"z near"});
    }
}

// A missing start gives the same answer as a folder without sets, so a caller who needs the
// difference must check for it first.
TEST(FindDataSets, AFolderThatIsNotThereHoldsNone) {
    TempFolder folder;
    const DataSetSearch search = FindDataSets("nowhere");
    EXPECT_TRUE(search.folders.empty());
    EXPECT_FALSE(search.cut_short);
}

}  // namespace
}  // namespace brevane
