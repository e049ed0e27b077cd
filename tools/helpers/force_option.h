#pragma once

#include <CLI/CLI.hpp>

namespace brevane::tool {

// --force: replace a file of another kind than the command writes. It
// overrides that check alone (write/write_file.h): links, folders, read-only
// files and the limits of a data file stay refused.
inline void AddForceOption(CLI::App* command, bool& force, const char* what = nullptr) {
    command->add_flag("--force", force,
                      what != nullptr ? what : "Replace the output even when it is not a file of the kind written");
}

}  // namespace brevane::tool
