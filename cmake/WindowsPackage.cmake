# The Windows build's zip: dist/brevane-VERSION-win32.zip with both programs,
# SDL.dll, the page as one file (brevane.html), README.txt, LICENCES.txt
# (Brevane's licence and the notices of the libraries brevane-tool.exe holds)
# and SDL's licence, all at the top so that the zip unpacks straight into a
# data set's folder.
#   cmake --build build-windows --target windows-zip
set(BREVANE_DIST_DIR ${CMAKE_SOURCE_DIR}/dist CACHE PATH "Where the Windows zip is written")
set(BREVANE_SDL_DLL ${SDL_PREFIX}/bin/SDL.dll)
set(BREVANE_SDL_LICENCE ${SDL_PREFIX}/share/doc/SDL/COPYING)
set(BREVANE_PNG_NOTICE ${SDL_PREFIX}/share/doc/libpng/copyright)
# The tool's zlib is the cross compiler's (libz-mingw-w64-dev), its CLI11 the host's headers.
set(BREVANE_ZLIB_NOTICE /usr/share/doc/libz-mingw-w64-dev/copyright)
set(BREVANE_CLI11_NOTICE /usr/share/doc/libcli11-dev/copyright)
foreach(needed ${BREVANE_SDL_DLL} ${BREVANE_SDL_LICENCE} ${BREVANE_PNG_NOTICE} ${BREVANE_ZLIB_NOTICE}
        ${BREVANE_CLI11_NOTICE})
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: make windows puts it there (scripts/deps.sh, scripts/windows-deps.sh)")
  endif()
endforeach()
set(BREVANE_OFFLINE_PAGE "" CACHE FILEPATH "The page as one file (make web's build-web/offline/index.html)")
if(NOT EXISTS "${BREVANE_OFFLINE_PAGE}")
  message(FATAL_ERROR "The page as one file (BREVANE_OFFLINE_PAGE: \"${BREVANE_OFFLINE_PAGE}\") is missing: "
    "make windows makes it first (make web)")
endif()

include(${CMAKE_SOURCE_DIR}/cmake/WindowsResources.cmake)

# SDL.dll beside the programs in the build folder too, so that they run there.
add_custom_command(OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/SDL.dll
  COMMAND ${CMAKE_COMMAND} -E copy ${BREVANE_SDL_DLL} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/SDL.dll
  DEPENDS ${BREVANE_SDL_DLL})
add_custom_target(brevane_sdl_dll ALL DEPENDS ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/SDL.dll)

# The texts with Windows line ends, for Notepad.
set(stage ${CMAKE_BINARY_DIR}/zip)
include(${CMAKE_SOURCE_DIR}/cmake/script_words.cmake)
brevane_script_words(BREVANE_SCRIPT_WORDS)
# configure_file sets Windows line ends in the template's lines alone.
string(REPLACE "\n" "\r\n" BREVANE_SCRIPT_WORDS "${BREVANE_SCRIPT_WORDS}")
configure_file(${CMAKE_SOURCE_DIR}/docs/windows/README.txt.in ${stage}/README.txt @ONLY NEWLINE_STYLE CRLF)
file(READ ${BREVANE_SDL_LICENCE} licence)
string(REPLACE "\r\n" "\n" licence "${licence}")
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${stage}/SDL-COPYING.txt "${licence}")
include(${CMAKE_SOURCE_DIR}/cmake/notices.cmake)
brevane_notices(OUT ${CMAKE_BINARY_DIR}/licences.txt LIBRARIES
  "libpng, built from the Debian source package libpng1.6" ${BREVANE_PNG_NOTICE}
  "brevane-tool.exe holds libpng, linked into it, to read and write PNG pictures."
  "zlib, from libz-mingw-w64-dev" ${BREVANE_ZLIB_NOTICE}
  "brevane-tool.exe holds zlib, linked into it for libpng."
  "CLI11, from libcli11-dev" ${BREVANE_CLI11_NOTICE}
  "brevane-tool.exe holds code of CLI11, a library of C++ headers compiled into it,\nwhich reads its command line.")
file(READ ${CMAKE_BINARY_DIR}/licences.txt licences)
string(REPLACE "\n" "\r\n" licences "${licences}")
file(WRITE ${stage}/LICENCES.txt "${licences}")

set(zip ${BREVANE_DIST_DIR}/brevane-${PROJECT_VERSION}-win32.zip)
add_custom_target(windows-zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BREVANE_DIST_DIR}
  COMMAND ${CMAKE_STRIP} -o ${stage}/brevane.exe $<TARGET_FILE:brevane>
  COMMAND ${CMAKE_STRIP} -o ${stage}/brevane-tool.exe $<TARGET_FILE:brevane-tool>
  COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${stage}/SDL.dll ${BREVANE_SDL_DLL}
  COMMAND ${CMAKE_COMMAND} -E copy ${BREVANE_OFFLINE_PAGE} ${stage}/brevane.html
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip
          brevane.exe brevane-tool.exe SDL.dll brevane.html README.txt LICENCES.txt SDL-COPYING.txt
  WORKING_DIRECTORY ${stage}
  DEPENDS brevane brevane-tool brevane_sdl_dll ${BREVANE_OFFLINE_PAGE}
  COMMENT "Packing ${zip}"
  VERBATIM)
