# Precompiled headers: most units of the game include nlohmann-json, fmt and the same handful of
# standard headers, which cost more to parse than the units themselves. They are parsed once per
# build tree: one layer library precompiles them and every other layer, benchmark, fuzzer and
# baker built with the same flags reuses that header. The test programs share one of their own that
# adds GoogleTest (their compile definitions differ from the game's, which a compiler checks before
# it takes a precompiled header). SKYCLASH_PCH=OFF turns it off (e.g. to check that every file
# includes what it uses).
option(SKYCLASH_PCH "Precompile the heavy common headers" ON)

set(SKYCLASH_PCH_HEADERS
  <nlohmann/json.hpp> <fmt/format.h>
  <algorithm> <functional> <map> <memory> <optional> <string> <unordered_map> <vector>)

# With the string code seen up front GCC 12 inlines more and then reports bounds it cannot have
# (-Wstringop-overflow and -Warray-bounds on std::string copies at -O3), a known false positive of that compiler.
function(_skyclash_pch_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-array-bounds)
  endif()
endfunction()

# skyclash_precompile(target): target parses the common headers itself.
# skyclash_precompile(target REUSE_FROM other): target takes other's precompiled header (same flags
# and compile definitions needed).
function(skyclash_precompile target)
  if(NOT SKYCLASH_PCH)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "REUSE_FROM" "")
  if(arg_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${arg_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${SKYCLASH_PCH_HEADERS})
  endif()
  _skyclash_pch_warnings(${target})
endfunction()

# The test programs' header: the game's common headers and GoogleTest, made by the first test
# program given and reused by the rest.
function(skyclash_precompile_test target)
  if(NOT SKYCLASH_PCH)
    return()
  endif()
  get_property(first GLOBAL PROPERTY SKYCLASH_TEST_PCH_TARGET)
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    set_property(GLOBAL PROPERTY SKYCLASH_TEST_PCH_TARGET ${target})
    target_precompile_headers(${target} PRIVATE ${SKYCLASH_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  _skyclash_pch_warnings(${target})
endfunction()
