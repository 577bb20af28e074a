# The Windows packages, made by `cmake --build build-windows --target package`: an installer for
# the user who runs it (CPack's NSIS generator, with our own script in cmake/windows/) and a
# portable zip. Both hold the two programs, the user guide and the licence text, side by side.
set(CPACK_PACKAGE_NAME ugf2sgf)
set(CPACK_PACKAGE_VENDOR "the ugf2sgf developers")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/ugf2sgf/ugf2sgf")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert folders of UGF Go game records into SGF")
set(CPACK_PACKAGE_FILE_NAME "ugf2sgf-${PROJECT_VERSION}-windows-x86_64")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_NSIS_PACKAGE_NAME "UGF to SGF Converter")
set(CPACK_NSIS_DISPLAY_NAME "UGF to SGF Converter ${PROJECT_VERSION}")
# Our installer script, found before CPack's own (which installs for every user, as an administrator).
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/windows)

# The user guide, in English and Japanese, and the licence, as Windows' Notepad opens them.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt COPYONLY)
install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
# The installer's pages: the licence, and the program's icon on the installer and uninstaller.
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt)
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/src/app/generated/ugf2sgf.ico)
# The script holds the Japanese texts in UTF-8.
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-INPUTCHARSET UTF8")
# The staged files dated by SOURCE_DATE_EPOCH and the programs signed where a key is given; the
# installer signed once it is made.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackagingStaged.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackagingSigned.cmake)
# The uninstaller signed where a key is given, as the installer's script writes it.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackagingUninstaller.cmake)
include(CPack)
