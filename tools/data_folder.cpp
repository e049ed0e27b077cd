#include "data_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "commands.h"
#include "data/utf8_path.h"
#include "open_for_writing.h"

namespace brevane::tool {

namespace fs = std::filesystem;

fs::path Absolute(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(Utf8Path(path), error);
    return error ? Utf8Path(path) : absolute;
}

void EnterDataFolder(const std::string& folder) {
    std::error_code error;
    fs::current_path(Utf8Path(folder), error);
    if (error) {
        throw ToolError(folder + ": cannot use this data folder: " + error.message());
    }
}

void WriteFile(const fs::path& path, const void* bytes, std::size_t length) {
    std::error_code error;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), error);
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenForWriting(path), std::fclose);
    if (!file) {
        throw ToolError(path.string() + ": cannot be written: " + std::strerror(errno));
    }
    if (length > 0 && std::fwrite(bytes, length, 1, file.get()) != 1) {
        throw ToolError(path.string() + ": cannot be written: " + std::strerror(errno));
    }
    if (std::fclose(file.release()) != 0) {
        throw ToolError(path.string() + ": cannot be written: " + std::strerror(errno));
    }
}

}  // namespace brevane::tool
