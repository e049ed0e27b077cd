#include "data/system_reason.h"

#include <cstring>

namespace brevane {

std::string SystemReason(int error_number) {
    std::string text = std::strerror(error_number);
    // "Permission denied" -> "permission denied", but an initialism stays as it is.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && !(text.size() > 1 && text[1] >= 'A' && text[1] <= 'Z')) {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    while (!text.empty() && (text.back() == '.' || text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text.empty() ? "system error " + std::to_string(error_number) : text;
}

}  // namespace brevane
