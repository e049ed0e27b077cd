/*
 * Turns a read of each data file into one report entry. Each check gathers facts from what its
 * reader returned and passes them with the read's verdict to a shared helper, which joins them
 * into text and sets the usable flag. The bank check then lowers that flag when sprites are
 * damaged. The language check has to install the strings before it can count them, and frees them
 * again before it returns.
 */
#include "check/file_check.h"

#include <sstream>

#include "data/language.h"
#include "data/language_text.h"
#include "data/load_verdict.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "data/sprite_damage.h"
#include "world/level.h"
#include "world/level_facts.h"

namespace brevane {

namespace {

// The line of one file: the verdict of the loader's own read, its facts when
// it loaded, then the other spellings on disk, which the loader does not read.
FileCheck Checked(const LoadVerdict& verdict, const std::string& facts, const std::string& shown = "") {
    FileCheck check;
    check.name = shown.empty() ? FoundName(verdict.found) : shown;
    check.verdict = verdict.Text();
    check.usable = verdict.Loaded();
    // Facts of a failed read are dropped here, so a caller may build them before looking at the
    // verdict, as CheckPalette and CheckBank do.
    if (verdict.Loaded() && !facts.empty()) {
        check.verdict += ", " + facts;
    }
    std::string others;
    for (const std::filesystem::path& other : verdict.others) {
        others += others.empty() ? "" : ", ";
        others += FoundName(other);
    }
    if (!others.empty()) {
        check.verdict += "; other spellings, not read: " + others;
    }
    return check;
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

FileCheck CheckLanguage() {
    LanguageRead read = ReadLanguage(kLanguagePath);
    if (!read.verdict.Loaded()) {
        return Checked(read.verdict, "");
    }
    // Copied before UseLanguage gets the read, so the report does not depend on what that call
    // leaves in it.
    const LoadVerdict verdict = read.verdict;
    UseLanguage(read);
    const int total = LanguageStringTotal();
    FreeLanguage();
    return Checked(verdict, std::to_string(total) + " strings");
}

FileCheck CheckPalette() {
    const PaletteRead read = ReadPalette(kPalettePath);
    std::string facts = "256 colours; owner colours";
    // Owners 0 to 3 are written by number with a comma after each, and the fifth entry closes the
    // list: "0 (r, g, b), ... 3 (r, g, b), others (r, g, b)".
    for (int owner = 0; owner < 5; ++owner) {
        if (owner < 4) {
            facts += ' ';
            facts += std::to_string(owner);
            facts += ' ';
        } else {
            facts += " others ";
        }
        facts += ColourText(read.colours.entries[kOwnerPaletteEntries[owner]]);
        facts += owner < 4 ? "," : "";
    }
    return Checked(read.verdict, facts);
}

FileCheck CheckBank(const char* path) {
    const SpriteBankRead read = ReadSpriteBank(path);
    const SpriteBank& bank = read.bank;
    std::uint32_t largest = 0;
    for (std::uint32_t i = 0; i < bank.count; ++i) {
        // Area decides, and the strict comparison keeps the first of equals: 10 x 20 followed by
        // 20 x 10 leaves the first. One factor is widened so that the product is formed in 64
        // bits.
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
    // An empty bank has no sprite 0 whose size could be shown.
    if (bank.count > 0) {
        facts += ", largest " + std::to_string(bank.widths[largest]) + " x " + std::to_string(bank.heights[largest]);
    }
    if (!damaged.empty()) {
        facts += "; damaged: sprites " + damaged;
    }
    FileCheck check = Checked(read.verdict, facts);
    // A bank can load and still hold damaged sprites: its text keeps the loader's verdict, but it
    // no longer counts as usable.
    check.usable = check.usable && damaged.empty();
    return check;
}

FileCheck CheckLevel(const char* path, const std::string& shown) {
    const Level checked(path);
    const Landscape* ground = checked.landscape.get();
    if (ground == nullptr) {
        return Checked(checked.verdict, "", shown);
    }
    const LevelFacts counted = CountLevel(*ground);
    std::ostringstream facts;
    facts << ground->size << " x " << ground->size << "; units of owner 0: " << counted.units[0]
          << ", 1: " << counted.units[1] << ", 2: " << counted.units[2] << ", 3: " << counted.units[3]
          << ", other owners: " << counted.units[4] << "; " << counted.buildings << " buildings; heights "
          << counted.lowest << " to " << counted.highest;
    return Checked(checked.verdict, facts.str(), shown);
}

}  // namespace

std::string FileCheck::Line() const { return name + ": " + verdict; }

std::vector<FileCheck> CheckDataSet(const char* level_path, const std::string& level_shown) {
    // A braced list is evaluated from left to right, so the order written here is the order of the
    // reads.
    return {CheckLanguage(), CheckPalette(), CheckBank(kEffectSpritesPath), CheckBank(kSpritesPath),
            CheckLevel(level_path, level_shown)};
}

}  // namespace brevane
