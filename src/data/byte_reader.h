#pragma once

#include <cstddef>
#include <cstdint>

namespace brevane {

// Little-endian reads over a byte buffer that never leave it. A read past the
// end yields 0 and sets the fail flag, which stays set: a loader can read a
// whole record and test once.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    void Seek(std::size_t position) {
        if (position > size_) {
            failed_ = true;
            position_ = size_;
        } else {
            position_ = position;
        }
    }
    void Skip(std::size_t count) { Seek(count > size_ - position_ ? size_ + 1 : position_ + count); }

    std::uint8_t U8() { return Has(1) ? data_[position_++] : 0; }
    std::int8_t S8() { return static_cast<std::int8_t>(U8()); }
    std::uint16_t U16() {
        if (!Has(2)) {
            return 0;
        }
        const std::uint16_t value = static_cast<std::uint16_t>(data_[position_] | data_[position_ + 1] << 8);
        position_ += 2;
        return value;
    }
    std::uint32_t U32() {
        if (!Has(4)) {
            return 0;
        }
        const std::uint32_t value = static_cast<std::uint32_t>(data_[position_]) |
                                    static_cast<std::uint32_t>(data_[position_ + 1]) << 8 |
                                    static_cast<std::uint32_t>(data_[position_ + 2]) << 16 |
                                    static_cast<std::uint32_t>(data_[position_ + 3]) << 24;
        position_ += 4;
        return value;
    }

    bool Failed() const { return failed_; }
    std::size_t Position() const { return position_; }
    std::size_t Size() const { return size_; }

private:
    bool Has(std::size_t count) {
        if (failed_ || count > size_ - position_) {
            failed_ = true;
            return false;
        }
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace brevane
