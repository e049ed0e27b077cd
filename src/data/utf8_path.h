#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace brevane {

// The path that UTF-8 text names. Names travel through the program as UTF-8
// (path::string() gives UTF-8 on every platform), but a path made from plain
// char text takes it in the system's narrow encoding, which on Windows is not
// UTF-8: a name with "é" would come back as another one. Through char8_t the
// text is taken as UTF-8 everywhere.
inline std::filesystem::path Utf8Path(std::string_view text) {
    const std::u8string utf8(text.begin(), text.end());
    return std::filesystem::path(utf8);
}

// The inverse: the UTF-8 text of path, whatever the platform's own form.
inline std::string Utf8Text(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

}  // namespace brevane
