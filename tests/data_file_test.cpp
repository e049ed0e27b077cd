#include <gtest/gtest.h>

#include "data/data_file.h"
#include "test_util.h"

namespace brevane {
namespace {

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
}

TEST(ReadDataFile, TellsMissingFromUnreadable) {
    TempFolder folder;
    EXPECT_EQ(ReadDataFile("data\\pal0-c.dat").status, DataFile::Status::missing);
    std::filesystem::create_directories("data/pal0-c.dat");  // a folder where the file should be
    EXPECT_EQ(ReadDataFile("data\\pal0-c.dat").status, DataFile::Status::unreadable);
}

TEST(ReadDataFile, ReadsAnEmptyFile) {
    TempFolder folder;
    WriteFile("empty.dat", {});
    const DataFile file = ReadDataFile("empty.dat");
    EXPECT_EQ(file.status, DataFile::Status::ok);
    EXPECT_TRUE(file.bytes.empty());
}

TEST(ResolveDataPath, MatchesEveryComponentWithoutRegardToCase) {
    TempFolder folder;
    WriteFile("DATA/PAL0-C.DAT", Bytes{7});
    WriteFile("Levels/LevL2131.Dat", Bytes{8});
    EXPECT_EQ(ResolveDataPath("data\\pal0-c.dat"), "DATA/PAL0-C.DAT");
    EXPECT_EQ(ResolveDataPath("levels\\levl2131.dat"), "Levels/LevL2131.Dat");
    EXPECT_EQ(ReadDataFile("data\\pal0-c.dat").bytes, Bytes{7});
}

TEST(ResolveDataPath, PrefersTheExactNameThenTheSmallestFoldedOne) {
    TempFolder folder;
    WriteFile("data/pal0-c.dat", Bytes{1});
    WriteFile("data/PAL0-C.DAT", Bytes{2});
    WriteFile("data/Pal0-C.dat", Bytes{3});
    EXPECT_EQ(ResolveDataPath("data\\pal0-c.dat"), "data/pal0-c.dat");
    std::filesystem::remove("data/pal0-c.dat");
    // "PAL0-C.DAT" < "Pal0-C.dat" in byte order.
    EXPECT_EQ(ResolveDataPath("data\\pal0-c.dat"), "data/PAL0-C.DAT");
}

TEST(ResolveDataPath, LeavesAMissingPathAsGiven) {
    TempFolder folder;
    EXPECT_EQ(ResolveDataPath("levels\\levl2131.dat"), "levels/levl2131.dat");
}

}  // namespace
}  // namespace brevane
