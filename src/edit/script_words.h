#pragma once

#include <optional>
#include <string_view>

#include "edit/command.h"

namespace brevane {

// The words of the edit script for brushes, falloffs and symmetries, one
// table each, read and written alike.
const char* ToolWord(BrushTool tool);
const char* FalloffWord(Falloff falloff);
const char* SymmetryWord(Symmetry symmetry);
std::optional<BrushTool> ToolOfWord(std::string_view word);  // "set" is not among them: it is read apart
std::optional<Falloff> FalloffOfWord(std::string_view word);
std::optional<Symmetry> SymmetryOfWord(std::string_view word);

// "constant, linear, smooth" and the like, for messages.
const char* FalloffWords();
const char* SymmetryWords();

}  // namespace brevane
