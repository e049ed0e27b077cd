#pragma once

#include <optional>
#include <string_view>

#include "edit/command.h"

namespace brevane {

// The words of the edit script for brushes, falloffs, symmetries and
// pastes, one table each, read and written alike.
const char* ToolWord(BrushTool tool);
const char* FalloffWord(Falloff falloff);
const char* SymmetryWord(Symmetry symmetry);
std::optional<BrushTool> ToolOfWord(std::string_view word);  // "set" is not among them: it is read apart
std::optional<Falloff> FalloffOfWord(std::string_view word);
std::optional<Symmetry> SymmetryOfWord(std::string_view word);

// The words of a paste: its mirrors (none is not written) and how its heights meet the map's.
const char* MirrorWord(Mirror mirror);
const char* PasteHeightsWord(PasteHeights heights);
std::optional<Mirror> MirrorOfWord(std::string_view word);
std::optional<PasteHeights> PasteHeightsOfWord(std::string_view word);

// "constant, linear, smooth" and the like, for messages.
const char* FalloffWords();
const char* SymmetryWords();
const char* MirrorWords();
const char* PasteHeightsWords();

}  // namespace brevane
