# The window benchmark, beside the core's in build/bench so that `make bench` runs it.
find_package(benchmark REQUIRED)

add_executable(window_bench bench/window_bench.cpp)
target_link_libraries(window_bench PRIVATE quillmint_app Qt6::Test benchmark::benchmark)
set_target_properties(window_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
