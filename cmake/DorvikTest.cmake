# dorvik_add_test(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>]
#                 [FIXTURES <ctest fixtures every case needs>])
# dorvik_add_test(<name> COMMAND <command...> [LABELS <labels...>])
# Registers one GoogleTest program with ctest, or a check that runs a command. Tests find the program folder
# (the reference database and data files) through DORVIK_BIN_DIR, their
# fixtures through DORVIK_FIXTURES_DIR and the sources through DORVIK_SOURCE_DIR.
include(GoogleTest)
function(dorvik_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;COMMAND;FIXTURES" ${ARGN})
  if(ARG_COMMAND)
    add_test(NAME ${name} COMMAND ${ARG_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock dorvik_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    DORVIK_BIN_DIR="${DORVIK_BIN_DIR}"
    DORVIK_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    DORVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_dependencies(${name} dorvik_reference_db)
  set_property(GLOBAL APPEND PROPERTY DORVIK_GTEST_PROGRAMS ${name})
  # Parameterised tests are listed by their generated names alone, without the
  # bytes of the parameter.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES LABELS "${ARG_LABELS}" FIXTURES_REQUIRED "${ARG_FIXTURES}"
    # A price list or quote the developer keeps in their own data folder never
    # reaches a test: every case has a data folder in the build.
    ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/tests/xdg-data-core")
endfunction()

# dorvik_add_gui_test(<name> SOURCES <files...> [LIBS <targets...>])
# Registers one Qt Test program for windows and pages. It runs on the
# offscreen platform with its own data folder, and finds the program folder
# through DORVIK_BIN_DIR, the sample quotes through DORVIK_EXAMPLES_DIR, the
# fixtures through DORVIK_FIXTURES_DIR and
# the folder for screenshots through DORVIK_ARTEFACTS_DIR (in the build folder).
function(dorvik_add_gui_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOMOC ON)
  target_link_libraries(${name} PRIVATE dorvik_ui ${ARG_LIBS} Qt6::Test dorvik_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    DORVIK_BIN_DIR="${DORVIK_BIN_DIR}"
    DORVIK_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
    DORVIK_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    DORVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    DORVIK_ARTEFACTS_DIR="${CMAKE_BINARY_DIR}/artefacts")
  add_dependencies(${name} dorvik_reference_db)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS gui
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/tests/xdg-data;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/xdg-config")
endfunction()
