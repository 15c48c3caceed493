# The engine itself is instrumented for coverage (once, whichever fuzz target comes first).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: configure with CC=clang CXX=clang++")
endif()
# Optimised as fuzzers usually are, whatever the build type: unoptimised code runs several times
# fewer inputs a second, and its many more edges make libFuzzer's own bookkeeping the larger part of
# a run. Line tables are enough for the stack traces; assertions stay on.
set(HALVANE_FUZZ_OPTIMIZE -O1 -gline-tables-only -fno-omit-frame-pointer)
get_property(halvane_fuzz_flags_set GLOBAL PROPERTY HALVANE_FUZZ_FLAGS_SET)
if(NOT halvane_fuzz_flags_set)
    set_property(GLOBAL PROPERTY HALVANE_FUZZ_FLAGS_SET TRUE)
    target_compile_options(halvane_core PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                                                ${HALVANE_FUZZ_OPTIMIZE})
    target_link_options(halvane_core INTERFACE -fsanitize=address,undefined)
endif()

# halvane_add_fuzzer(<name> <sources...>)
# A libFuzzer executable over halvane_core, with the example and fixture folders passed in for
# targets that load a project once at start-up.
if(NOT COMMAND halvane_add_fuzzer)
    function(halvane_add_fuzzer name)
        add_executable(${name} ${ARGN})
        target_link_libraries(${name} PRIVATE halvane_core)
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined ${HALVANE_FUZZ_OPTIMIZE})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_compile_definitions(${name} PRIVATE
            HALVANE_EXAMPLES="${PROJECT_SOURCE_DIR}/examples"
            HALVANE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    endfunction()
endif()
