# UI tests: GoogleTest suites that drive the real widgets offscreen. They share one main that sets up the
# QApplication the way the program does.
find_package(GTest REQUIRED)
include(GoogleTest)

add_library(quillmint_qt_test_main STATIC tests/qt_test_main.cpp tests/ui_test_support.cpp)
target_link_libraries(quillmint_qt_test_main PUBLIC quillmint_app Qt6::Test GTest::gtest GTest::gmock)
target_include_directories(quillmint_qt_test_main PUBLIC tests)

foreach(suite ui_test home_page_test settings_test clipboard_test soak_test accessibility_test)
  add_executable(${suite} tests/${suite}.cpp)
  target_link_libraries(${suite} PRIVATE quillmint_qt_test_main)
  set_target_properties(${suite} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  gtest_discover_tests(${suite} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()

# Only X11 has the primary selection that a middle click pastes: the clipboard suite runs once more on a
# virtual X server where xvfb-run is installed (scripts/install-deps installs it on Linux).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME clipboard_test_x11 COMMAND ${XVFB_RUN} -a $<TARGET_FILE:clipboard_test>)
  set_tests_properties(clipboard_test_x11 PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=xcb;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/tests/x11_leaks.supp")
endif()
