# The Debian package, made by `cpack -G DEB` in a build folder once it is built. Its Depends are
# what dpkg-shlibdeps finds in the binaries, plus the fonts that the window is laid out for.
include(GNUInstallDirs)

set(UGF2SGF_PACKAGE_MAINTAINER "ugf2sgf maintainers <ugf2sgf@users.noreply.github.com>"
    CACHE STRING "The Maintainer of the Debian package")
set(UGF2SGF_HOMEPAGE "https://github.com/ugf2sgf/ugf2sgf" CACHE STRING "The project's home page")

# The package's documents: the Debian changelog, compressed, and the copyright file.
add_custom_command(OUTPUT changelog.gz
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
add_custom_target(ugf2sgf_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ugf2sgf)

# The programs without the compilers' .comment notes, as Debian's own packages ship them.
if(CMAKE_OBJCOPY)
  install(CODE "
    foreach(program ugf2sgf ugf2sgf-cli)
      set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
      if(EXISTS \"\${installed}\")
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\${installed}\" COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()")
endif()

set(CPACK_PACKAGE_NAME ugf2sgf)
set(CPACK_PACKAGE_VENDOR "ugf2sgf maintainers")
set(CPACK_PACKAGE_CONTACT "${UGF2SGF_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${UGF2SGF_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert folders of UGF Go game records into SGF")
set(CPACK_PACKAGE_DESCRIPTION
  "ugf2sgf converts, in one click, every Go game record in the UGF text format
in a folder into an SGF file (file format 1) in the folder's sub-folder SGF.
Its window shows how many records it found; one button converts them all.
It opens on a folder from a file manager, or asks for one from the menu.

ugf2sgf-cli runs the same conversion without a window, for scripts and
servers.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(UGF2SGF_WINDOW)
  # Liberation Serif stands in for Times New Roman with its metrics, IPA Gothic for MS PGothic
  # (src/app/ugf2sgf-fonts.conf): without them the window's texts are cut.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-ipafont-gothic")
endif()
# The staged files dated by SOURCE_DATE_EPOCH, as the package's archives are.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackagingStaged.cmake)
include(CPack)
