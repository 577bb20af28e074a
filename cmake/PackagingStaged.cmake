# Run by CPack on the files it has staged for a package, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): every file and folder gets the time of SOURCE_DATE_EPOCH, the commit's
# time when scripts/release.sh builds, so that the archive or installer that holds them is the same
# byte for byte in every build of that commit; and, where UGF2SGF_SIGNING_CERT and
# UGF2SGF_SIGNING_KEY name a certificate and its key (PEM files), each .exe program is signed
# first (Authenticode, osslsigncode).
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT IS_DIRECTORY "${staged}")
  message(FATAL_ERROR "CPack staged no files in ${staged}")
endif()

if(NOT "$ENV{UGF2SGF_SIGNING_CERT}" STREQUAL "" AND NOT "$ENV{UGF2SGF_SIGNING_KEY}" STREQUAL "")
  file(GLOB_RECURSE programs "${staged}/*.exe")
  foreach(program IN LISTS programs)
    execute_process(
      COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/sign-windows-program.sh" "${program}"
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()

if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(
    COMMAND find "${staged}" -exec touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} {} +
    COMMAND_ERROR_IS_FATAL ANY)
endif()
