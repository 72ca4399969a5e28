# Compiler and linker hardening, the flags of Debian's hardening=+all, each only where the compiler and linker
# take it: stack protector, _FORTIFY_SOURCE (3, else 2; it needs optimisation, so not in Debug), stack-clash
# and control-flow protection, PIE, full RELRO with immediate binding, and format-string warnings.
# The sanitizer and fuzz builds go without: _FORTIFY_SOURCE swaps in checked library calls that
# AddressSanitizer does not intercept, and the stack protector only duplicates its checks.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(LANGUAGES CXX)

# -fcf-protection is x86's control-flow protection, -mbranch-protection ARM's; each compiler takes one.
# -Werror=format-security needs -Wformat beside it, also in its check.
set(CMAKE_REQUIRED_FLAGS -Wformat)
foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection=full -mbranch-protection=standard
        -Wformat -Werror=format-security)
  string(MAKE_C_IDENTIFIER "QUILLMINT_CXX_HAS${flag}" supported)
  check_cxx_compiler_flag("${flag}" ${supported})
  if(${supported})
    add_compile_options("${flag}")
  endif()
endforeach()
unset(CMAKE_REQUIRED_FLAGS)

# The C library's start files on some systems (Debian 12's) carry no control-flow marking, and the linker then
# drops it from an executable compiled for it. The kernel and the C library use the marking only when every
# library the program loads has it too.
if(QUILLMINT_CXX_HAS_fcf_protection_full)
  check_linker_flag(CXX "LINKER:-z,ibt,-z,shstk" QUILLMINT_LINKER_HAS_CET_MARKING)
  if(QUILLMINT_LINKER_HAS_CET_MARKING)
    add_link_options("LINKER:-z,ibt,-z,shstk")
  endif()
endif()

# The level the C library really applies (glibc's __USE_FORTIFY_LEVEL, Apple's _USE_FORTIFY_LEVEL), not only
# whether the compiler accepts the definition.
foreach(level 3 2)
  set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=${level}")
  check_cxx_source_compiles("
    #include <cstring>
    #if defined(__USE_FORTIFY_LEVEL)
    #if __USE_FORTIFY_LEVEL < ${level}
    #error
    #endif
    #elif !defined(_USE_FORTIFY_LEVEL) || _USE_FORTIFY_LEVEL < ${level}
    #error
    #endif
    int main() {}" QUILLMINT_FORTIFY_SOURCE_${level})
  unset(CMAKE_REQUIRED_FLAGS)
  if(QUILLMINT_FORTIFY_SOURCE_${level})
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${level}>")
    break()
  endif()
endforeach()

foreach(flag LINKER:-z,relro LINKER:-z,now)
  string(MAKE_C_IDENTIFIER "QUILLMINT_LINKER_HAS${flag}" supported)
  check_linker_flag(CXX "${flag}" ${supported})
  if(${supported})
    add_link_options("${flag}")
  endif()
endforeach()
