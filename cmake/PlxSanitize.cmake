# Checked builds: AddressSanitizer with UndefinedBehaviorSanitizer over every
# target, and the libFuzzer targets of the readers.
#
#   -DPLX_SANITIZE=ON       every object and program built with
#                           -fsanitize=address,undefined; undefined behaviour
#                           ends the program, so a test that meets it fails.
#   -DPLX_BUILD_FUZZERS=ON  (clang only) the fuzz targets under tests/fuzz; the
#                           libraries are built with fuzzer-no-link so that one
#                           build serves the sanitized suite and the fuzzers
#                           (-DPLX_FUZZ_COVERAGE=OFF: the fuzz targets' own
#                           files only, enough to replay the corpora).
#
# The build type "Sanitize" is meant for such builds: optimised lightly so the
# suite stays quick, line tables only (enough for the reports' stack traces),
# and the assertions kept.

option(PLX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(PLX_BUILD_FUZZERS "Build the libFuzzer targets of the readers (clang only)" OFF)
# Coverage for the fuzzers' search in every object costs two fifths of the
# checked build's compile time; a build that only replays the corpora (CI)
# keeps it to the fuzz targets' own files.
option(PLX_FUZZ_COVERAGE "With PLX_BUILD_FUZZERS, every object instrumented for the fuzzers' search" ON)

set(CMAKE_CXX_FLAGS_SANITIZE "-O1 -gline-tables-only -fno-omit-frame-pointer" CACHE STRING
    "Flags of the Sanitize build type")
set(CMAKE_EXE_LINKER_FLAGS_SANITIZE "" CACHE STRING "Linker flags of the Sanitize build type")
mark_as_advanced(CMAKE_CXX_FLAGS_SANITIZE CMAKE_EXE_LINKER_FLAGS_SANITIZE)

if(PLX_BUILD_FUZZERS AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "PLX_BUILD_FUZZERS needs clang (for example -DCMAKE_CXX_COMPILER=clang++)")
endif()

if(PLX_SANITIZE OR PLX_BUILD_FUZZERS)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(PLX_BUILD_FUZZERS AND PLX_FUZZ_COVERAGE)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
