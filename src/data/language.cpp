#include "data/language.h"

#include <cstring>
#include <new>

#include "data/data_file.h"

namespace brevane {

std::uint16_t* languageText = nullptr;
std::int32_t languageSize = 0;
std::int32_t stringStarts[kStringTableSize] = {};
std::int32_t stringCount = 0;

bool LoadLanguage(const char* path) {
    const DataFile file = ReadDataFile(path);
    if (file.status != DataFile::Status::ok) {
        return false;
    }
    // Whole code units for every byte (an odd last byte included), plus the
    // terminating unit of our own.
    const std::size_t units = (file.bytes.size() + 1) / 2 + 1;
    auto* text = new (std::nothrow) std::uint16_t[units]();
    if (text == nullptr) {
        return false;
    }
    if (!file.bytes.empty()) {
        std::memcpy(text, file.bytes.data(), file.bytes.size());
    }
    FreeLanguage();
    languageText = text;
    languageSize = static_cast<std::int32_t>(file.bytes.size());
    BuildStringIndex();
    return true;
}

std::vector<std::uint8_t> EncodeLanguage(const std::vector<std::u16string>& strings) {
    std::vector<std::uint8_t> bytes;
    for (const std::u16string& text : strings) {
        for (std::size_t i = 0; i <= text.size(); ++i) {
            const char16_t unit = i < text.size() ? text[i] : u'\0';
            bytes.push_back(static_cast<std::uint8_t>(unit));
            bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
    }
    return bytes;
}

void BuildStringIndex() {
    stringCount = 0;
    std::memset(stringStarts, 0, sizeof stringStarts);
    stringStarts[0] = 0;
    stringCount = 1;
    if (languageText == nullptr) {
        return;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(languageText);
    for (std::int32_t i = 0; i < languageSize / 2 && stringCount < kStringTableSize; ++i) {
        // Read as two little-endian bytes, whatever the host's byte order.
        if (bytes[2 * i] == 0 && bytes[2 * i + 1] == 0) {
            stringStarts[stringCount] = 2 * i + 2;
            ++stringCount;
        }
    }
}

const std::uint16_t* GetString(std::int32_t n) {
    if (languageText == nullptr || n < 0 || n >= kStringTableSize) {
        return nullptr;
    }
    return languageText + stringStarts[n] / 2;
}

void FreeLanguage() {
    delete[] languageText;
    languageText = nullptr;
}

}  // namespace brevane
