#include "helpers/owners_option.h"

#include <algorithm>

#include "exchange/quoted.h"
#include "report/tool_error.h"

namespace brevane::tool {

void AddOwnersOption(CLI::App* command, std::string& list, const std::string& what) {
    command->add_option("--owners", list, what)->type_name("LIST");
}

std::vector<int> ParseOwners(const std::string& list) {
    std::vector<int> owners;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        const std::string entry = list.substr(start, end - start);
        const bool digits = !entry.empty() && entry.size() <= 3 &&
                            std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; });
        const int owner = digits ? std::stoi(entry) : -1;
        if (owner < 0 || owner > 255) {
            throw UsageError("--owners: " + Quoted(entry) + " is no owner (a whole number 0 to 255) in " +
                             Quoted(list));
        }
        if (std::find(owners.begin(), owners.end(), owner) != owners.end()) {
            throw UsageError("--owners: owner " + std::to_string(owner) + " is named twice in " + Quoted(list));
        }
        owners.push_back(owner);
        if (end == list.size()) {
            return owners;
        }
        start = end + 1;
    }
}

}  // namespace brevane::tool
