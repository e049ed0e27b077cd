#pragma once

#include <CLI/CLI.hpp>

#include <stdexcept>

namespace brevane::tool {

// A failure that ends the tool with one line on stderr and exit status 2. The
// message names the file or argument at fault.
struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A wrong argument found by a subcommand itself (a number out of range, say):
// the same, and the line points at that subcommand's --help.
struct UsageError : ToolError {
    using ToolError::ToolError;
};

// Each adds its subcommand to app; when that subcommand runs, its exit status
// lands in status (0 done, 1 a negative answer such as "no path").
void AddSampleCommand(CLI::App& app, int& status);
void AddRenderCommand(CLI::App& app, int& status);
void AddSpritesCommand(CLI::App& app, int& status);
void AddPathCommand(CLI::App& app, int& status);
void AddCheckCommand(CLI::App& app, int& status);
void AddStringsCommand(CLI::App& app, int& status);
void AddPaletteCommand(CLI::App& app, int& status);
void AddGalleryCommand(CLI::App& app, int& status);

}  // namespace brevane::tool
