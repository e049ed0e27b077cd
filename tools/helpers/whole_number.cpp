/*
 * Builds the check that an option's text is one whole number within two inclusive bounds; an empty
 * answer means accepted, as CLI11 expects.
 */
#include "helpers/whole_number.h"

#include <charconv>
#include <string>

#include "data/quoted.h"

namespace brevane::tool {

CLI::Validator WholeNumberFrom(long least, long most) {
    return CLI::Validator(
        [least, most](const std::string& text) {
            long value = 0;
            const char* end = text.data() + text.size();
            // from_chars takes no leading space or plus sign and reports overflow as an error; it
            // stops quietly at the x of "12x", which is why stop must equal end.
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (text.empty() || error != std::errc() || stop != end || value < least || value > most) {
                return Quoted(text) + " is not a whole number from " + std::to_string(least) + " to " +
                       std::to_string(most);
            }
            return std::string();
        },
        "");
}

}  // namespace brevane::tool
