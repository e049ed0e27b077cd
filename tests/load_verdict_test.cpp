// Each format's inner reader: one read gives the value and its verdict
// together, and the design's loaders, check and the tool all go by it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "check/file_check.h"
#include "data/language.h"
#include "data/level_file.h"
#include "data/load_verdict.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "test_util.h"
#include "world/level.h"

namespace brevane {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::TempFolder;
using test::WriteFile;

// What each reader says of the file at path, and whether a value came with it.
struct Reader {
    const char* format;
    // Spelled with forward slashes although the readers ask with backslashes: this is the spelling
    // that verdict.found and Line() must give.
    const char* path;
    // Sets value_given and returns the verdict, so that one loop can drive readers whose results
    // have different types.
    std::function<LoadVerdict(bool& value_given)> read;
};

// The order matters: each case below lists its expected verdicts by position in this table. The
// last two entries read the same file, once as raw bytes and once through a Level, and must agree.
const Reader kReaders[] = {
    {"palette", "data/pal0-c.dat",
     [](bool& value_given) {
         const PaletteRead read = ReadPalette("data\\pal0-c.dat");
         // The colours are held by value, so there is no null pointer to test, and a known byte
         // has to show that the file's content arrived.
         value_given = read.colours.entries[1].r == 7;  // the good file's mark
         return read.verdict;
     }},
    {"sprite bank", "data/hspr0-0.dat",
     [](bool& value_given) {
         const SpriteBankRead read = ReadSpriteBank("data\\hspr0-0.dat");
         value_given = read.bank.image != nullptr;
         return read.verdict;
     }},
    {"language", "language/lang00.dat",
     [](bool& value_given) {
         const LanguageRead read = ReadLanguage("language\\lang00.dat");
         // An empty language file counts as loaded, so text must be non-null even for 0 bytes.
         value_given = read.text != nullptr;
         return read.verdict;
     }},
    {"level file", "levels/levl2131.dat",
     [](bool& value_given) {
         const LevelFileRead read = ReadLevelFile("levels\\levl2131.dat");
         value_given = !read.bytes.empty();
         return read.verdict;
     }},
    {"Level::LoadFile", "levels/levl2131.dat",
     [](bool& value_given) {
         const Level level("levels\\levl2131.dat");
         value_given = level.landscape != nullptr;
         return level.verdict;
     }},
};

// A file each reader takes: its first bytes say it was the one read.
Bytes GoodFile(const std::string& format) {
    if (format == "palette") {
        Bytes file(kPaletteBytes, 0);
        // At four bytes an entry, byte 4 is the r of entry 1, which the palette reader above looks
        // for.
        file[4] = 7;
        return file;
    }
    if (format == "sprite bank") {
        // 17 bytes: an 8-byte header with the magic and a count of 1, one 8-byte directory entry
        // that starts with the width 3, and a single byte behind it.
        Bytes file = {'P', 'S', 'F', 'B', 1, 0, 0, 0, 3, 0, 1, 0, 16, 0, 0, 0, 0};
        return file;
    }
    if (format == "language") {
        return {0x41, 0, 0, 0};
    }
    // The fall-through serves both "level file" and "Level::LoadFile".
    Bytes file = test::EmptyLevelFile();
    file[0] = 7;
    return file;
}

// Runs every case against every reader, 25 combinations in all. The expected text decides the
// rest: "ok" means Loaded() is true and a value was given, anything else means neither.
TEST(InnerReaders, GiveTheValueAndItsVerdictFromOneRead) {
    const struct {
        const char* name;
        // Gets the reader so that one case can write, or put a folder, at that reader's own path.
        std::function<void(const Reader&)> lay_out;
        // Each reader's verdict, in kReaders' order; "" for the file's own content being taken.
        const char* verdicts[5];
    } cases[] = {
        {"a file each takes",
         [](const Reader& r) { WriteFile(r.path, GoodFile(r.format)); },
         {"ok", "ok", "ok", "ok", "ok"}},
        {"nothing there", [](const Reader&) {}, {"missing", "missing", "missing", "missing", "missing"}},
        {"no folder either",
         [](const Reader&) {
             // These paths are relative, so this may run only while a TempFolder is in place;
             // otherwise it would delete folders from wherever the test was started.
             fs::remove_all("data");
             fs::remove_all("levels");
             fs::remove_all("language");
         },
         {"missing", "missing", "missing", "missing", "missing"}},
        {"a folder in its place",
         [](const Reader& r) { fs::create_directories(r.path); },
         {"unreadable: is a folder", "unreadable: is a folder", "unreadable: is a folder", "unreadable: is a folder",
          "unreadable: is a folder"}},
        {"an empty file",
         [](const Reader& r) { WriteFile(r.path, {}); },
         {"refused: length 0 bytes, must be exactly 1024", "refused: 0 bytes, a sprite bank needs at least 8", "ok",
          "refused: 0 bytes, a level needs at least 191987", "refused: 0 bytes, a level needs at least 191987"}},
        {"one byte short of what each needs",
         [](const Reader& r) {
             Bytes file = GoodFile(r.format);
             file.pop_back();
             if (std::string(r.format) == "sprite bank") {
                 // pop_back left 16 of the 17 bytes, which is still a whole directory (8 + 8 * 1),
                 // so one more byte has to go to get a refusal.
                 file.resize(15);  // the directory's last byte missing
             }
             WriteFile(r.path, file);
         },
         {"refused: length 1023 bytes, must be exactly 1024",
          "refused: directory of 1 sprites needs 16 bytes, the file has 15", "ok",
          "refused: 191986 bytes, a level needs at least 191987",
          "refused: 191986 bytes, a level needs at least 191987"}},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < std::size(kReaders); ++i) {
            const Reader& reader = kReaders[i];
            SCOPED_TRACE(std::string(c.name) + ", " + reader.format);
            // A new folder for each combination, so no file laid out for one reader is found by
            // the next.
            TempFolder folder;
            c.lay_out(reader);
            bool value_given = false;
            const LoadVerdict verdict = reader.read(value_given);
            EXPECT_EQ(verdict.Text(), c.verdicts[i]);
            EXPECT_EQ(verdict.Loaded(), std::string(c.verdicts[i]) == "ok");
            // found names the path even when nothing exists there.
            EXPECT_EQ(verdict.found, reader.path);
            EXPECT_EQ(verdict.Line(), std::string(reader.path) + ": " + c.verdicts[i]);
            // The value comes exactly with a loaded verdict.
            EXPECT_EQ(value_given, verdict.Loaded());
        }
    }
}

TEST(InnerReaders, NameTheSpellingReadAndTheOthers) {
    TempFolder folder;
    WriteFile("DATA/PAL0-C.DAT", Bytes(kPaletteBytes, 1));
    // The same path in another case, which takes a file system that tells cases apart; on one that
    // does not, this write would replace the first file and others would stay empty. The fill
    // bytes 1 and 2 show which file was read: the exact spelling wins.
    WriteFile("data/pal0-c.dat", Bytes(kPaletteBytes, 2));
    const PaletteRead read = ReadPalette("data\\pal0-c.dat");
    EXPECT_EQ(read.verdict.found, "data/pal0-c.dat");
    ASSERT_EQ(read.verdict.others.size(), 1u);
    EXPECT_EQ(read.verdict.others[0], "DATA/PAL0-C.DAT");
    EXPECT_EQ(read.colours.entries[0], (Colour{2, 2, 2, 2}));
    // A name passed to Line takes the place of the path found.
    EXPECT_EQ(read.verdict.Line("my palette"), "my palette: ok");
}

TEST(LoadVerdict, IsNeverEmpty) {
    for (auto outcome : {LoadVerdict::Outcome::loaded, LoadVerdict::Outcome::missing, LoadVerdict::Outcome::unreadable,
                         LoadVerdict::Outcome::refused}) {
        // Only the outcome is set, with no reason and no path. A refused verdict without a reason
        // must not end in a bare "refused: ".
        LoadVerdict verdict;
        verdict.outcome = outcome;
        EXPECT_FALSE(verdict.Text().empty());
        EXPECT_NE(verdict.Text().back(), ' ');
        EXPECT_NE(verdict.Line().substr(verdict.Line().size() - 2), ": ");
    }
}

TEST(LoadGraphics, GivesWhatEachOfItsReadsFound) {
    TempFolder folder;
    // One byte too many: the length must match exactly, not just reach 1024.
    WriteFile("data/pal0-c.dat", Bytes(1025, 0));
    WriteFile("data/hspr0-0.dat", GoodFile("sprite bank"));
    // A refused palette and a missing bank do not stop the later reads: the sprites still load.
    const GraphicsVerdicts verdicts = LoadGraphics();
    EXPECT_EQ(verdicts.palette.Line(), "data/pal0-c.dat: refused: length 1025 bytes, must be exactly 1024");
    EXPECT_EQ(verdicts.effectSprites.Line(), "data/hfx0-0.dat: missing");
    EXPECT_EQ(verdicts.sprites.Line(), "data/hspr0-0.dat: ok");
    // effectSprites itself can be followed even though its file is missing; only its image is
    // null.
    EXPECT_EQ(effectSprites->image, nullptr);
    ASSERT_NE(sprites->image, nullptr);
    EXPECT_EQ(sprites->widths[0], 3);
    EXPECT_EQ(palette->entries[1], Colour{}) << "a refused palette stays all black";
    // Comes last, since the checks above read through the global palette and banks.
    FreeGraphics();
}

// The loaders the viewer calls and the check agree with the inner reader on
// every file of a data set, whatever is wrong with it.
TEST(CheckDataSet, PrintsTheVerdictOfTheLoadersOwnRead) {
    TempFolder folder;
    WriteFile("data/pal0-c.dat", Bytes(1025, 0));
    // Exactly the 8 bytes a bank needs at least, so the length passes and the magic is what gets
    // refused.
    WriteFile("data/hfx0-0.dat", {'X', 'X', 'X', 'X', 0, 0, 0, 0});
    fs::create_directories("data/hspr0-0.dat");
    WriteFile("levels/levl2131.dat", Bytes(100, 0));
    const std::vector<FileCheck> checks = CheckDataSet();
    // An ASSERT, because the loop below indexes expected, which has five entries, by the position
    // in checks.
    ASSERT_EQ(checks.size(), 5u);
    // In the order CheckDataSet reports; no language file was laid out, so the first is missing.
    const char* expected[] = {
        "language/lang00.dat: missing",
        "data/pal0-c.dat: refused: length 1025 bytes, must be exactly 1024",
        "data/hfx0-0.dat: refused: magic \"XXXX\", must be \"PSFB\"",
        "data/hspr0-0.dat: unreadable: is a folder",
        "levels/levl2131.dat: refused: 100 bytes, a level needs at least 191987",
    };
    for (std::size_t i = 0; i < checks.size(); ++i) {
        EXPECT_EQ(checks[i].Line(), expected[i]);
        EXPECT_FALSE(checks[i].usable) << expected[i];
    }
    // The same files go through the loaders themselves, which report only success or failure, and
    // each must fail where the check called the file unusable.
    Palette colours{};
    SpriteBank bank;
    EXPECT_FALSE(LoadPalette(kPalettePath, &colours));
    EXPECT_FALSE(LoadSpriteBank(kEffectSpritesPath, &bank));
    EXPECT_FALSE(LoadSpriteBank(kSpritesPath, &bank));
    EXPECT_FALSE(LoadLanguage());
    EXPECT_EQ(Level().landscape, nullptr);
}

}  // namespace
}  // namespace brevane
