# Read by CPack as it starts a generator (CPACK_PROJECT_CONFIG_FILE): where UGF2SGF_SIGNING_CERT
# and UGF2SGF_SIGNING_KEY name a certificate and its key, the installer's script signs the
# uninstaller as the programs are signed, before the installer takes it in.
if(NOT "$ENV{UGF2SGF_SIGNING_CERT}" STREQUAL "" AND NOT "$ENV{UGF2SGF_SIGNING_KEY}" STREQUAL "")
  set(CPACK_NSIS_SIGN_UNINSTALLER
    "!uninstfinalize '\"${CMAKE_CURRENT_LIST_DIR}/../scripts/sign-windows-program.sh\" \"%1\"' = 0")
else()
  set(CPACK_NSIS_SIGN_UNINSTALLER "")
endif()
