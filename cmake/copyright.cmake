# The copyright file of the installed programs, BREVANE_COPYRIGHT: Brevane's
# licence and the notices of the libraries the programs carry (notices.cmake).
# Each library's Debian package is found from the file the build links or
# includes, so the notices are those of what was built against.
include(${CMAKE_SOURCE_DIR}/cmake/notices.cmake)

# The Debian package that holds path (links resolved), and its version; empty
# when none does.
function(brevane_debian_package path out_package out_version)
  set(${out_package} "" PARENT_SCOPE)
  find_program(DPKG_QUERY dpkg-query)
  if(NOT DPKG_QUERY OR NOT EXISTS "${path}")
    return()
  endif()
  file(REAL_PATH "${path}" real)
  # With /usr merged, a library in /usr/lib may be listed under /lib.
  string(REGEX REPLACE "^/usr/" "/" unmerged "${real}")
  foreach(candidate "${real}" "${unmerged}")
    execute_process(COMMAND ${DPKG_QUERY} -S "${candidate}" OUTPUT_VARIABLE owner RESULT_VARIABLE status
                    ERROR_QUIET)
    # "libpng16-16:amd64: /usr/lib/...": the architecture picks one of several installed.
    if(status EQUAL 0 AND owner MATCHES "^([^:, ]+)(:[^:, ]+)?: ")
      set(package ${CMAKE_MATCH_1})
      execute_process(COMMAND ${DPKG_QUERY} -W -f=\${Version} ${package}${CMAKE_MATCH_2} OUTPUT_VARIABLE version)
      set(${out_package} ${package} PARENT_SCOPE)
      set(${out_version} "${version}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

set(BREVANE_COPYRIGHT "")
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_CROSSCOMPILING)
  return()
endif()

# Each library: its name, a file of it the build uses, what the programs have of it.
find_library(BREVANE_ZLIB_LIBRARY NAMES z)
list(GET SDL_LINK_LIBRARIES 0 sdl_library)  # sdl12-compat's, as cmake/Sdl.cmake found it
set(libraries
  "SDL 1.2 (sdl12-compat)" "${sdl_library}"
  "brevane and brevane-tool are linked with SDL 1.2, libSDL-1.2.so.0. They were\nbuilt against sdl12-compat, SDL 1.2 on top of SDL 2. Where classic SDL 1.2\n(the package libsdl1.2debian) stands in its place, its notice and licence,\nthe GNU Lesser General Public License version 2.1, are in\n/usr/share/doc/libsdl1.2debian/copyright and /usr/share/common-licenses/LGPL-2.1."
  "libpng" "${PNG_LIBRARY_RELEASE}"
  "brevane-tool is linked with libpng, libpng16.so.16, to read and write PNG\npictures."
  "zlib" "${BREVANE_ZLIB_LIBRARY}"
  "libpng is linked with zlib, libz.so.1, which brevane-tool thus uses too."
  "CLI11" "${CLI11_INCLUDE_DIR}/CLI/CLI.hpp"
  "brevane-tool holds code of CLI11, a library of C++ headers compiled into it,\nwhich reads its command line.")

set(notices "")
set(missing "")
list(LENGTH libraries count)
math(EXPR last "${count} - 1")
foreach(at RANGE 0 ${last} 3)
  math(EXPR file_at "${at} + 1")
  math(EXPR use_at "${at} + 2")
  list(GET libraries ${at} name)
  list(GET libraries ${file_at} file)
  list(GET libraries ${use_at} use)
  brevane_debian_package("${file}" package version)
  if(package STREQUAL "" OR NOT EXISTS /usr/share/doc/${package}/copyright)
    list(APPEND missing "${name} (${file})")
  else()
    list(APPEND notices "${name}, from ${package} ${version}" /usr/share/doc/${package}/copyright "${use}")
  endif()
endforeach()

if(missing)
  message(WARNING "No Debian copyright file found for ${missing}: the package gets no copyright file")
else()
  set(BREVANE_COPYRIGHT ${CMAKE_BINARY_DIR}/copyright)
  brevane_notices(OUT ${BREVANE_COPYRIGHT} LIBRARIES ${notices})
endif()
