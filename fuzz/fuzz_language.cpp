// The language loader on any bytes, then every string fetched and walked to
// its end.
#include "data/language.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevane;
    if (!LoadLanguage(fuzz::WriteInput(data, size).c_str())) {
        __builtin_trap();  // any readable file is a language file
    }
    if (stringCount < 1 || stringCount > kStringTableSize) {
        __builtin_trap();
    }
    volatile unsigned sum = 0;
    for (int n = -1; n <= kStringTableSize; ++n) {
        const std::uint16_t* text = GetString(n);
        if ((text == nullptr) != (n < 0 || n >= kStringTableSize)) {
            __builtin_trap();
        }
        if (n >= stringCount && n < kStringTableSize && text != GetString(0)) {
            __builtin_trap();  // unused entries hold 0, the start of string 0
        }
        // No bound but the zero unit: the buffer always holds one at its end.
        for (; n < stringCount && text != nullptr && *text != 0; ++text) {
            sum = sum + *text;
        }
    }
    FreeLanguage();
    return 0;
}
