// brevane-tool check [--data DIR]
#include <functional>
#include <iostream>
#include <sstream>

#include "commands.h"
#include "data/data_file.h"
#include "data/language.h"
#include "data/palette.h"
#include "data/sprite_bank.h"
#include "data_folder.h"
#include "language_text.h"
#include "load_problem.h"
#include "data/sprite_damage.h"
#include "world/level.h"

namespace brevane::tool {

namespace {

// The file's name as found on disk (DATA/PAL0-C.DAT), or as the viewer names
// it, with '/', when there is nothing of that name; then the other spellings
// that fit, which the viewer does not read.
struct ShownFile {
    std::string name;
    std::string others;
};

ShownFile Shown(const char* game_path) {
    const DataFile file = ReadDataFile(game_path);
    ShownFile shown;
    shown.name = file.found.generic_string();
    for (const std::filesystem::path& other : file.others) {
        shown.others += (shown.others.empty() ? "" : ", ") + other.generic_string();
    }
    return shown;
}

std::string ColourText(const Colour& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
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
        facts += (owner < 4 ? " " + std::to_string(owner) + " " : std::string(" others ")) +
                 ColourText(colours.entries[kOwnerPaletteEntries[owner]]) + (owner < 4 ? "," : "");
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

std::string CheckLevel() {
    const Level checked(kLevelPath);
    const Landscape* ground = checked.landscape.get();
    if (ground == nullptr) {
        throw Problem{LoadProblem(kLevelPath, FileKind::level)};
    }
    int units[5] = {};
    int buildings = 0;
    for (int i = 0; i < ground->ObjectCount(); ++i) {
        const Object* object = ground->GetObject(i);
        if (dynamic_cast<const Unit*>(object) != nullptr) {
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

void AddCheckCommand(CLI::App& app, int& status) {
    auto* command = app.add_subcommand("check", "Tell, file by file, what the viewer will make of a data set");
    auto folder = std::make_shared<std::string>(".");
    command->add_option("--data", *folder, "Folder of the data set")->capture_default_str();
    command->callback([folder, &status] {
        EnterDataFolder(*folder);
        bool usable = true;
        const auto report = [&usable](const char* path, const std::function<std::string()>& check) {
            std::string verdict;
            try {
                verdict = "ok, " + check();
            } catch (const Problem& problem) {
                verdict = problem.text;
                usable = false;
            }
            const ShownFile shown = Shown(path);
            if (!shown.others.empty()) {
                verdict += "; other spellings, not read: " + shown.others;
            }
            std::cout << shown.name << ": " << verdict << '\n';
        };
        report(kLanguagePath, CheckLanguage);
        report(kPalettePath, CheckPalette);
        report(kEffectSpritesPath, [&usable] { return CheckBank(kEffectSpritesPath, usable); });
        report(kSpritesPath, [&usable] { return CheckBank(kSpritesPath, usable); });
        report(kLevelPath, CheckLevel);
        status = usable ? 0 : 1;
    });
}

}  // namespace brevane::tool
