// brevane-tool sample DIR [--seed N] [--levels N]
#include <charconv>
#include <cstdint>
#include <iostream>

#include "commands/commands.h"
#include "data/data_file.h"
#include "data/quoted.h"
#include "helpers/data_folder.h"
#include "helpers/force_option.h"
#include "sample/sample_data.h"
#include "write/file_system.h"
#include "write/place_rule.h"
#include "write/write_file.h"

namespace brevane::tool {

namespace {

// The whole of text as a number from 0 to most, or a usage error naming option.
std::uint64_t ParseCount(const std::string& option, const std::string& text, std::uint64_t least, std::uint64_t most) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts no leading blank or sign for an unsigned value, and it reports overflow
    // instead of wrapping: 18446744073709551616 is refused. It stops at the first character that
    // is no digit, so for "12x" stop falls short of end and the text is refused too.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < least || value > most) {
        throw UsageError(option + ": " + Quoted(text) + " is not a whole number from " + std::to_string(least) +
                         " to " + std::to_string(most));
    }
    return value;
}

// Quoted in the help of --levels as well. It also keeps the level index, at most 999, well within
// the int it is cast to.
constexpr std::uint64_t kMostLevels = 1000;

// A file of the set that is there already in any spelling the viewer would
// read ("DATA/PAL0-C.DAT" for data/pal0-c.dat); empty when none is.
std::filesystem::path Existing(const std::filesystem::path& folder, const std::string& path) {
    // Holds every match for the parts walked so far, since a case-sensitive system can have both
    // "data" and "DATA". For data/pal0-c.dat the first round may leave two folders, and the second
    // looks for the file in both.
    std::vector<std::filesystem::path> found{folder};
    const std::filesystem::path parts = Utf8Path(path);
    for (auto part = parts.begin(); part != parts.end(); ++part) {
        // Parts before the last must be folders to lead further. At the last part an entry of any
        // kind counts, so a folder standing in a file's place is found too.
        const bool last = std::next(part) == parts.end();
        std::vector<std::filesystem::path> next;
        for (const std::filesystem::path& at : found) {
            for (const std::string& name :
                 SpellingsIn(at, Utf8Text(*part), last ? EntryKind::anything : EntryKind::folder)) {
                next.push_back(at / Utf8Path(name));
            }
        }
        found.swap(next);
    }
    // Once a part has no match, found stays empty through the remaining rounds. With several
    // matches one is enough, as the caller only needs a name for its message.
    return found.empty() ? std::filesystem::path() : found.front();
}

}  // namespace

// Registers the sample subcommand. Its callback makes the whole set in memory, checks the target
// for links and existing files, and only then makes folders and writes. The order matters: a
// refusal by the checks has to come before anything on disk is changed. Both numbers are kept as
// text so that ParseCount can judge them and word the error.
void AddSampleCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("sample", "Write a complete, valid sample data set below DIR");
    auto folder = std::make_shared<std::string>();
    auto seed = std::make_shared<std::string>("1");
    auto levels = std::make_shared<std::string>("1");
    auto force = std::make_shared<bool>(false);
    command->add_option("DIR", *folder, "Folder to write the data set into (made when missing)")
        ->required()
        ->type_name("");
    command
        ->add_option("--seed", *seed,
                     "Seed of the islands and units, a whole number from 0 to 18446744073709551615; the same "
                     "seed gives the same files")
        ->capture_default_str()
        ->type_name("N");
    command
        ->add_option("--levels", *levels,
                     "How many levels to write, 1 to " + std::to_string(kMostLevels) +
                         ": levels/levl2131.dat and the numbers after it, each from a seed of its own")
        ->capture_default_str()
        ->type_name("N");
    AddForceOption(command, *force, "Replace the files of a data set that is there already");
    command->footer(
        "A file of the set that is there already, in any spelling of its name, refuses the command: nothing\n"
        "is written. --force replaces such files.\n"
        "\n"
        "Exit status: 0 when written, 2 on an error: a wrong argument, a file of the set that is there\n"
        "already (without --force), or one that cannot be written; nothing is written then.\n"
        "\n"
        "Examples:\n"
        "  brevane-tool sample my-set\n"
        "  brevane-tool sample my-set --seed 7 --levels 5 --force");
    command->callback([folder, seed, levels, force, &status] {
        const std::uint64_t seed_value = ParseCount("--seed", *seed, 0, UINT64_MAX);
        const std::uint64_t level_count = ParseCount("--levels", *levels, 1, kMostLevels);
        std::vector<SampleFile> files = MakeSampleDataSet(seed_value);
        // Starts at 1 because the base set already brings the first level: --levels 5 adds k = 1
        // to 4, and --levels 1 adds none.
        for (std::uint64_t k = 1; k < level_count; ++k) {
            files.push_back(MakeExtraSampleLevel(seed_value, static_cast<int>(k)));
        }
        // A data set is often the only copy there is: nothing of one is
        // replaced unless asked, and a write that fails leaves none of it.
        const std::filesystem::path root = Utf8Path(*folder);
        // Only a link is passed to OpenOutputFolder this early. For anything else the call waits
        // until the checks are done, since it makes a missing folder.
        if (Look(root, 0).kind == Standing::Kind::link) {
            OpenOutputFolder(root, *folder);  // refuses it: never written through
        }
        if (!*force) {
            // Goes through the whole set before the first write, so a clash on the last file still
            // leaves the folder as it was.
            for (const SampleFile& file : files) {
                const std::filesystem::path there = Existing(root, file.path);
                if (!there.empty()) {
                    throw ToolError(Utf8Text(there) +
                                    ": is there already; sample writes a new data set and replaces nothing "
                                    "(--force replaces its files)");
                }
            }
        }
        // The folders it puts inside DIR are checked before any is made: a
        // link among them would take the writing out of DIR.
        for (const SampleFile& file : files) {
            const std::filesystem::path path = Utf8Path(file.path);
            std::filesystem::path at = root;
            // Stops before the last part, which is the file itself: for levels/levl2131.dat only
            // "levels" is looked at. A path of the set must not be empty, or std::next would step
            // past its end.
            for (auto part = path.begin(); std::next(part) != path.end(); ++part) {
                at /= *part;
                if (Look(at, 0).kind == Standing::Kind::link) {
                    ToolFolderIn(at.parent_path(), Utf8Text(*part));  // refuses it
                }
            }
        }
        OpenOutputFolder(root, *folder);
        // One batch takes the whole set and is committed once after the loop, so that a file that
        // cannot be written does not leave half a data set.
        WriteBatch batch;
        for (const SampleFile& file : files) {
            const std::filesystem::path path = Utf8Path(file.path);
            std::filesystem::path at = root;
            for (auto part = path.begin(); std::next(part) != path.end(); ++part) {
                // Each step goes on from the folder the last call returned, so nested folders are
                // opened or made from the outside in.
                at = ToolFolderIn(at, Utf8Text(*part));
            }
            batch.Add(at / path.filename(), file.bytes.data(), file.bytes.size(), {OutputKind::new_data_set, *force});
        }
        batch.Commit();
        std::cout << "wrote a sample data set below " << *folder << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
