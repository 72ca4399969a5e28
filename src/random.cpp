#include "random.h"

#include <sodium.h>

#include <array>
#include <cstdint>

namespace quillmint {
namespace {

bool sodiumReady() {
    // sodium_init() is thread-safe and may be called repeatedly; its result is cached for the process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Key stream of ChaCha20 under a random key from the operating system, refilled block by block with a
// fresh nonce each time, and read two bytes at a time.
class SecureRandom final : public RandomSource {
public:
    SecureRandom() { randombytes_buf(_key.data(), _key.size()); }
    ~SecureRandom() override {
        sodium_memzero(_key.data(), _key.size());
        sodium_memzero(_buffer.data(), sizeof _buffer);
    }
    SecureRandom(const SecureRandom &) = delete;
    SecureRandom &operator=(const SecureRandom &) = delete;

    std::size_t uniform(std::size_t bound) override { return draw(bound); }

    void uniformMany(std::size_t bound, std::span<std::size_t> out) override {
        for (std::size_t &index : out)
            index = draw(bound);
    }

private:
    // Multiply-and-shift on a 16-bit word (Lemire's method): the high half of word * bound is the index.
    // The products whose low half falls below 65536 mod bound are rejected, which makes every index
    // exactly equally likely; for bounds up to 256 that is under 0.4 % of words, so the branch is almost
    // never taken and no division is done on the common path.
    std::size_t draw(std::size_t bound) {
        const auto range = static_cast<std::uint32_t>(bound);
        std::uint32_t product = nextWord() * range;
        if ((product & 0xFFFFu) < range) {
            const std::uint32_t threshold = (0x10000u - range) % range;
            while ((product & 0xFFFFu) < threshold)
                product = nextWord() * range;
        }
        return product >> 16;
    }

    std::uint32_t nextWord() {
        if (_position == _buffer.size())
            refill();
        return _buffer[_position++];
    }

    void refill() {
        std::array<unsigned char, crypto_stream_chacha20_NONCEBYTES> nonce{};
        for (std::size_t i = 0; i < nonce.size(); ++i)
            nonce[i] = static_cast<unsigned char>(_blocksUsed >> (8 * i));
        ++_blocksUsed;
        // Any byte order of the key stream is as random as any other.
        crypto_stream_chacha20(reinterpret_cast<unsigned char *>(_buffer.data()), sizeof _buffer,
                               nonce.data(), _key.data());
        _position = 0;
    }

    std::array<unsigned char, crypto_stream_chacha20_KEYBYTES> _key{};
    std::array<std::uint16_t, 2048> _buffer{};
    std::size_t _position = _buffer.size();
    std::uint64_t _blocksUsed = 0;
};

} // namespace

std::unique_ptr<RandomSource> makeSecureRandom() {
    if (!sodiumReady())
        return nullptr;
    return std::make_unique<SecureRandom>();
}

} // namespace quillmint
