#include "secret_buffer.h"

#include <sodium.h>

namespace quillmint {

void wipeMemory(void *data, std::size_t size) {
    if (size > 0)
        sodium_memzero(data, size);
}

void wipe(std::string &text) {
    // Growing to the capacity never reallocates, and makes the bytes past the end writable too.
    text.resize(text.capacity());
    wipeMemory(text.data(), text.size());
    text.clear();
}

} // namespace quillmint
