#include "check/file_check.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "data/data_file.h"
#include "data/language.h"
#include "data/language_text.h"
#include "data/load_problem.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "data/sprite_damage.h"
#include "world/level.h"
#include "world/level_facts.h"

namespace brevane {

namespace {

// The file's name as found on disk, and the other spellings that fit: where
// the file lies, without reading it again.
struct ShownFile {
    std::string name;
    std::string others;
};

ShownFile Shown(const char* game_path) {
    const DataFileLocation location = LocateDataFile(game_path);
    ShownFile shown;
    shown.name = location.found.generic_string();
    for (const std::filesystem::path& other : location.others) {
        shown.others += shown.others.empty() ? "" : ", ";
        shown.others += other.generic_string();
    }
    return shown;
}

// Appended piece by piece here and below: GCC 12 at -O3 takes
// "text" + std::string, once inlined, for an overlapping copy (-Wrestrict).
std::string ColourText(const Colour& c) {
    std::string text = "(";
    text += std::to_string(c.r);
    text += ", ";
    text += std::to_string(c.g);
    text += ", ";
    text += std::to_string(c.b);
    text += ")";
    return text;
}

// Each returns the facts after "ok", or throws the refusal as a Problem.
struct Problem {
    std::string text;
};

std::string CheckLanguage() {
    if (!LoadLanguage(kLanguagePath)) {
        throw Problem{LoadProblem(kLanguagePath, FileKind::language)};
    }
    const int total = LanguageStringTotal();
    FreeLanguage();
    return std::to_string(total) + " strings";
}

std::string CheckPalette() {
    Palette colours{};
    if (!LoadPalette(kPalettePath, &colours)) {
        throw Problem{LoadProblem(kPalettePath, FileKind::palette)};
    }
    std::string facts = "256 colours; owner colours";
    for (int owner = 0; owner < 5; ++owner) {
        if (owner < 4) {
            facts += ' ';
            facts += std::to_string(owner);
            facts += ' ';
        } else {
            facts += " others ";
        }
        facts += ColourText(colours.entries[kOwnerPaletteEntries[owner]]);
        facts += owner < 4 ? "," : "";
    }
    return facts;
}

std::string CheckBank(const char* path, bool& usable) {
    SpriteBank bank;
    if (!LoadSpriteBank(path, &bank)) {
        throw Problem{LoadProblem(path, FileKind::sprite_bank)};
    }
    std::uint32_t largest = 0;
    for (std::uint32_t i = 0; i < bank.count; ++i) {
        if (std::uint64_t{bank.widths[i]} * bank.heights[i] >
            std::uint64_t{bank.widths[largest]} * bank.heights[largest]) {
            largest = i;
        }
    }
    std::string damaged;
    for (std::uint32_t i : FindDamagedSprites(bank)) {
        damaged += (damaged.empty() ? "" : ", ") + std::to_string(i);
    }
    std::string facts = std::to_string(bank.count) + " sprites";
    if (bank.count > 0) {
        facts += ", largest " + std::to_string(bank.widths[largest]) + " x " + std::to_string(bank.heights[largest]);
    }
    if (!damaged.empty()) {
        facts += "; damaged: sprites " + damaged;
        usable = false;
    }
    FreeSpriteBank(&bank);
    return facts;
}

std::string CheckLevel(const char* path) {
    const Level checked(path);
    const Landscape* ground = checked.landscape.get();
    if (ground == nullptr) {
        throw Problem{LoadProblem(path, FileKind::level)};
    }
    const LevelFacts counted = CountLevel(*ground);
    std::ostringstream facts;
    facts << ground->size << " x " << ground->size << "; units of owner 0: " << counted.units[0]
          << ", 1: " << counted.units[1] << ", 2: " << counted.units[2] << ", 3: " << counted.units[3]
          << ", other owners: " << counted.units[4] << "; " << counted.buildings << " buildings; heights "
          << counted.lowest << " to " << counted.highest;
    return facts.str();
}

}  // namespace

std::vector<FileCheck> CheckDataSet(const char* level_path, const std::string& level_shown) {
    std::vector<FileCheck> checks;
    const auto check = [&checks](const char* path, const std::function<std::string(bool& usable)>& facts,
                                 const std::string& named) {
        FileCheck result;
        try {
            result.verdict = "ok, " + facts(result.usable);
        } catch (const Problem& problem) {
            result.verdict = problem.text;
            result.usable = false;
        }
        const ShownFile shown = Shown(path);
        result.name = named.empty() ? shown.name : named;
        if (!shown.others.empty()) {
            result.verdict += "; other spellings, not read: " + shown.others;
        }
        checks.push_back(std::move(result));
    };
    check(
        kLanguagePath, [](bool&) { return CheckLanguage(); }, "");
    check(
        kPalettePath, [](bool&) { return CheckPalette(); }, "");
    check(
        kEffectSpritesPath, [](bool& usable) { return CheckBank(kEffectSpritesPath, usable); }, "");
    check(
        kSpritesPath, [](bool& usable) { return CheckBank(kSpritesPath, usable); }, "");
    check(
        level_path, [level_path](bool&) { return CheckLevel(level_path); }, level_shown);
    return checks;
}

}  // namespace brevane
