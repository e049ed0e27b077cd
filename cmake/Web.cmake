# The browser build (emcmake cmake): the engine and the viewer against
# emscripten's own SDL 1.2 (cmake/Sdl.cmake), and the page around them
# (web/). No pkg-config and no libpng. No tool, tests or benchmarks are compiled; the
# browser tests run the page from this build folder with the native build's
# tool (BREVANE_NATIVE_BUILD).
# The engine catches exceptions (a refused file, no memory for a read), which
# emscripten leaves to abort unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(BREVANE_TESTS OFF)
set(BREVANE_BENCH OFF)
set(BREVANE_NATIVE_BUILD "" CACHE PATH "The native build folder whose brevane-tool the browser tests compare with")
set(BREVANE_DEMO_DATA "" CACHE PATH "The data set the page shows with ?demo (made by brevane-tool sample)")
enable_testing()
# emcc's optimizer is a node script that needs Debian's node modules (acorn),
# which a node other than Debian's does not look for by itself.
if(EXISTS /usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()
