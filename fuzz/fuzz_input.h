#pragma once

// The fuzz targets' reader of their input: it hands the bytes out front to back, and past their end every
// read yields zero, so that any input decodes to a whole sequence of calls.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t *data, std::size_t size)
        : _data(data)
        , _size(size) {}
    bool done() const { return _position >= _size; }
    std::uint8_t byte() { return _position < _size ? _data[_position++] : 0; }
    // Up to `count` bytes, fewer at the end of the input.
    std::string bytes(std::size_t count) {
        count = std::min(count, _size - std::min(_position, _size));
        std::string text(reinterpret_cast<const char *>(_data + _position), count);
        _position += count;
        return text;
    }
    // Any 32-bit value, negative ones and the extremes included.
    std::int32_t raw32() { return static_cast<std::int32_t>(rawBits<std::uint32_t>()); }
    // Any double, infinities and NaNs included.
    double rawDouble() {
        const auto bits = rawBits<std::uint64_t>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    template <typename Bits> Bits rawBits() {
        Bits bits = 0;
        for (std::size_t i = 0; i < sizeof(Bits); ++i)
            bits = static_cast<Bits>((bits << 8) | byte());
        return bits;
    }

    const std::uint8_t *_data;
    std::size_t _size;
    std::size_t _position = 0;
};
