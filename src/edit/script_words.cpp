/*
 * Turns the enum values of script commands into words and back. Each enum has one table of pairs,
 * and two templates search it, one by value and one by word, so both directions agree. The lists
 * for messages are literals of their own, so a new row in a table needs its word added there too.
 */
#include "edit/script_words.h"

#include <utility>

namespace brevane {

namespace {

constexpr std::pair<BrushTool, const char*> kTools[] = {
    {BrushTool::raise, "raise"},   {BrushTool::lower, "lower"}, {BrushTool::flatten, "flatten"},
    {BrushTool::smooth, "smooth"}, {BrushTool::noise, "noise"}, {BrushTool::set, "set"},
};
constexpr std::pair<Falloff, const char*> kFalloffs[] = {
    {Falloff::constant, "constant"},
    {Falloff::linear, "linear"},
    {Falloff::smooth, "smooth"},
};
constexpr std::pair<Symmetry, const char*> kSymmetries[] = {
    {Symmetry::none, "none"}, {Symmetry::left_right, "left-right"}, {Symmetry::top_bottom, "top-bottom"},
    {Symmetry::four, "four"}, {Symmetry::half_turn, "half-turn"},
};

// Mirror::none has no row, so MirrorWord gives an empty string for it; callers test for none
// first.
constexpr std::pair<Mirror, const char*> kMirrors[] = {
    {Mirror::left_right, "left-right"},
    {Mirror::top_bottom, "top-bottom"},
};
constexpr std::pair<PasteHeights, const char*> kPasteHeights[] = {
    {PasteHeights::replace, "replace"},
    {PasteHeights::add, "add"},
    {PasteHeights::max, "max"},
    {PasteHeights::none, "none"},
};

template <typename T, std::size_t N>
const char* WordOf(const std::pair<T, const char*> (&table)[N], T value) {
    for (const auto& [v, word] : table) {
        if (v == value) {
            return word;
        }
    }
    // A value without a row gives an empty string, not null, so the result can go straight into a
    // std::string.
    return "";
}

// The whole word must match, case included: "raise" is found, "Raise" gives nullopt.
template <typename T, std::size_t N>
std::optional<T> OfWord(const std::pair<T, const char*> (&table)[N], std::string_view word) {
    for (const auto& [v, w] : table) {
        if (word == w) {
            return v;
        }
    }
    return std::nullopt;
}

}  // namespace

const char* ToolWord(BrushTool tool) { return WordOf(kTools, tool); }
const char* FalloffWord(Falloff falloff) { return WordOf(kFalloffs, falloff); }
const char* SymmetryWord(Symmetry symmetry) { return WordOf(kSymmetries, symmetry); }

std::optional<BrushTool> ToolOfWord(std::string_view word) {
    const std::optional<BrushTool> tool = OfWord(kTools, word);
    // An unknown word leaves tool empty, which compares unequal to set and so passes through as
    // nullopt. "set" has a row only so that ToolWord can write it.
    return tool == BrushTool::set ? std::nullopt : tool;
}
std::optional<Falloff> FalloffOfWord(std::string_view word) { return OfWord(kFalloffs, word); }
std::optional<Symmetry> SymmetryOfWord(std::string_view word) { return OfWord(kSymmetries, word); }

const char* MirrorWord(Mirror mirror) { return WordOf(kMirrors, mirror); }
const char* PasteHeightsWord(PasteHeights heights) { return WordOf(kPasteHeights, heights); }
std::optional<Mirror> MirrorOfWord(std::string_view word) { return OfWord(kMirrors, word); }
std::optional<PasteHeights> PasteHeightsOfWord(std::string_view word) { return OfWord(kPasteHeights, word); }

const char* FalloffWords() { return "constant, linear, smooth"; }
const char* SymmetryWords() { return "none, left-right, top-bottom, four, half-turn"; }
const char* MirrorWords() { return "left-right, top-bottom"; }
const char* PasteHeightsWords() { return "replace, add, max, none"; }

}  // namespace brevane
