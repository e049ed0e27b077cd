// brevane-tool gallery [--data DIR] -o OUT
#include <iostream>
#include <set>

#include "commands.h"
#include "data/data_file.h"
#include "data/file_read.h"
#include "data/fold_case.h"
#include "data/level_file.h"
#include "data/level_files.h"
#include "data/sprite_bank.h"
#include "data_folder.h"
#include "display/software_screen.h"
#include "display/video.h"
#include "gallery_folder.h"
#include "gallery_page.h"
#include "palette_failure.h"
#include "png_output.h"
#include "render/frame.h"
#include "world/level.h"
#include "write/file_system.h"
#include "write/write_file.h"

namespace brevane::tool {

namespace {

namespace fs = std::filesystem;

// NAME.png for levels/NAME.dat; a name the output has already (in any case,
// for folders that ignore case) gets -2, -3, ... after it.
std::string PictureName(const fs::path& file, std::set<std::string>& taken) {
    // Only the last extension is dropped: a.b.dat gives a.b.png.
    const std::string stem = Utf8Text(file.stem());
    std::string name = stem + ".png";
    // The insert both tests the name and reserves it. After a.dat has taken a.png, A.DAT finds
    // A.png folding to the same key and gets A-2.png.
    for (int n = 2; !taken.insert(FoldCase(name)).second; ++n) {
        name = stem + "-" + std::to_string(n) + ".png";
    }
    return name;
}

// Shrinks a square picture by averaging blocks of step by step pixels, each colour by itself. side
// must be at least kThumbnailSide: a smaller one makes step 0, and the average would divide by
// zero.
std::vector<std::uint8_t> Thumbnail(const std::vector<std::uint8_t>& rgb, int side) {
    // Whole division: 768 gives 4, and so does 800, whose last 32 rows and columns are then left
    // out.
    const int step = side / kThumbnailSide;
    std::vector<std::uint8_t> small(static_cast<std::size_t>(kThumbnailSide) * kThumbnailSide * 3);
    for (int y = 0; y < kThumbnailSide; ++y) {
        for (int x = 0; x < kThumbnailSide; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int i = 0; i < step; ++i) {
                    for (int j = 0; j < step; ++j) {
                        // Row y * step + i, column x * step + j, three bytes a pixel. The cast
                        // makes the product with side a std::size_t, not an int.
                        sum += rgb[(static_cast<std::size_t>(y * step + i) * side + x * step + j) * 3 + c];
                    }
                }
                // Half the divisor is added to round to the nearest: with step 4 a sum of 24 gives
                // (24 + 8) / 16 = 2, where plain division would give 1.
                small[(static_cast<std::size_t>(y) * kThumbnailSide + x) * 3 + c] =
                    static_cast<std::uint8_t>((sum + step * step / 2) / (step * step));
            }
        }
    }
    return small;
}

// done counts from 1 and is the level about to be read, not one that is finished. The line is left
// open; the command's callback ends it after its loop.
void ShowProgress(std::size_t done, std::size_t total, const std::string& name) {
    // One line, written over in place; the spaces clear a longer name before it.
    std::cerr << "\rbrevane-tool: gallery: level " << done << " of " << total << ": " << name
              << std::string(name.size() < 40 ? 40 - name.size() : 0, ' ') << std::flush;
}

}  // namespace

// Only registers the command; the work is in the callback, which CLI11 runs while it parses the
// arguments. status is held by reference, so it must outlive that parse.
void AddGalleryCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand(
        "gallery", "Draw every file of a data set's levels folder and write OUT/index.html, a page of them all");
    // The callback runs after this function has returned, when plain locals would be gone, so it
    // shares ownership of both texts.
    auto folder = std::make_shared<std::string>(".");
    auto output = std::make_shared<std::string>();
    command->add_option("--data", *folder, "Folder of the data set; its levels folder holds the level files")
        ->capture_default_str()
        ->type_name("DIR");
    command
        ->add_option("-o,--output", *output,
                     "Folder to write NAME.png, thumbnails/ and index.html into: a new or empty one, or one a "
                     "gallery wrote before, outside the data set")
        ->required()
        ->type_name("OUT");
    command->footer(
        "Every regular file of the levels folder (any case of its name) is taken for a level; one that is\n"
        "not a level is listed on the page with the reason and named on standard error. A palette that does\n"
        "not load is named too: every unit is then drawn black.\n"
        "\n"
        "Exit status: 0 when every file was drawn, 1 when one was not a level, there was none or the\n"
        "palette did not load, 2 on an error.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool gallery --data my-set -o my-gallery");
    command->callback([folder, output, &status] {
        // Both paths are resolved before EnterDataFolder: a relative OUT is meant from where the
        // tool was started, and resolved afterwards it would land in the data set.
        const fs::path target = Absolute(*output);
        const fs::path data = Absolute(*folder);
        EnterDataFolder(*folder);
        if (SpellingsIn(".", "levels", EntryKind::folder).empty()) {
            throw ToolError("the data set has no levels folder (any case of the name)");
        }
        // The paths start at the levels folder, so they lead to the files only while the data
        // folder is the current one.
        const std::vector<fs::path> files = LevelFiles();
        GalleryFolder out = OpenGalleryFolder(target, data, *output);

        // The palette; each Level takes its owner colours from it.
        const std::string palette_failure = PaletteFailure(LoadGraphics().palette);
        // Not fatal: the levels are still drawn, and the failure turns the exit status to 1 at the
        // end.
        if (!palette_failure.empty()) {
            std::cerr << "brevane-tool: " << palette_failure << '\n';
        }
        // One surface serves the whole run, so each level's pixels are copied out of it before the
        // next level is drawn.
        screen = CreateSoftwareScreen();
        if (screen == nullptr) {
            throw ToolError(std::string("no memory for the picture: ") + SDL_GetError());
        }
        // Every picture goes beside its name first; only when the page is
        // made too are all renamed, so that a stopped or failed run leaves the
        // last gallery whole, or the new one.
        WriteBatch batch;
        std::vector<GalleryEntry> entries;
        std::set<std::string> taken = out.others;
        std::set<std::string> written;
        std::vector<std::string> refusals;
        for (const fs::path& file : files) {
            GalleryEntry entry;
            entry.shown = Utf8Text(file.generic_u8string());
            ShowProgress(entries.size() + 1, files.size(), entry.shown);
            // By the exact path the listing gave: no lookup by name again.
            const Level level(ReadLevelFileAt(file));
            // Three cases: the file is no level, there is a landscape to draw, or the file loaded
            // but gave none. The first and last set a reason, as does a picture that cannot be
            // written, and a reason is what makes the entry a refusal.
            if (!level.verdict.Loaded()) {
                entry.reason = level.verdict.Text();
            } else if (level.landscape != nullptr) {
                const std::string picture = PictureName(file, taken);
                entry.facts = CountLevel(*level.landscape);
                DrawMap(level.landscape.get());
                const std::vector<std::uint8_t> rgb = SurfaceToRgb(screen);
                const std::vector<std::uint8_t> big = PngBytes(target / picture, screen->w, screen->h, 3, rgb);
                const std::vector<std::uint8_t> small =
                    PngBytes(out.thumbnails / picture, kThumbnailSide, kThumbnailSide, 3, Thumbnail(rgb, screen->w));
                std::string why = batch.TryAdd(target / Utf8Path(picture), big.data(), big.size(), {OutputKind::png});
                if (why.empty()) {
                    why =
                        batch.TryAdd(out.thumbnails / Utf8Path(picture), small.data(), small.size(), {OutputKind::png});
                }
                // Set only when the batch took both files, because the page shows the thumbnail
                // and links to the picture.
                if (why.empty()) {
                    entry.picture = picture;
                    written.insert(picture);
                    written.insert(std::string(kThumbnailFolder) + "/" + picture);
                } else {
                    entry.reason = "its picture " + picture + " " + why;
                }
            } else if (entry.reason.empty()) {
                entry.reason = "refused: the level could not be built";
            }
            if (!entry.reason.empty()) {
                refusals.push_back(entry.shown + ": " + entry.reason);
            }
            entries.push_back(std::move(entry));
        }
        // Ends the open progress line, so that the refusals held back until now start on a line of
        // their own. Without files there was no such line.
        std::cerr << (files.empty() ? "" : "\n");
        for (const std::string& refusal : refusals) {
            std::cerr << "brevane-tool: " << refusal << '\n';
        }
        std::error_code error;
        // The current folder is the data folder, so this finds its name even when --data is a
        // single dot. A failure leaves the name empty and throws nothing.
        const std::string page = GalleryPage(Utf8Text(fs::current_path(error).filename()), entries);
        batch.Add(target / "index.html", page.data(), page.size(), {OutputKind::html_page});
        written.insert("index.html");
        // The list names the last gallery's files too until they are gone, so
        // that a run stopped between the two steps still knows them.
        std::set<std::string> listed = written;
        std::vector<std::string> stale;
        // If the last gallery listed a.png and b.png and this run wrote only a.png, listed gets
        // both names and stale only b.png.
        for (const std::string& name : out.own) {
            if (written.count(name) == 0) {
                listed.insert(name);
                stale.push_back(name);
            }
        }
        std::string mark = GalleryMarkText(listed);
        batch.Add(target / kGalleryMark, mark.data(), mark.size(), {OutputKind::gallery_mark});
        // The removals must stay below this call: if anything up to here throws, no file of the
        // last gallery has been removed.
        batch.Commit();
        for (const std::string& name : stale) {
            const fs::path path = target / Utf8Path(name);
            std::string why;
            // A listed name may by now belong to a folder or a link; only a regular file is
            // removed.
            if (Look(path, 0).kind == Standing::Kind::file) {
                RemoveFile(path, why);
            }
        }
        // With nothing stale, listed equals written, and the list just committed is right already.
        if (!stale.empty()) {
            mark = GalleryMarkText(written);
            WriteFile(target / kGalleryMark, mark.data(), mark.size(), {OutputKind::gallery_mark});
        }
        // Each refused entry added exactly one line to refusals, so the difference is the number
        // drawn.
        std::cout << "wrote " << entries.size() - refusals.size() << " of " << entries.size() << " levels to "
                  << Utf8Text(Utf8Path(*output) / "index.html") << '\n';
        // An error leaves the callback as an exception and does not get here, so this sets only 0
        // or 1.
        status = entries.empty() || !refusals.empty() || !palette_failure.empty() ? 1 : 0;
    });
}

}  // namespace brevane::tool
