// The wording of Windows' own error numbers, as FormatMessage gives them.
#include <windows.h>

#include "data/system_reason.h"

namespace brevane {

std::string WindowsReason(unsigned long error) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the function allocates the text and stores its address through the cast
    // argument, so the buffer has to go back through LocalFree.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return "system error " + std::to_string(error);
    }
    DWORD end = length;
    // Takes off the sentence's ending, so that "Access is denied." with its line break becomes
    // "access is denied" once lowered.
    while (end > 0 &&
           (text[end - 1] == L'\r' || text[end - 1] == L'\n' || text[end - 1] == L' ' || text[end - 1] == L'.')) {
        --end;
    }
    CharLowerBuffW(text, end);
    std::string result;
    // The first call only measures; end is passed as the length, so no terminator is counted.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(end), nullptr, 0, nullptr, nullptr);
    if (bytes > 0) {
        result.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(end), result.data(), bytes, nullptr, nullptr);
    }
    LocalFree(text);
    return result.empty() ? "system error " + std::to_string(error) : result;
}

}  // namespace brevane
