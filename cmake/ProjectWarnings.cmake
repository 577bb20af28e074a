# Our own targets link this to get the warning set that the project builds with. Warnings stop the
# build only on request (CI and scripts/test.sh ask), so that a packager's compiler of another
# version or kind can still build a release.
option(UGF2SGF_WERROR "Treat warnings as errors" OFF)
add_library(ugf2sgf_warnings INTERFACE)
target_compile_options(ugf2sgf_warnings INTERFACE -Wall -Wextra -Wpedantic $<$<BOOL:${UGF2SGF_WERROR}>:-Werror>)
# GCC 12 at -O3 warns of an overlapping copy inside std::string's operator+ on a literal and a
# string, a false -Wrestrict that GCC 13 no longer gives; it would stop a Release build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(ugf2sgf_warnings INTERFACE -Wno-restrict)
endif()
