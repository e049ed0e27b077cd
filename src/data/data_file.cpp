#include "data/data_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <optional>

namespace brevane {

namespace fs = std::filesystem;

namespace {

std::string FoldCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// The entry of folder whose name equals name without regard to case.
std::optional<std::string> FindFolded(const fs::path& folder, const std::string& name) {
    const std::string wanted = FoldCase(name);
    std::optional<std::string> best;
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (FoldCase(entry) == wanted && (!best || entry < *best)) {
            best = std::move(entry);
        }
    }
    return best;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

fs::path ResolveDataPath(std::string_view game_path) {
    std::string text(game_path);
    std::replace(text.begin(), text.end(), '\\', '/');
    const fs::path exact(text);
    if (Exists(exact)) {
        return exact;
    }
    fs::path current;
    for (const fs::path& part : exact) {
        const std::string name = part.string();
        if (name.empty() || name == "/" || name == "." || name == ".." || Exists(current / part)) {
            current /= part;
            continue;
        }
        const std::optional<std::string> folded = FindFolded(current, name);
        if (!folded) {
            return exact;
        }
        current /= *folded;
    }
    return current;
}

DataFile ReadDataFile(std::string_view game_path) {
    DataFile result;
    result.found = ResolveDataPath(game_path);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(result.found.c_str(), "rb"));
    if (!file) {
        result.status = Exists(result.found) ? DataFile::Status::unreadable : DataFile::Status::missing;
        result.problem = "cannot be opened";
        return result;
    }
    result.status = DataFile::Status::unreadable;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        result.problem = "its length cannot be taken";
        return result;
    }
    const long length = std::ftell(file.get());
    if (length < 0) {
        result.problem = "its length cannot be taken";
        return result;
    }
    if (length > std::numeric_limits<std::int32_t>::max()) {
        result.problem = std::to_string(length) + " bytes, more than a data file can hold";
        return result;
    }
    std::rewind(file.get());
    try {
        result.bytes.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        result.problem = "no memory for its " + std::to_string(length) + " bytes";
        return result;
    }
    if (length > 0 && std::fread(result.bytes.data(), static_cast<std::size_t>(length), 1, file.get()) != 1) {
        result.bytes.clear();
        result.problem = "the read ended before its " + std::to_string(length) + " bytes";
        return result;
    }
    result.status = DataFile::Status::ok;
    return result;
}

}  // namespace brevane
