/*
 * Takes a comma-separated list of owner numbers from the command line and turns it into a vector
 * without repeats. AddOwnersOption ties both the text and the option's handle to an OwnersChoice;
 * Owners later asks that handle whether the option was given, and only then parses the text.
 */
#include "helpers/owners_option.h"

#include <algorithm>
#include <charconv>

#include "data/quoted.h"
#include "report/tool_error.h"

namespace brevane::tool {

namespace {

std::string_view Trimmed(std::string_view word) {
    while (!word.empty() && (word.front() == ' ' || word.front() == '\t')) {
        word.remove_prefix(1);
    }
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) {
        word.remove_suffix(1);
    }
    return word;
}

}  // namespace

// CLI11 writes to choice.list while parsing, so choice must stay alive and in place until then.
void AddOwnersOption(CLI::App* command, OwnersChoice& choice, const std::string& description) {
    choice.option = command
                        ->add_option("--owners", choice.list,
                                     "The players the level is for: owners 0 to 255 apart by commas, as 0,2 "
                                     "(default: the owners that have units); " +
                                         description)
                        ->type_name("LIST");
}

std::vector<int> ParseOwners(const std::string& list) {
    std::vector<int> owners;
    std::string_view rest = list;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a comma left, substr cuts npos down to what remains, which gives the last word.
        const std::string_view word = Trimmed(rest.substr(0, comma));
        int owner = 0;
        const char* end = word.data() + word.size();
        const auto [stop, error] = std::from_chars(word.data(), end, owner);
        // The test of stop refuses a number with something behind it: "2x" reads as 2 but stops at
        // the x.
        if (word.empty() || error != std::errc() || stop != end || owner < 0 || owner > 255) {
            throw UsageError("--owners " + Quoted(list) + ": " +
                             (word.empty() ? std::string("an owner is missing")
                                           : Quoted(word) + " is no owner, a whole number from 0 to 255") +
                             " (owners apart by commas, as 0,2)");
        }
        // Repeats are dropped and the first place counts: "2, 0,2" gives 2, 0.
        if (std::find(owners.begin(), owners.end(), owner) == owners.end()) {
            owners.push_back(owner);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        // After a trailing comma rest is empty, so "0," is refused on the next turn.
        rest.remove_prefix(comma + 1);
    }
    return owners;
}

std::optional<std::vector<int>> OwnersChoice::Owners() const {
    if (option == nullptr || option->count() == 0) {
        return std::nullopt;
    }
    return ParseOwners(list);
}

}  // namespace brevane::tool
