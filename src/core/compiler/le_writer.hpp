#pragma once

#include <QByteArray>

#include <cstdint>

namespace kt {

// Puts little-endian integers at fixed offsets of a byte buffer whose size
// is already final. Both images are built through it, so byte order is
// decided in one place.
class Le_Writer {
public:
    explicit Le_Writer(QByteArray& bytes) : data_(reinterpret_cast<std::uint8_t*>(bytes.data())) {}

    void Put_U8(int offset, std::uint8_t value) { data_[offset] = value; }
    void Put_U16(int offset, std::uint16_t value) {
        data_[offset] = static_cast<std::uint8_t>(value);
        data_[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    void Put_U32(int offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            data_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

private:
    std::uint8_t* data_;
};

// The reading counterpart, for tools that decode an image.
inline std::uint32_t Get_U32(const QByteArray& bytes, int offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    }
    return value;
}

inline std::uint16_t Get_U16(const QByteArray& bytes, int offset) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                      (static_cast<std::uint8_t>(bytes[offset + 1]) << 8));
}

}  // namespace kt
