# No build folder in what the compiler writes (__FILE__, debug information, and through them the build-id):
# source and build paths are written relative, so that a build in any folder gives the same bytes. Debug
# builds keep absolute paths for the debugger.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag("-ffile-prefix-map=/a=b" QUILLMINT_CXX_HAS_FILE_PREFIX_MAP)
if(QUILLMINT_CXX_HAS_FILE_PREFIX_MAP)
  add_compile_options(
    "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.;-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
endif()
