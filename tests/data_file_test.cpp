/*
 * Lays out small folders on disk and checks how a game path with backslashes is matched to a file
 * there and how that file is read whole. The ReadDataFile tests look at status, bytes, problem and
 * found; the FindDataPaths table gives the ordered matches, then requires ReadDataFile to report
 * the first as found and the rest as others. ResolveDataPath is checked for the path it names when
 * no file fits. The paths are relative, so a TempFolder must exist before anything is laid out or
 * read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/data_file.h"
#include "data/file_read.h"
#include "test_util.h"

namespace brevane {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::TempFolder;
using test::WriteFile;

TEST(ReadDataFile, ReadsTheWholeFileThroughABackslashPath) {
    TempFolder folder;
    WriteFile("data/pal0-c.dat", Bytes{1, 2, 3});
    const DataFile file = ReadDataFile("data\\pal0-c.dat");
    EXPECT_EQ(file.status, DataFile::Status::ok);
    EXPECT_EQ(file.bytes, (Bytes{1, 2, 3}));
    EXPECT_EQ(file.found, "data/pal0-c.dat");
    EXPECT_TRUE(file.others.empty());
}

// Reading zero bytes is a success, so empty bytes alone cannot stand for a failure; the status has
// to be asked.
TEST(ReadDataFile, ReadsAnEmptyFile) {
    TempFolder folder;
    WriteFile("empty.dat", {});
    const DataFile file = ReadDataFile("empty.dat");
    EXPECT_EQ(file.status, DataFile::Status::ok);
    EXPECT_TRUE(file.bytes.empty());
}

// Whatever stands where the file should be is refused at once, without
// blocking, and named for what it is.
TEST(ReadDataFile, RefusesWhatIsNotARegularFileAndSaysWhatItIs) {
    const struct {
        const char* name;
        void (*make)();  // makes data/pal0-c.dat
        DataFile::Status status;
        // Compared as a whole text, so rewording a message in the reader breaks its case. It is
        // empty for a missing file, where the status alone tells.
        const char* problem;
    } cases[] = {
        {"nothing", [] {}, DataFile::Status::missing, ""},
        {"a folder", [] { fs::create_directories("data/pal0-c.dat"); }, DataFile::Status::unreadable, "is a folder"},
        {"a named pipe with no writer", [] { ASSERT_EQ(::mkfifo("data/pal0-c.dat", 0644), 0); },
         DataFile::Status::unreadable, "is a named pipe"},
        {"a device", [] { fs::create_symlink("/dev/zero", "data/pal0-c.dat"); }, DataFile::Status::unreadable,
         "is a device"},
        {"a link to nothing", [] { fs::create_symlink("gone.dat", "data/pal0-c.dat"); }, DataFile::Status::unreadable,
         "is a link to gone.dat, which is not there"},
        {"a loop of links",
         [] {
             // A link's target is looked up from the folder that holds the link, so these two in
             // data/ point at each other and following either never ends.
             fs::create_symlink("pal0-c.dat", "data/other.dat");
             fs::create_symlink("other.dat", "data/pal0-c.dat");
         },
         DataFile::Status::unreadable, "too many levels of symbolic links"},
        {"a link to a folder",
         [] {
             fs::create_directories("data/real");
             fs::create_symlink("real", "data/pal0-c.dat");
         },
         DataFile::Status::unreadable, "is a folder"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        fs::create_directories("data");
        c.make();
        const DataFile file = ReadDataFile("data\\pal0-c.dat");
        EXPECT_EQ(file.status, c.status) << c.name;
        EXPECT_EQ(file.problem, c.problem) << c.name;
        EXPECT_TRUE(file.bytes.empty()) << c.name;
        // The path is reported on failure too, even when nothing stands there.
        EXPECT_EQ(file.found, "data/pal0-c.dat") << c.name;
    }
}

TEST(ReadDataFile, GivesTheSystemsReasonWhenTheOpenFails) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may read any file; the tool test runs this as another user";
    }
    TempFolder folder;
    WriteFile("data/pal0-c.dat", Bytes{1});
    // Without permission bits the file can still be found and seen to be a regular one, since that
    // takes only search permission on its folder. It is the open that fails.
    fs::permissions("data/pal0-c.dat", fs::perms::none);
    const DataFile file = ReadDataFile("data\\pal0-c.dat");
    EXPECT_EQ(file.status, DataFile::Status::unreadable);
    EXPECT_EQ(file.problem, "permission denied");
}

// One limit on every platform: a file is read whole, so one larger than a data
// file may be is refused before any of it is read. Sparse files cost no disk.
TEST(ReadDataFile, ReadsUpToTheLimitAndRefusesAByteMore) {
    TempFolder folder;
    fs::create_directories("data");
    // resize_file works only on a file that exists, so an empty one is made first.
    std::ofstream("data/big.dat").close();
    fs::resize_file("data/big.dat", kDataFileMostBytes);
    const DataFile at_limit = ReadDataFile("data\\big.dat");
    EXPECT_EQ(at_limit.status, DataFile::Status::ok);
    EXPECT_EQ(at_limit.bytes.size(), kDataFileMostBytes);

    // The limit itself is allowed; 67108864 + 1 is the first size refused. The message below
    // spells out both numbers, so a change of the constant has to be made there too.
    fs::resize_file("data/big.dat", kDataFileMostBytes + 1);
    const DataFile over = ReadDataFile("data\\big.dat");
    EXPECT_EQ(over.status, DataFile::Status::unreadable);
    EXPECT_EQ(over.problem, "67108865 bytes, more than the 67108864 a data file may hold");
    EXPECT_TRUE(over.bytes.empty());
}

// Each case lays out a folder; the game path is looked up in it.
TEST(FindDataPaths, TriesEverySpellingAndMatchesFoldersAndFilesByKind) {
    const struct {
        const char* name;
        void (*make)();
        const char* game_path;
        std::vector<fs::path> found;  // chosen first, then the others
    } cases[] = {
        {"capitals on disk", [] { WriteFile("DATA/PAL0-C.DAT", Bytes{7}); }, "data\\pal0-c.dat", {"DATA/PAL0-C.DAT"}},
        {"every part folded",
         [] { WriteFile("Levels/LevL2131.Dat", Bytes{8}); },
         "levels\\levl2131.dat",
         {"Levels/LevL2131.Dat"}},
        {"a stray file beside the folder",
         [] {
             // DATA sorts before Data but is a regular file, so it cannot serve as the folder
             // part. Cases like this need a file system that tells capitals from small letters.
             WriteFile("DATA", Bytes{1});
             WriteFile("Data/pal0-c.dat", Bytes{2});
         },
         "data\\pal0-c.dat",
         {"Data/pal0-c.dat"}},
        {"a dead link beside the file",
         [] {
             // Capitals sort before small letters, so the dead link would be the first match if
             // the lookup did not check that a file stands behind it.
             WriteFile("data/pal0-C.dat", Bytes{1});
             fs::create_symlink("nowhere", "data/PAL0-C.DAT");
         },
         "data\\pal0-c.dat",
         {"data/pal0-C.dat"}},
        {"a folder beside the file",
         [] {
             WriteFile("data/pal0-c.DAT", Bytes{1});
             fs::create_directories("data/PAL0-c.dat");
         },
         "data\\pal0-c.dat",
         {"data/pal0-c.DAT"}},
        {"an empty exact folder beside the full one",
         [] {
             // An exact folder name does not settle the search: levels holds nothing, so LEVELS
             // has to be tried as well.
             fs::create_directories("levels");
             WriteFile("LEVELS/levl2131.dat", Bytes{1});
         },
         "levels\\levl2131.dat",
         {"LEVELS/levl2131.dat"}},
        {"the exact spelling first, then byte order",
         [] {
             // PAL0-C.DAT comes before Pal0-C.dat because A (0x41) is less than a (0x61) in the
             // second place. The exact name would sort last of the three, yet it is chosen first.
             WriteFile("data/Pal0-C.dat", Bytes{3});
             WriteFile("data/pal0-c.dat", Bytes{1});
             WriteFile("data/PAL0-C.DAT", Bytes{2});
         },
         "data\\pal0-c.dat",
         {"data/pal0-c.dat", "data/PAL0-C.DAT", "data/Pal0-C.dat"}},
        {"folded spellings alone in byte order",
         [] {
             WriteFile("data/Pal0-C.dat", Bytes{3});
             WriteFile("data/PAL0-C.DAT", Bytes{2});
         },
         "data\\pal0-c.dat",
         {"data/PAL0-C.DAT", "data/Pal0-C.dat"}},
        {"the folder part decides first",
         [] {
             // Each path has one exact part. The exact folder outweighs the exact file name, so
             // data/PAL0-C.DAT is chosen.
             WriteFile("DATA/pal0-c.dat", Bytes{1});
             WriteFile("data/PAL0-C.DAT", Bytes{2});
         },
         "data\\pal0-c.dat",
         {"data/PAL0-C.DAT", "DATA/pal0-c.dat"}},
        {"a link to a file counts as the file",
         [] {
             // The result names the link, not the file it leads to.
             WriteFile("real.dat", Bytes{1});
             fs::create_directories("data");
             fs::create_symlink("../real.dat", "data/pal0-c.dat");
         },
         "data\\pal0-c.dat",
         {"data/pal0-c.dat"}},
        {"nothing that fits", [] { fs::create_directories("data/pal0-c.dat"); }, "data\\pal0-c.dat", {}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        c.make();
        EXPECT_EQ(FindDataPaths(c.game_path), c.found) << c.name;
        // An empty list has no front, and begin() + 1 would run past its end, so the case without
        // a match stops at the lookup.
        if (!c.found.empty()) {
            const DataFile file = ReadDataFile(c.game_path);
            EXPECT_EQ(file.status, DataFile::Status::ok) << c.name;
            EXPECT_EQ(file.found, c.found.front()) << c.name;
            EXPECT_EQ(file.others, std::vector<fs::path>(c.found.begin() + 1, c.found.end())) << c.name;
        }
    }
}

TEST(ResolveDataPath, NamesWhatStandsThereWhenNoFileFitsAndElseThePathAsGiven) {
    TempFolder folder;
    EXPECT_EQ(ResolveDataPath("levels\\levl2131.dat"), "levels/levl2131.dat");
    // A folder is no match for FindDataPaths, but its spelling on disk is still returned. That
    // lets ReadDataFile say what is in the way instead of calling the file missing.
    fs::create_directories("Levels/LEVL2131.DAT");
    EXPECT_EQ(ResolveDataPath("levels\\levl2131.dat"), "Levels/LEVL2131.DAT");
    EXPECT_EQ(ReadDataFile("levels\\levl2131.dat").problem, "is a folder");
}

}  // namespace
}  // namespace brevane
