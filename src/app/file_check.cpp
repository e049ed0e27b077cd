/*
 * Loads the language file, the palette, two sprite banks and the level in turn, and reports on
 * each with a name, a verdict and whether it can be used. CheckDataSet hands each check to one
 * lambda, which puts "ok, " before the facts returned, or takes the text of a thrown Problem as
 * the verdict. A refused file therefore does not stop the ones after it. What the language and
 * bank checks load is freed again before they return their facts.
 */
#include "app/file_check.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "app/load_problem.h"
#include "data/data_file.h"
#include "data/language.h"
#include "data/language_text.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "render/sprite_damage.h"
#include "world/level.h"

namespace brevane {

namespace {

// The file's name as the viewer names it, with '/', or as found on disk when
// the lookup matched it without regard to case.
std::string ShownName(const char* game_path) {
    const std::filesystem::path found = ResolveDataPath(game_path);
    std::error_code error;
    // With an error code passed in, a failed query counts as not found instead of throwing, and
    // the name falls back to the game path.
    if (std::filesystem::exists(found, error)) {
        return found.generic_string();
    }
    std::string name = game_path;
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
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
    // The count has to be taken before FreeLanguage, as it is asked of the language loaded at that
    // moment.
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
    // Index 4 stands for every other owner, so the text runs " 0 (r, g, b), 1 (r, g, b)," and so
    // on, ending in " others (r, g, b)" without a comma.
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
        // Areas are compared in 64 bits so that the product does not wrap at 32. Of equal areas
        // the first sprite stays the largest.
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
    // An empty bank has no entry 0 to read, so its facts stop at "0 sprites".
    if (bank.count > 0) {
        facts += ", largest " + std::to_string(bank.widths[largest]) + " x " + std::to_string(bank.heights[largest]);
    }
    // Damage is no refusal: the facts are still returned and the verdict still begins with "ok, ",
    // but usable is cleared.
    if (!damaged.empty()) {
        facts += "; damaged: sprites " + damaged;
        usable = false;
    }
    FreeSpriteBank(&bank);
    return facts;
}

std::string CheckLevel() {
    const Level checked(kLevelPath);
    const Landscape* ground = checked.landscape.get();
    // A level that failed to load shows as a missing landscape.
    if (ground == nullptr) {
        throw Problem{LoadProblem(kLevelPath, FileKind::level)};
    }
    int units[5] = {};
    int buildings = 0;
    for (int i = 0; i < ground->ObjectCount(); ++i) {
        const Object* object = ground->GetObject(i);
        if (dynamic_cast<const Unit*>(object) != nullptr) {
            // Owners 0 to 3 have a slot each; a negative owner or one above 3, say 7, is counted
            // in slot 4.
            ++units[object->owner >= 0 && object->owner <= 3 ? object->owner : 4];
        } else {
            ++buildings;
        }
    }
    const auto [lowest, highest] = std::minmax_element(ground->heights.begin(), ground->heights.end());
    std::ostringstream facts;
    facts << ground->size << " x " << ground->size << "; units of owner 0: " << units[0] << ", 1: " << units[1]
          << ", 2: " << units[2] << ", 3: " << units[3] << ", other owners: " << units[4] << "; " << buildings
          << " buildings; heights " << *lowest << " to " << *highest;
    return facts.str();
}

}  // namespace

std::vector<FileCheck> CheckDataSet() {
    std::vector<FileCheck> checks;
    // Only a Problem is caught here; another exception, such as one for lack of memory, leaves
    // CheckDataSet.
    const auto check = [&checks](const char* path, const std::function<std::string(bool& usable)>& facts) {
        FileCheck result;
        result.name = ShownName(path);
        try {
            result.verdict = "ok, " + facts(result.usable);
        } catch (const Problem& problem) {
            result.verdict = problem.text;
            result.usable = false;
        }
        checks.push_back(std::move(result));
    };
    // The order of these calls is the order of the results.
    check(kLanguagePath, [](bool&) { return CheckLanguage(); });
    check(kPalettePath, [](bool&) { return CheckPalette(); });
    check(kEffectSpritesPath, [](bool& usable) { return CheckBank(kEffectSpritesPath, usable); });
    check(kSpritesPath, [](bool& usable) { return CheckBank(kSpritesPath, usable); });
    check(kLevelPath, [](bool&) { return CheckLevel(); });
    return checks;
}

}  // namespace brevane
