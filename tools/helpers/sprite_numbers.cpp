/*
 * Turns picture file names into sprite numbers and lists of numbers into short text; both
 * functions work on their arguments alone.
 */
#include "helpers/sprite_numbers.h"

#include "data/fold_case.h"

namespace brevane::tool {

long SpriteNumber(const std::string& name) {
    if (name.size() < 5) {
        return -1;
    }
    const std::string extension = FoldCase(name.substr(name.size() - 4));
    const std::string digits = name.substr(0, name.size() - 4);
    if (extension != ".png" || digits.size() > 9) {
        return -1;
    }
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return -1;
        }
    }
    // One to nine digits reach this line, so the value fits even a 32-bit long and stol cannot
    // throw; "0007.png" and "7.png" both give 7.
    return std::stol(digits);
}

std::string NumberRuns(const std::vector<long>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        // For 0, 1, 2, 5 the first run ends at j = 2, giving "0 to 2, 5".
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) {
            ++j;
        }
        text += (text.empty() ? "" : ", ") + std::to_string(numbers[i]);
        if (j > i) {
            text += " to " + std::to_string(numbers[j]);
        }
        i = j + 1;
    }
    return text;
}

}  // namespace brevane::tool
