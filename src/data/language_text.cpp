#include "data/language_text.h"

#include "data/language.h"

namespace brevane {

int LanguageStringTotal() {
    if (languageText == nullptr || stringCount == 0) {
        return 0;
    }
    // The last entry starts a string only when whole code units follow it.
    const bool last_is_string = stringStarts[stringCount - 1] / 2 < languageSize / 2;
    return last_is_string ? stringCount : stringCount - 1;
}

}  // namespace brevane
