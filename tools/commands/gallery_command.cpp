// brevane-tool gallery [--data DIR] [--jobs N] -o OUT
#include <algorithm>
#include <charconv>
#include <exception>
#include <iostream>
#include <iterator>
#include <memory>
#include <new>
#include <set>

#include "commands/commands.h"
#include "data/data_file.h"
#include "data/fold_case.h"
#include "data/level_file.h"
#include "data/level_files.h"
#include "data/load_verdict.h"
#include "data/palette.h"
#include "data/quoted.h"
#include "data/sprite_bank.h"
#include "display/rgb_picture.h"
#include "display/screen_size.h"
#include "gallery/gallery_folder.h"
#include "gallery/gallery_page.h"
#include "gallery/gallery_progress.h"
#include "helpers/data_folder.h"
#include "helpers/palette_failure.h"
#include "helpers/png_output.h"
#include "helpers/whole_number.h"
#include "platform/cores.h"
#include "platform/in_order.h"
#include "render/frame.h"
#include "report/doing.h"
#include "world/level.h"
#include "write/clean_up.h"
#include "write/file_system.h"
#include "write/write_file.h"

namespace brevane::tool {

namespace {

namespace fs = std::filesystem;

// More levels at once than this would only cost memory.
constexpr unsigned kMostJobs = 256;

// NAME.png for levels/NAME.dat; a name the output has already (in any case,
// for folders that ignore case) gets -2, -3, ... after it.
std::string PictureName(const fs::path& file, std::set<std::string>& taken) {
    const std::string stem = Utf8Text(file.stem());
    std::string name = stem + ".png";
    for (int n = 2; !taken.insert(FoldCase(name)).second; ++n) {
        name = stem + "-" + std::to_string(n) + ".png";
    }
    return name;
}

// Each thumbnail pixel the rounded mean of its step x step square, summed a
// row of the picture at a time.
std::vector<std::uint8_t> Thumbnail(const std::vector<std::uint8_t>& rgb, int side) {
    const int step = side / kThumbnailSide;
    const std::size_t across = static_cast<std::size_t>(kThumbnailSide) * 3;
    std::vector<std::uint8_t> small(across * kThumbnailSide);
    std::vector<int> sums(across);
    for (int y = 0; y < kThumbnailSide; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int i = 0; i < step; ++i) {
            const std::uint8_t* row = rgb.data() + static_cast<std::size_t>(y * step + i) * side * 3;
            for (std::size_t x = 0; x < static_cast<std::size_t>(kThumbnailSide); ++x) {
                for (int j = 0; j < step; ++j) {
                    for (std::size_t c = 0; c < 3; ++c) {
                        sums[x * 3 + c] +=
                            row[(x * static_cast<std::size_t>(step) + static_cast<std::size_t>(j)) * 3 + c];
                    }
                }
            }
        }
        for (std::size_t k = 0; k < across; ++k) {
            small[static_cast<std::size_t>(y) * across + k] =
                static_cast<std::uint8_t>((sums[k] + step * step / 2) / (step * step));
        }
    }
    return small;
}

// A level ready to be drawn on a thread of its own: made on the main thread,
// which alone writes the owner colours a Level takes.
struct Drawing {
    std::unique_ptr<Level> level;  // null for a file that is no level
    fs::path big;                  // OUT/NAME.png
    fs::path small;                // OUT/thumbnails/NAME.png
};

// Its two PNG files, or what kept them from being made.
struct Pictures {
    std::vector<std::uint8_t> big;
    std::vector<std::uint8_t> small;
    std::exception_ptr failure;
};

// Draws the level into a picture of its own and encodes both PNGs. Touches
// nothing another level's drawing touches.
Pictures DrawLevel(Drawing& drawing) {
    Pictures pictures;
    if (drawing.level == nullptr) {
        return pictures;
    }
    try {
        RgbPicture map(kScreenSize, kScreenSize);
        DrawMap(drawing.level->landscape.get(), map);
        drawing.level.reset();  // its memory back before the encoding
        pictures.big = PngBytes(drawing.big, map.Width(), map.Height(), 3, map.Bytes());
        pictures.small =
            PngBytes(drawing.small, kThumbnailSide, kThumbnailSide, 3, Thumbnail(map.Bytes(), map.Width()));
    } catch (...) {
        // Thrown again on the main thread, where the level it belongs to is named.
        pictures.failure = std::current_exception();
    }
    return pictures;
}

// The palette and the owner colours the page shows, the palette's failure
// named on standard error; each Level then takes its owner colours from them.
GallerySet PaletteAndOwners() {
    const LoadVerdict palette_read = LoadGraphics().palette;
    std::error_code error;
    GallerySet set;
    set.title = Utf8Text(fs::current_path(error).filename());
    set.palette = FoundName(palette_read.found);
    set.palette_failure = PaletteFailure(palette_read);
    if (!set.palette_failure.empty()) {
        std::cerr << "brevane-tool: " << set.palette_failure << '\n';
    }
    InitOwnerColours();
    std::copy(std::begin(ownerColours), std::end(ownerColours), std::begin(set.owners));
    return set;
}

// The levels of a gallery, each read and named (Prepare) and its pictures
// added to the batch (Finish) on the main thread, in the order of the files;
// drawn between on other threads (DrawLevel).
struct GalleryDrawing {
    GalleryDrawing(const std::vector<fs::path>& level_files, const fs::path& target, const GalleryFolder& folder)
        : files(level_files),
          out(folder),
          viewer_level(ResolveDataPath(kLevelPath).lexically_normal()),
          new_pictures(target),
          entries(level_files.size()),
          progress(level_files.size()) {}

    Drawing Prepare(std::size_t i) {
        const fs::path& file = files[i];
        GalleryEntry& entry = entries[i];
        entry.shown = Utf8Text(file.generic_u8string());
        entry.viewer = file.lexically_normal() == viewer_level;
        // By the exact path the listing gave: no lookup by name again.
        const LevelFileRead read = ReadLevelFileAt(file);
        // No memory for its bytes says nothing of the file: the page would
        // call a good level unreadable. The gallery ends as it does for any
        // lack of memory.
        if (read.verdict.outcome == LoadVerdict::Outcome::unreadable &&
            read.verdict.reason.rfind("no memory", 0) == 0) {
            const Doing doing(entry.shown);
            throw std::bad_alloc();
        }
        Drawing drawing;
        auto level = std::make_unique<Level>(read);
        if (!level->verdict.Loaded()) {
            entry.reason = level->verdict.Text();
            return drawing;
        }
        if (level->landscape == nullptr) {
            entry.reason = "refused: the level could not be built";
            return drawing;
        }
        entry.facts = CountLevel(*level->landscape);
        entry.picture = PictureName(file, taken);
        drawing.big = new_pictures.Path() / Utf8Path(entry.picture);
        drawing.small = new_pictures.Thumbnails() / Utf8Path(entry.picture);
        drawing.level = std::move(level);
        return drawing;
    }

    void Finish(std::size_t i, Pictures& pictures) {
        GalleryEntry& entry = entries[i];
        if (pictures.failure) {
            const Doing doing(entry.shown);
            std::rethrow_exception(pictures.failure);
        }
        if (!entry.picture.empty()) {
            AddPictures(entry, pictures);
        }
        if (!entry.reason.empty()) {
            refusals.push_back(entry.shown + ": " + entry.reason);
        }
        progress.Done(i + 1, entry.shown);
    }

    // Both pictures of entry into the batch; when one cannot go, the entry
    // says why and has none.
    void AddPictures(GalleryEntry& entry, const Pictures& pictures) {
        const fs::path big = new_pictures.Path() / Utf8Path(entry.picture);
        const fs::path small = new_pictures.Thumbnails() / Utf8Path(entry.picture);
        Expected<void, std::string> added =
            batch.TryAdd(big, pictures.big.data(), pictures.big.size(), {OutputKind::png, false, false});
        if (added) {
            added = batch.TryAdd(small, pictures.small.data(), pictures.small.size(), {OutputKind::png, false, false});
        }
        if (added) {
            written.insert(out.pictures + "/" + entry.picture);
            written.insert(out.pictures + "/" + kThumbnailFolder + "/" + entry.picture);
        } else {
            entry.reason = "its picture " + entry.picture + " " + added.error();
            entry.picture.clear();
        }
    }

    // The page, its list and the new pictures' folder put in place in one
    // batch, then the last gallery's pictures removed.
    void Place(const fs::path& target, const GallerySet& set, const std::string& output) {
        const std::string page = GalleryPage(set, entries);
        written.insert("index.html");
        // The list names the last gallery's files too until they are gone, so
        // that a run stopped between the steps still knows them; it is in
        // place before the new folder takes its name, and the page comes last.
        std::set<std::string> listed = written;
        bool stale = false;
        for (const std::string& name : out.own) {
            stale = listed.insert(name).second || stale;
        }
        std::string mark = GalleryMarkText(listed);
        batch.Add(target / kGalleryMark, mark.data(), mark.size(), {OutputKind::gallery_mark, false, false});
        batch.AddFolderMove(new_pictures.Path(), target / Utf8Path(out.pictures), Utf8Text(target / out.pictures));
        batch.Add(target / "index.html", page.data(), page.size(), {OutputKind::html_page, false, false});
        batch.Commit();
        new_pictures.Placed();
        for (const std::string& line : RemoveLastPictures(out, written, Utf8Text(Utf8Path(output)))) {
            std::cerr << "brevane-tool: " << line << '\n';
        }
        if (stale) {
            mark = GalleryMarkText(written);
            WriteFile(target / kGalleryMark, mark.data(), mark.size(), {OutputKind::gallery_mark, false, false});
        }
    }

    const std::vector<fs::path>& files;
    const GalleryFolder& out;
    const fs::path viewer_level;
    NewPictureFolder new_pictures;
    WriteBatch batch;
    std::vector<GalleryEntry> entries;
    std::set<std::string> taken;
    std::set<std::string> written;
    std::vector<std::string> refusals;
    GalleryProgress progress;
};

}  // namespace

void AddGalleryCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand(
        "gallery", "Draw every file of a data set's levels folder and write OUT/index.html, a page of them all");
    auto folder = std::make_shared<std::string>(".");
    auto output = std::make_shared<std::string>();
    auto jobs = std::make_shared<unsigned>(AvailableCores());
    command->add_option("--data", *folder, "Folder of the data set; its levels folder holds the level files")
        ->capture_default_str()
        ->type_name("DIR");
    command
        ->add_option("-o,--output", *output,
                     "Folder to write index.html and its pictures (pictures-N/NAME.png, with thumbnails/) into: a "
                     "new or empty one, or one a gallery wrote before, outside the data set")
        ->required()
        ->type_name("OUT");
    command
        ->add_option("-j,--jobs", *jobs,
                     kHasThreads ? "Levels drawn at once, 1 to 256 (default: one per core this process may use)"
                                 : "Levels drawn at once, 1 to 256; this build draws one at a time, whatever N is")
        ->check(WholeNumberFrom(1, kMostJobs))
        ->type_name("N");
    command->footer(
        "Every regular file of the levels folder (any case of its name) is taken for a level; one that is\n"
        "not a level is listed on the page with the reason and named on standard error. A palette that does\n"
        "not load is named too: every unit is then drawn black.\n"
        "\n"
        "Exit status: 0 when every file was drawn, 1 when one was not a level, there was none or the\n"
        "palette did not load, 2 on an error.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool gallery --data my-set -o my-gallery\n"
        "  brevane-tool gallery --data my-set -o my-gallery --jobs 2");
    command->callback([folder, output, jobs, &status] {
        const fs::path target = Absolute(*output);
        const fs::path data = Absolute(*folder);
        EnterDataFolder(*folder);
        if (SpellingsIn(".", "levels", EntryKind::folder).empty()) {
            throw ToolError("the data set has no levels folder (any case of the name)");
        }
        const std::vector<fs::path> files = LevelFiles();
        const GalleryFolder out = OpenGalleryFolder(target, data, *output);
        GallerySet set = PaletteAndOwners();

        // Every picture goes into a new folder; only when the page is made
        // too are all renamed, the folder takes its name and the page
        // replaces the last one, so that a stopped, failed or killed run
        // leaves the last gallery whole, or the new one. The levels are drawn
        // on several threads, but read, named, written and reported on this
        // one in the order of the files: the page and the lines are the same
        // whatever the number of threads.
        GalleryDrawing drawing(files, target, out);
        WorkInOrder<Drawing, Pictures, SignalsWait>(
            files.size(), *jobs, [&drawing](std::size_t i) { return drawing.Prepare(i); }, DrawLevel,
            [&drawing](std::size_t i, Pictures& pictures) { drawing.Finish(i, pictures); });
        drawing.progress.End();
        for (const std::string& refusal : drawing.refusals) {
            std::cerr << "brevane-tool: " << refusal << '\n';
        }
        set.pictures = out.pictures;
        drawing.Place(target, set, *output);
        const std::size_t count = drawing.entries.size();
        std::cout << "wrote " << count - drawing.refusals.size() << " of " << count << " levels to "
                  << Utf8Text(Utf8Path(*output) / "index.html") << '\n';
        status = count == 0 || !drawing.refusals.empty() || !set.palette_failure.empty() ? 1 : 0;
    });
}

}  // namespace brevane::tool
