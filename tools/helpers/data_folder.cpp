#include "helpers/data_folder.h"

#include "report/tool_error.h"
#include "write/file_system.h"
#include "write/place_rule.h"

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
        throw ToolError(folder + ": cannot use this data folder: " + Reason(error) + quote);
    }
}

void MakeFolder(const fs::path& folder) { MakeFolders(folder); }

}  // namespace brevane::tool
