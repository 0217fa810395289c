# Fails when a parameterised test of a GoogleTest program is named by its
# position ("/0", "/1") instead of the situation it tests: every instantiation
# needs a name generator. Run as:
#   cmake -DPROGRAMS=<program>|<program>... -P CheckTestNames.cmake
string(REPLACE "|" ";" programs "${PROGRAMS}")
set(faults "")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${program} --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(APPEND faults "${program}: cannot list its tests\n")
    continue()
  endif()
  # A suite line ends with "."; its tests follow, indented by two spaces.
  string(REPLACE "\n" ";" lines "${listing}")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*\\.)")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ]+/[0-9]+)  # GetParam")
      get_filename_component(name ${program} NAME)
      string(APPEND faults "${name}: ${suite}${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Parameterised tests without a name generator:\n${faults}")
endif()
