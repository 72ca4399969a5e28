# Configures and generates the project as CMake would on macOS, on a machine that is not a Mac: for
# `make check-macos`, which compiles nothing with it. CMake takes the Darwin platform's rules (bundles,
# Info.plist, if(APPLE) branches); the compiler is this machine's clang, named Apple's, and not tried.
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_VERSION 23.0)
# For the Macs the program is built for, Intel's, as a Mac with an Intel processor builds natively (no
# CMAKE_OSX_ARCHITECTURES: its -arch is an option this machine's clang refuses for a Linux target). The
# deployment target is the project's own (CMakeLists.txt), which the check reads back from what CMake generates.
set(CMAKE_SYSTEM_PROCESSOR x86_64)

find_program(QUILLMINT_CLANGXX NAMES clang++ REQUIRED)
set(CMAKE_CXX_COMPILER "${QUILLMINT_CLANGXX}")
# Apple's linker options mean nothing to this machine's: CMake's trial programs are compiled, not linked.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The libraries and tools are this machine's: look for them there, Debian's multiarch folders included.
execute_process(COMMAND gcc -print-multiarch OUTPUT_VARIABLE CMAKE_LIBRARY_ARCHITECTURE
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE NEVER)
# Qt's GUI module wants OpenGL, a framework of the macOS SDK; this machine's headers stand in for it.
set(OPENGL_INCLUDE_DIR /usr/include CACHE PATH "")
set(OPENGL_gl_LIBRARY /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libGL.so CACHE FILEPATH "")
# macOS's own tools, which the build would run and nothing runs here.
set(ICONUTIL /usr/bin/false CACHE FILEPATH "macOS's iconutil, not run here")
