// Stand-in for the macOS SDK's header of that name (see README.md beside it).
#pragma once
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
// The size of the block `ptr` points to, as allocated: at least what was asked for.
size_t malloc_size(const void *ptr);
#ifdef __cplusplus
}
#endif
