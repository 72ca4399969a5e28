# The Qt Widgets application on top of quillmint_core: library quillmint_app (the kit and the screen, with
# the bundled fonts compiled in), the executable `quillmint` (only the entry point), the UI tests and the
# window benchmark. Included from the top-level CMakeLists.txt when QUILLMINT_BUILD_APP is on.

find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Test)

set(CMAKE_AUTOMOC ON)

add_library(quillmint_app STATIC
  src/accessible_widgets.cpp
  src/char_table.cpp
  src/chip.cpp
  src/clipboard.cpp
  src/flow_layout.cpp
  src/fonts.cpp
  src/home_page.cpp
  src/icon_widgets.cpp
  src/keyboard_focus.cpp
  src/material_button.cpp
  src/outlined_field.cpp
  src/page_frame.cpp
  src/secret_copy.cpp
  src/snack_bar.cpp
  src/snack_bar_host.cpp
  src/stop_slider.cpp
  src/ui.cpp
)
target_include_directories(quillmint_app PUBLIC src)
target_link_libraries(quillmint_app PUBLIC quillmint_core Qt6::Widgets)
if(APPLE)
  # The concealed pasteboard type, written by Qt beside a copied password's text.
  target_sources(quillmint_app PRIVATE src/pasteboard_concealed_type.cpp)
endif()

# The fonts travel inside the binary (and so inside the macOS bundle). BIG_RESOURCES links the 5 MB
# Japanese font as object data instead of compiling it from a generated C++ array. Uncompressed, so that
# loadBundledFonts() can hand the fonts to Qt in place instead of inflating and copying them at start-up.
qt_add_resources(quillmint_app quillmint_fonts
  PREFIX "/fonts"
  BASE "${CMAKE_CURRENT_SOURCE_DIR}/fonts"
  BIG_RESOURCES
  OPTIONS --no-compress
  FILES
    "${CMAKE_CURRENT_SOURCE_DIR}/fonts/NotoSansJP-Regular.ttf"
    "${CMAKE_CURRENT_SOURCE_DIR}/fonts/RobotoMono-Regular.ttf"
    "${CMAKE_CURRENT_SOURCE_DIR}/fonts/MaterialIcons-Regular.ttf"
)

add_executable(quillmint MACOSX_BUNDLE src/main.cpp)
target_link_libraries(quillmint PRIVATE quillmint_app)
set_target_properties(quillmint PROPERTIES
  MACOSX_BUNDLE_BUNDLE_NAME "Quillmint v4"
  MACOSX_BUNDLE_GUI_IDENTIFIER "org.quillmint.Quillmint"
  MACOSX_BUNDLE_BUNDLE_VERSION "${PROJECT_VERSION}"
  MACOSX_BUNDLE_SHORT_VERSION_STRING "${PROJECT_VERSION}"
)

include(cmake/app_tests.cmake)
if(QUILLMINT_BUILD_BENCH)
  include(cmake/app_bench.cmake)
endif()
