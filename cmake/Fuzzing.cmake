# DOMEGAUGE_FUZZ builds the libFuzzer targets of tests/fuzz with clang, ASan and UBSan. The whole tree
# is instrumented for coverage so the fuzzer sees inside the libraries, not just the entry point.
option(DOMEGAUGE_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(DOMEGAUGE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "DOMEGAUGE_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# domegauge_fuzz(NAME LIBS ...): tests/fuzz/NAME.cpp defines LLVMFuzzerTestOneInput; its seeds live
# in tests/fuzz/corpus/NAME/ (scripts/fuzz copies them into a scratch corpus before a run).
# With SEEDS, the program NAME_seeds.cpp writes further seeds (files that take more than a few lines
# to spell out) into the folder it is given; scripts/fuzz runs it before each run.
function(domegauge_fuzz name)
  cmake_parse_arguments(F "SEEDS" "" "LIBS;SEED_LIBS" ${ARGN})
  add_executable(${name} ${name}.cpp)
  # Targets share the tests' fixtures, which include their helpers as "support/...".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  domegauge_warnings(${name})
  if(F_SEEDS)
    add_executable(${name}_seeds ${name}_seeds.cpp)
    target_include_directories(${name}_seeds PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name}_seeds PRIVATE ${F_SEED_LIBS})
    domegauge_warnings(${name}_seeds)
    add_dependencies(${name} ${name}_seeds)
  endif()
endfunction()
