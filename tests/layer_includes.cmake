# The layers' dependencies as ARCHITECTURE.md draws them, checked against the sources: every
# #include "folder/..." in src/LAYER names LAYER itself or a layer its arrows point to. Qt is
# included only by the toolkit's Qt back end (src/toolkit/qt/); the toolkit's own headers and
# the rest of the program are free of it, and nothing but a back end includes its own headers. The operating system's headers are
# included only by the platform's implementation folders (linux/, win32/) and the toolkit's back
# ends: none in a platform or toolkit header nor in any other layer. The Win32 text and handle
# library's headers in src/platform/win32/ are the platform's that the toolkit's Win32 back end
# includes too; no other file of the toolkit includes the platform.
#   cmake -D SOURCE_FOLDER=.../src -P layer_includes.cmake
cmake_minimum_required(VERSION 3.25)

set(reaches_conversion conversion)
set(reaches_platform platform)
set(reaches_batch batch conversion platform)
set(reaches_cli cli batch platform)
set(reaches_toolkit toolkit)
set(reaches_app app toolkit batch platform)
set(reaches_web web conversion batch)
# Files, relative to src/, that may include Qt: a folder ends in "/".
set(qt_places toolkit/qt/)
# The Win32 library's headers, relative to src/, and the one folder of the toolkit that may include them.
set(win32_library_headers platform/win32/wide_text.h platform/win32/handles.h platform/win32/paths.h)
set(win32_library_users "^(platform|toolkit)/win32/")
set(system_header_pattern "<(unistd|fcntl|dirent|signal|iconv|pthread|windows|winbase|io|direct|spawn|poll|termios|sched|dlfcn|langinfo)\\.h>|<sys/|<linux/|<win[a-z0-9_]*\\.h>")

set(faults "")
file(GLOB layers RELATIVE ${SOURCE_FOLDER} ${SOURCE_FOLDER}/*)
foreach(layer IN LISTS layers)
  if(NOT IS_DIRECTORY ${SOURCE_FOLDER}/${layer})
    continue()
  endif()
  if(NOT DEFINED reaches_${layer})
    string(APPEND faults "src/${layer}: a folder that the layer table does not know\n")
    continue()
  endif()
  file(GLOB_RECURSE sources ${SOURCE_FOLDER}/${layer}/*.h ${SOURCE_FOLDER}/${layer}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH shown ${SOURCE_FOLDER}/.. ${source})
    file(RELATIVE_PATH in_src ${SOURCE_FOLDER} ${source})
    set(may_include_qt FALSE)
    foreach(place IN LISTS qt_places)
      if(in_src STREQUAL place OR (place MATCHES "/$" AND in_src MATCHES "^${place}"))
        set(may_include_qt TRUE)
      endif()
    endforeach()
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "\\.cpp$" ".h" in_src_header "${in_src}")
      if(in_src_header IN_LIST win32_library_headers AND line MATCHES "\"[a-z_]+/"
         AND NOT (line MATCHES "\"(platform/win32/[a-z_]+\\.h)\"" AND CMAKE_MATCH_1 IN_LIST win32_library_headers))
        string(APPEND faults "${shown}: ${line} (the Win32 library includes only its own headers)\n")
      elseif(line MATCHES "\"(platform/win32/[a-z_]+\\.h)\"" AND CMAKE_MATCH_1 IN_LIST win32_library_headers)
        if(NOT in_src MATCHES "${win32_library_users}")
          string(APPEND faults "${shown}: ${line} (the Win32 library, for the platform's and the toolkit's Win32 code alone)\n")
        endif()
      elseif(line MATCHES "\"([a-z_]+)/[^\"]*\"")
        if(NOT CMAKE_MATCH_1 IN_LIST reaches_${layer})
          string(APPEND faults "${shown}: ${line}\n")
        elseif((line MATCHES "\"toolkit/qt/" AND NOT in_src MATCHES "^toolkit/qt/") OR
               (line MATCHES "\"toolkit/win32/" AND NOT in_src MATCHES "^toolkit/win32/"))
          string(APPEND faults "${shown}: ${line} (a back end of the toolkit)\n")
        endif()
      elseif(line MATCHES "<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*)>" AND NOT may_include_qt)
        string(APPEND faults "${shown}: ${line} (Qt)\n")
      elseif(line MATCHES "${system_header_pattern}" AND NOT shown MATCHES "^src/(platform/(linux|win32)|toolkit/(qt|win32))/")
        string(APPEND faults "${shown}: ${line} (an operating system header)\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(NOT faults STREQUAL "")
  message(FATAL_ERROR "Includes against the layers' arrows:\n${faults}")
endif()
