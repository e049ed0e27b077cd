// The tool's console on Windows: arguments from the wide command line, output
// in the UTF-8 code page.
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "platform/utf8_console.h"

namespace brevane::tool {

namespace {

std::string Utf8(const wchar_t* text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) {
        return {};
    }
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), bytes, nullptr, nullptr);
    result.pop_back();  // the terminating zero
    return result;
}

}  // namespace

Utf8Console::Utf8Console(int& argc, char**& argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr) {
        for (int i = 0; i < count; ++i) {
            arguments_.push_back(Utf8(wide[i]));
        }
        LocalFree(wide);
        for (std::string& argument : arguments_) {
            pointers_.push_back(argument.data());
        }
        pointers_.push_back(nullptr);
        argc = count;
        argv = pointers_.data();
    }
    old_code_page = GetConsoleOutputCP();
    if (old_code_page != 0 && old_code_page != CP_UTF8) {
        SetConsoleOutputCP(CP_UTF8);
    }
}

Utf8Console::~Utf8Console() {
    if (old_code_page != 0 && old_code_page != CP_UTF8) {
        SetConsoleOutputCP(old_code_page);
    }
}

}  // namespace brevane::tool
