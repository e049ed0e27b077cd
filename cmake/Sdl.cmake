# The SDL 1.2 that the engine and the viewer link, as the target brevane_sdl.
add_library(brevane_sdl INTERFACE)
if(EMSCRIPTEN)
  # Emscripten's own SDL 1.2, built in: no pkg-config, and none of the host's
  # headers (they number the events differently).
  target_compile_options(brevane_sdl INTERFACE -sUSE_SDL=1)
  target_link_options(brevane_sdl INTERFACE -sUSE_SDL=1)
elseif(WIN32)
  # Classic SDL 1.2.15, cross-built by scripts/windows-deps.sh; its module is
  # "sdl". Only the library itself: the viewer has its own WinMain, so SDLmain
  # (and its -Dmain=SDL_main, -mwindows) stays out.
  pkg_check_modules(SDL REQUIRED sdl)
  target_include_directories(brevane_sdl INTERFACE ${SDL_INCLUDE_DIRS})
  target_link_directories(brevane_sdl INTERFACE ${SDL_LIBRARY_DIRS})
  target_link_libraries(brevane_sdl INTERFACE SDL)
else()
  # sdl12-compat; classic SDL 1.2 runs in its place through LD_LIBRARY_PATH.
  pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl12_compat)
  target_link_libraries(brevane_sdl INTERFACE PkgConfig::SDL)
endif()
