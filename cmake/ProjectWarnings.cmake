# Our own targets link this to get the warning set that the project builds with.
add_library(ugf2sgf_warnings INTERFACE)
target_compile_options(ugf2sgf_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)
