# Precompiled headers: most units of the game include nlohmann-json, fmt and the same handful of
# standard headers, which cost more to parse than the units themselves. A target given to
# skyclash_precompile parses them once. SKYCLASH_PCH=OFF turns it off (e.g. to check that every
# file includes what it uses).
option(SKYCLASH_PCH "Precompile the heavy common headers" ON)

function(skyclash_precompile target)
  if(NOT SKYCLASH_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <nlohmann/json.hpp> <fmt/format.h>
    <algorithm> <functional> <map> <memory> <optional> <string> <unordered_map> <vector>)
  # With the string code seen up front GCC 12 inlines more and then reports bounds it cannot have
  # (-Wstringop-overflow and -Warray-bounds on std::string copies at -O3), a known false positive of that compiler.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-array-bounds)
  endif()
endfunction()
