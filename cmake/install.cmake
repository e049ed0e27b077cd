# cmake --install: the viewer, the tool, the README and the tool's manual page.
# make package: the same as a Debian package, made by CPack.
include(GNUInstallDirs)

install(TARGETS brevane brevane-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/brevane)

# The manual page is made from the tool's own --help, so it cannot drift.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(HELP2MAN AND GZIP AND NOT CMAKE_CROSSCOMPILING)
  set(man_page ${CMAKE_BINARY_DIR}/brevane-tool.1.gz)
  add_custom_command(OUTPUT ${man_page}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:brevane-tool> -DHELP2MAN=${HELP2MAN} -DGZIP=${GZIP}
            -DOUT=${man_page} -P ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
    DEPENDS brevane-tool ${CMAKE_SOURCE_DIR}/cmake/man_page.cmake
    COMMENT "Making the manual page of brevane-tool")
  add_custom_target(man_page ALL DEPENDS ${man_page})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man, gzip or a native build missing: no manual page for brevane-tool")
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")  # a Debian package: make package
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME brevane)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Top-down map viewer and data-set tool for Brevane data sets")
  set(CPACK_PACKAGE_DESCRIPTION
    "brevane opens a 768 x 768 window and draws a level of a data set as a map.\nbrevane-tool makes sample data sets, renders levels to PNG, draws a gallery\nof every level, finds paths and tells what is wrong with a data set.")
  set(CPACK_PACKAGE_CONTACT "Brevane developers <brevane@invalid>")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the library packages, as dpkg-shlibdeps finds them
  include(CPack)
endif()
