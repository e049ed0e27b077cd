// brevane-tool sample DIR [--seed N] [--levels N]
#include <charconv>
#include <cstdint>
#include <iostream>

#include "commands.h"
#include "data_folder.h"
#include "sample/sample_data.h"

namespace brevane::tool {

namespace {

// The whole of text as a number from 0 to most, or a usage error naming option.
std::uint64_t ParseCount(const std::string& option, const std::string& text, std::uint64_t least, std::uint64_t most) {
    // Both bounds are inclusive, so "0" passes for --seed, where least is 0, but fails for
    // --levels, where it is 1.
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no leading space and takes no sign for an unsigned type, so " 7", "+7" and
    // "-7" all fail here. A number past 64 bits comes back as an error instead of wrapping, and
    // "12x" stops at the x, which the test of stop against end catches.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < least || value > most) {
        throw UsageError(option + ": \"" + text + "\" is not a whole number from " + std::to_string(least) + " to " +
                         std::to_string(most));
    }
    return value;
}

// Used by both the help text and the range check, so the two cannot disagree.
constexpr std::uint64_t kMostLevels = 1000;

}  // namespace

void AddSampleCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("sample", "Write a complete, valid sample data set below DIR");
    // The options are filled in during parsing, after this function has returned. The callback's
    // copies of the shared pointers keep the strings alive until then; status is held by reference
    // and must outlive app.
    auto folder = std::make_shared<std::string>();
    // Kept as text so that ParseCount judges the whole argument and words the error.
    auto seed = std::make_shared<std::string>("1");
    auto levels = std::make_shared<std::string>("1");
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
    command->footer(
        "Files of the same names below DIR are written over.\n"
        "\n"
        "Exit status: 0 when written, 2 on an error (a wrong argument writes nothing).\n"
        "\n"
        "Examples:\n"
        "  brevane-tool sample my-set\n"
        "  brevane-tool sample my-set --seed 7 --levels 5");
    command->callback([folder, seed, levels, &status] {
        // Both numbers are checked before the first file is made, so a wrong argument leaves the
        // disk untouched.
        const std::uint64_t seed_value = ParseCount("--seed", *seed, 0, UINT64_MAX);
        const std::uint64_t level_count = ParseCount("--levels", *levels, 1, kMostLevels);
        std::vector<SampleFile> files = MakeSampleDataSet(seed_value);
        // The base set counts as the first level, so k starts at 1: --levels 5 adds k = 1 to 4,
        // and --levels 1 adds none.
        for (std::uint64_t k = 1; k < level_count; ++k) {
            files.push_back(MakeExtraSampleLevel(seed_value, static_cast<int>(k)));
        }
        for (const SampleFile& file : files) {
            const std::filesystem::path path = Utf8Path(*folder) / file.path;
            // Each file's path may have folders of its own, such as levels/, so the parent is made
            // for every file.
            MakeFolder(path.parent_path());
            WriteFile(path, file.bytes.data(), file.bytes.size());
        }
        std::cout << "wrote a sample data set below " << *folder << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
