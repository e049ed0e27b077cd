# brevane_notices(OUT file LIBRARIES name notice use ...): writes the file that
# goes with the programs: Brevane's own licence (LICENSE), then for each
# library its name, what the programs have of it (use) and its notice, the
# copyright file of the Debian package it came from, taken whole. The file is
# written only when its text changes, and CMake runs again when a notice does.
function(brevane_notices)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUT" "LIBRARIES")
  file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
  set(text "Brevane: the programs brevane and brevane-tool, their manual pages and documentation\n\n${licence}")
  string(APPEND text "\n\nThe libraries the programs carry\n================================\n\n"
    "Each notice below is the copyright file of the Debian package that the\n"
    "library came from when these programs were built, as that package gives it.\n")
  set(inputs ${CMAKE_SOURCE_DIR}/LICENSE)
  list(LENGTH arg_LIBRARIES count)
  math(EXPR last "${count} - 1")
  foreach(at RANGE 0 ${last} 3)
    math(EXPR notice_at "${at} + 1")
    math(EXPR use_at "${at} + 2")
    list(GET arg_LIBRARIES ${at} name)
    list(GET arg_LIBRARIES ${notice_at} notice)
    list(GET arg_LIBRARIES ${use_at} use)
    file(READ ${notice} notice_text)
    set(heading "${name}: ${notice}")
    string(REGEX REPLACE "." "-" rule "${heading}")
    string(APPEND text "\n\n${heading}\n${rule}\n\n${use}\n\n${notice_text}")
    list(APPEND inputs ${notice})
  endforeach()
  file(WRITE ${arg_OUT}.new "${text}")
  configure_file(${arg_OUT}.new ${arg_OUT} COPYONLY)  # written only when it differs
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${inputs})
endfunction()
