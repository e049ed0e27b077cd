# cmake --install: the viewer, the tool, their manual pages, the README, the
# changelog, the copyright file and, where make web has made it, the page as
# one file.
# make package: the same as a Debian package, made by CPack.
include(GNUInstallDirs)

set(BREVANE_MAINTAINER "Brevane developers <maintainer@brevane.invalid>" CACHE STRING
  "The package's maintainer, as \"Name <address>\": set it to yourself before you give the package to others")

set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/brevane)
install(TARGETS brevane brevane-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md DESTINATION ${doc_dir})
set(BREVANE_OFFLINE_PAGE "" CACHE FILEPATH
  "The page as one file (make web's build-web/offline/index.html), installed as share/brevane/web/index.html")
if(BREVANE_OFFLINE_PAGE)
  install(FILES ${BREVANE_OFFLINE_PAGE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/brevane/web RENAME index.html)
  install(FILES docs/package/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
    RENAME brevane)
endif()

find_program(GZIP gzip)
if(GZIP AND NOT CMAKE_CROSSCOMPILING)
  # Both pages are dated by the newest entry of the changelog, so that the
  # same sources give the same pages.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/changelog)
  file(STRINGS ${CMAKE_SOURCE_DIR}/docs/changelog signed REGEX "^ -- .*  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ ")
  list(GET signed 0 signed)
  if(NOT signed MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    message(FATAL_ERROR "docs/changelog: its first entry has no date")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  math(EXPR month "${month} + 1")
  if(month LESS 10)
    set(month 0${month})
  endif()
  if(day LESS 10)
    set(day 0${day})
  endif()
  set(BREVANE_MAN_DATE ${year}-${month}-${day})
  # The tool's page is made from its own --help, so it cannot drift; the
  # viewer, which has no options, has a page written by hand.
  set(tool_page ${CMAKE_BINARY_DIR}/brevane-tool.1.gz)
  add_custom_command(OUTPUT ${tool_page}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:brevane-tool> -DGZIP=${GZIP} -DVERSION=${PROJECT_VERSION}
            -DDATE=${BREVANE_MAN_DATE} -DOUT=${tool_page} -P ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
    DEPENDS brevane-tool ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
    COMMENT "Making the manual page of brevane-tool")
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/brevane.1.in ${CMAKE_BINARY_DIR}/man/brevane.1 @ONLY)
  set(viewer_page ${CMAKE_BINARY_DIR}/brevane.1.gz)
  set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
  # -n: no name or time in the gzip header, so that the same text gives the same bytes.
  add_custom_command(OUTPUT ${viewer_page}
    COMMAND ${GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/man/brevane.1 > ${viewer_page}
    DEPENDS ${CMAKE_BINARY_DIR}/man/brevane.1)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/docs/changelog > ${changelog}
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/changelog)
  add_custom_target(package_docs ALL DEPENDS ${tool_page} ${viewer_page} ${changelog})
  install(FILES ${tool_page} ${viewer_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${changelog} DESTINATION ${doc_dir})
else()
  message(STATUS "gzip or a native build missing: no manual pages and no changelog")
endif()

include(${CMAKE_SOURCE_DIR}/cmake/copyright.cmake)
if(BREVANE_COPYRIGHT)
  install(FILES ${BREVANE_COPYRIGHT} DESTINATION ${doc_dir})
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")  # a Debian package: make package
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME brevane)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down map viewer and tool for Brevane data sets")
  set(CPACK_PACKAGE_DESCRIPTION
    "brevane opens a 768 x 768 window and draws a level of a data set as a map.\nbrevane-tool makes sample data sets, renders levels to PNG, draws a gallery\nof every level, finds paths and tells what is wrong with a data set.")
  set(CPACK_PACKAGE_CONTACT "${BREVANE_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BREVANE_MAINTAINER}")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # It shows pictures of data sets and converts their files; it is no game.
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the library packages, as dpkg-shlibdeps finds them
  include(CPack)
endif()
