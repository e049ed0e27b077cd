// brevane-tool sample DIR [--seed N]
#include <iostream>

#include "commands.h"
#include "data_folder.h"
#include "sample_data.h"

namespace brevane::tool {

void AddSampleCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("sample", "Write a complete, valid sample data set below DIR");
    auto folder = std::make_shared<std::string>();
    auto seed = std::make_shared<std::uint64_t>(1);
    command->add_option("DIR", *folder, "Folder to write the data set into (made when missing)")->required();
    command->add_option("--seed", *seed, "Seed of the level's islands and units; the same seed gives the same files")
        ->capture_default_str();
    command->callback([folder, seed, &status] {
        for (const SampleFile& file : MakeSampleDataSet(*seed)) {
            const std::filesystem::path path = Utf8Path(*folder) / file.path;
            MakeFolder(path.parent_path());
            WriteFile(path, file.bytes.data(), file.bytes.size());
        }
        std::cout << "wrote a sample data set below " << *folder << '\n';
        status = 0;
    });
}

}  // namespace brevane::tool
