// Stand-in for the macOS SDK's header of that name (see README.md beside it).
#pragma once
#include <sys/types.h>
#ifdef __cplusplus
extern "C" {
#endif
// Asks the kernel to refuse debuggers for the rest of the process's life.
#define PT_DENY_ATTACH 31
int ptrace(int request, pid_t pid, caddr_t addr, int data);
#ifdef __cplusplus
}
#endif
