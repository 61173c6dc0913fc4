# Helpers shared by every area's CMakeLists.txt.

# pravane_test(NAME LABEL label SOURCES ... LIBS ...)
# One GoogleTest program per component or platform area, registered with CTest under a label.
function(pravane_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} PROPERTIES LABELS "${T_LABEL}" DISCOVERY_TIMEOUT 60)
endfunction()

# pravane_fuzz(NAME SOURCES ... LIBS ... CORPUS dir)
# A libFuzzer target. With PRAVANE_FUZZ (clang) it links libFuzzer; otherwise it links a driver
# that runs the target once on every file of the seed corpus, which CTest does in every build.
function(pravane_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(PRAVANE_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/CorpusDriver.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  if(F_CORPUS)
    add_test(NAME ${name}.corpus COMMAND ${name} -runs=0 ${F_CORPUS})
    set_tests_properties(${name}.corpus PROPERTIES LABELS fuzz)
  endif()
endfunction()

# pravane_bench(NAME SOURCES ... LIBS ...)
function(pravane_bench name)
  if(PRAVANE_BENCH)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  endif()
endfunction()
