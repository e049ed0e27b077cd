/*
 * Builds and recognises temporary names by fixed positions. TemporaryName formats hash, process
 * and count; IsTemporaryName checks that layout, and IsTemporaryOf relies on it before comparing
 * hashes and reading the process back.
 */
#include "data/temporary_name.h"

#include <cstdio>

#include "data/fold_case.h"

namespace brevane {

namespace {

constexpr std::string_view kPrefix = ".brevane-";
constexpr std::size_t kLength = 31;  // prefix 9, hash 8, '-', process 8, '-', count 4

// FNV-1a: a fixed function, so that every run (and build) names a target's
// temporaries alike.
std::uint32_t NameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : FoldCase(name)) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

bool IsHex(std::string_view text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string TemporaryName(std::string_view target_name, std::uint32_t process, unsigned count) {
    char name[kLength + 1];
    // The mask holds the count to four digits, so 65536 comes out as 0000 and the length stays 31.
    std::snprintf(name, sizeof name, ".brevane-%08x-%08x-%04x", static_cast<unsigned>(NameHash(target_name)),
                  static_cast<unsigned>(process), count & 0xFFFFu);
    return name;
}

bool IsTemporaryName(std::string_view name) {
    // The size test comes first and keeps the fixed indexes in range.
    return name.size() == kLength && name.substr(0, kPrefix.size()) == kPrefix && name[17] == '-' && name[26] == '-' &&
           IsHex(name.substr(9, 8)) && IsHex(name.substr(18, 8)) && IsHex(name.substr(27, 4));
}

bool IsTemporaryOf(std::string_view name, std::string_view target_name, std::uint32_t& process) {
    // The first 17 characters are prefix and hash, so the zeros passed for process and count don't
    // matter.
    if (!IsTemporaryName(name) ||
        name.substr(0, 17) != std::string_view(TemporaryName(target_name, 0, 0)).substr(0, 17)) {
        return false;
    }
    // Eight checked hex digits can't make stoul throw, and they fit in 32 bits.
    process = static_cast<std::uint32_t>(std::stoul(std::string(name.substr(18, 8)), nullptr, 16));
    return true;
}

}  // namespace brevane
