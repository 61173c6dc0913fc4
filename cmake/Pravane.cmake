# Helpers shared by every area's CMakeLists.txt.

include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)

# pravane_component(NAME [SHARED|STATIC|OBJECT|INTERFACE|EXECUTABLE]
#   [SOURCES file...]            default: every src/**/*.cpp (none for EXECUTABLE)
#   [UNBATCHED]                  never compiled in batches under PRAVANE_UNITY (say why beside it)
#   [PUBLIC_LINKS target...] [PRIVATE_LINKS target...]
#   [INTERNAL]                   a platform library whose internal/ headers the layer shares:
#                                NAME_internal carries them, and only the platform layer (its
#                                libraries, the testkit and their tests) links it
#   [RESOURCES script...]        the module's resource scripts (res/*.rcs)
#   [TESTS label] [TEST_SOURCES file...] [TEST_LINKS target...] [TEST_RESOURCES script...]
#   [TEST_INCLUDES dir...] [TEST_DEFINITIONS def...] [TEST_DEPENDS target...]
#                                one GoogleTest program NAME_tests (default sources tests/*.cpp);
#                                TEST_DEPENDS are built first, for tests that load them
#   [FUZZ target...] [FUZZ_LINKS target...]
#                                libFuzzer targets in fuzz/<target>/, each with its seeds in
#                                corpus/, linked with NAME)
# One deliverable with everything that belongs to it: the library (or program) and its
# include folders (include/ public, src/ private), resources, tests and fuzz targets.
function(pravane_component name)
  cmake_parse_arguments(C "SHARED;STATIC;OBJECT;INTERFACE;EXECUTABLE;INTERNAL;UNBATCHED"
    "TESTS"
    "SOURCES;PUBLIC_LINKS;PRIVATE_LINKS;RESOURCES;TEST_SOURCES;TEST_LINKS;TEST_RESOURCES;TEST_INCLUDES;TEST_DEFINITIONS;TEST_DEPENDS;FUZZ;FUZZ_LINKS"
    ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  pravane_check_internal_links(${name} ${C_PUBLIC_LINKS} ${C_PRIVATE_LINKS} ${C_TEST_LINKS} ${C_FUZZ_LINKS})
  if(C_INTERFACE)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${dir}/include)
    target_link_libraries(${name} INTERFACE ${C_PUBLIC_LINKS})
    return()
  endif()
  if(NOT C_SOURCES AND NOT C_EXECUTABLE)
    file(GLOB_RECURSE C_SOURCES CONFIGURE_DEPENDS ${dir}/src/*.cpp)
  endif()

  if(C_EXECUTABLE)
    add_executable(${name} ${C_SOURCES})
  elseif(C_STATIC)
    add_library(${name} STATIC ${C_SOURCES})
  elseif(C_OBJECT)
    add_library(${name} OBJECT ${C_SOURCES})
  else()
    add_library(${name} SHARED ${C_SOURCES})
  endif()
  if(EXISTS ${dir}/include)
    target_include_directories(${name} PUBLIC ${dir}/include)
  endif()
  if(EXISTS ${dir}/src)
    target_include_directories(${name} PRIVATE ${dir}/src)
  endif()
  target_link_libraries(${name} PUBLIC ${C_PUBLIC_LINKS} PRIVATE ${C_PRIVATE_LINKS})
  if(NOT C_UNBATCHED)
    pravane_batch_sources(${name})
  endif()
  if(C_INTERNAL)
    add_library(${name}_internal INTERFACE)
    target_include_directories(${name}_internal INTERFACE ${dir}/internal)
    target_link_libraries(${name}_internal INTERFACE ${name})
    target_include_directories(${name} PRIVATE ${dir}/internal)
  endif()
  foreach(script IN LISTS C_RESOURCES)
    pravane_resources(${name} ${script})
  endforeach()

  if(C_TESTS)
    if(NOT C_TEST_SOURCES)
      file(GLOB C_TEST_SOURCES CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
    endif()
    set(tested ${name})
    if(C_EXECUTABLE)
      set(tested) # a program's tests link what the program is made of, in TEST_LINKS
    endif()
    pravane_test(${name}_tests LABEL ${C_TESTS} SOURCES ${C_TEST_SOURCES} LIBS ${tested} ${C_TEST_LINKS})
    target_include_directories(${name}_tests PRIVATE ${C_TEST_INCLUDES})
    target_compile_definitions(${name}_tests PRIVATE ${C_TEST_DEFINITIONS})
    foreach(script IN LISTS C_TEST_RESOURCES)
      pravane_resources(${name}_tests ${script})
    endforeach()
    if(C_TEST_DEPENDS)
      add_dependencies(${name}_tests ${C_TEST_DEPENDS})
      if(PRAVANE_SANITIZE)
        # Tests that start other programs are the longest under the sanitizers: they go first,
        # so that no long one starts last while the other processors sit idle.
        set_tests_properties(${name}_tests PROPERTIES COST 1000)
      endif()
    endif()
  endif()

  foreach(target IN LISTS C_FUZZ)
    set(fuzz_dir ${PROJECT_SOURCE_DIR}/fuzz/${target})
    file(GLOB fuzz_sources CONFIGURE_DEPENDS ${fuzz_dir}/*.cpp)
    pravane_fuzz(${target} SOURCES ${fuzz_sources} LIBS ${name} ${C_FUZZ_LINKS} CORPUS ${fuzz_dir}/corpus)
  endforeach()
endfunction()

# pravane_check_internal_links(NAME link...)
# A platform library's internal headers (NAME_internal) are the layer's own: outside platform/,
# tests reach the platform through its public headers and the testkit.
function(pravane_check_internal_links name)
  file(RELATIVE_PATH where ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(where MATCHES "^platform/")
    return()
  endif()
  foreach(link IN LISTS ARGN)
    if(link MATCHES "^platform_.*_internal$")
      message(FATAL_ERROR "${name} (${where}) links ${link}: only the platform layer links its "
        "internal targets; use the public headers or the testkit")
    endif()
  endforeach()
endfunction()

# pravane_batch_sources(TARGET)
# With PRAVANE_UNITY the target's files compile in batches of eight: most of a file's time goes
# to the headers it includes, which a batch parses once. The files of one target therefore keep
# their file-local names (unnamed namespaces, statics, macros) distinct, or share them from a
# header. Day-to-day builds leave it off, since an edit would recompile its whole batch.
function(pravane_batch_sources target)
  if(PRAVANE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # In a batch every file is an included one, where GCC warns of a class defined outside the
    # file's unnamed namespace holding or deriving from a type inside it.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# pravane_test(NAME LABEL label SOURCES ... LIBS ... [ENVIRONMENT VAR=value])
# One GoogleTest program, registered with CTest under a label; ENVIRONMENT sets a variable for
# its tests.
# With PRAVANE_UNITY the program's files compile in batches: a test file spends most of its time
# in GoogleTest's headers and templates, which a batch compiles once (a third of the time for
# eight files).
function(pravane_test name)
  cmake_parse_arguments(T "" "LABEL;ENVIRONMENT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The code under test is in the libraries, built as released; the checks themselves compile in
  # half the time at -O1, which comes after the release flags and so wins.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O1>)
  pravane_batch_sources(${name})
  set(environment)
  if(T_ENVIRONMENT)
    set(environment ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  if(PRAVANE_SANITIZE)
    # A sanitized program takes far longer to start than most of its tests take to run, so there
    # each program runs all its tests in one process; the release run keeps a process per test.
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" ${environment} TIMEOUT 1800)
  else()
    gtest_discover_tests(${name} PROPERTIES LABELS "${T_LABEL}" ${environment} DISCOVERY_TIMEOUT 60)
  endif()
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
    if(NOT TARGET pravane_corpus_driver) # compiled once for every fuzz target
      add_library(pravane_corpus_driver OBJECT ${PROJECT_SOURCE_DIR}/fuzz/CorpusDriver.cpp)
    endif()
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE pravane_corpus_driver)
    target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O1>) # as test programs
  endif()
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz) # FuzzInput.h
  if(F_CORPUS)
    add_test(NAME ${name}.corpus COMMAND ${name} -runs=0 ${F_CORPUS})
    set_tests_properties(${name}.corpus PROPERTIES LABELS fuzz)
  endif()
endfunction()

# pravane_bench(NAME SOURCES ... [LIBS ...] [INCLUDES dir...] [DEPENDS target...])
# A benchmark program; DEPENDS are built first, for benchmarks that run them.
function(pravane_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS;INCLUDES;DEPENDS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${B_INCLUDES})
  if(B_DEPENDS)
    add_dependencies(${name} ${B_DEPENDS})
  endif()
endfunction()
