#pragma once

#include <CLI/CLI.hpp>

#include "report/tool_error.h"

namespace brevane::tool {

// Each adds its subcommand to app; when that subcommand runs, its exit status
// lands in status (0 done, 1 a negative answer such as "no path").
void AddSampleCommand(CLI::App& app, int& status);
void AddRenderCommand(CLI::App& app, int& status);
void AddSpritesCommand(CLI::App& app, int& status);
void AddPathCommand(CLI::App& app, int& status);
void AddCheckCommand(CLI::App& app, int& status);
void AddStringsCommand(CLI::App& app, int& status);
void AddPaletteCommand(CLI::App& app, int& status);
void AddLevelCommand(CLI::App& app, int& status);
void AddPackSpritesCommand(CLI::App& app, int& status);
void AddPackStringsCommand(CLI::App& app, int& status);
void AddPackPaletteCommand(CLI::App& app, int& status);
void AddGalleryCommand(CLI::App& app, int& status);

}  // namespace brevane::tool
