# Run by CPack on the Windows packages it has made (CPACK_POST_BUILD_SCRIPTS): where
# UGF2SGF_SIGNING_CERT and UGF2SGF_SIGNING_KEY name a certificate and its key, the installer is
# signed as its programs were (cmake/PackagingStaged.cmake).
if(NOT "$ENV{UGF2SGF_SIGNING_CERT}" STREQUAL "" AND NOT "$ENV{UGF2SGF_SIGNING_KEY}" STREQUAL "")
  foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.exe$")
      execute_process(
        COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/sign-windows-program.sh" "${package}"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
endif()
