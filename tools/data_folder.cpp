#include "data_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "open_for_writing.h"
#include "tool_error.h"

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
        // No Windows name holds '"': there it comes from a backslash before a
        // closing quote, which keeps the quote in the argument.
        const std::string quote = folder.find('"') == std::string::npos
                                      ? ""
                                      : " (a \\ just before a closing quote keeps the quote in the name:"
                                        " write \"C:\\My Set\" rather than \"C:\\My Set\\\")";
        throw ToolError(folder + ": cannot use this data folder: " + error.message() + quote);
    }
}

void MakeFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw ToolError(folder.string() + ": cannot be made: " + error.message());
    }
}

void WriteFile(const fs::path& path, const void* bytes, std::size_t length) {
    const auto fail = [&path](const std::string& why) {
        return ToolError(path.string() + ": cannot be written: " + why);
    };
    std::error_code error;
    if (fs::is_directory(path, error)) {
        throw fail("is a folder");
    }
    // Written whole beside the target under a name of its own, then renamed
    // over it: the target is either untouched or the complete new file.
    static std::random_device random;
    fs::path part = path;
    part += ".part-" + std::to_string(random()) + std::to_string(random());
    std::FILE* file = OpenNewForWriting(part);
    if (file == nullptr) {
        throw fail(std::strerror(errno));
    }
    bool written = (length == 0 || std::fwrite(bytes, length, 1, file) == 1) && FlushToDisk(file);
    std::string why = written ? "" : std::strerror(errno);
    if (std::fclose(file) != 0 && written) {
        written = false;
        why = std::strerror(errno);
    }
    if (written) {
        fs::rename(part, path, error);
        if (!error) {
            return;
        }
        why = error.message();
    }
    fs::remove(part, error);
    throw fail(why);
}

}  // namespace brevane::tool
