# Cross build for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686-win32).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake \
#         -DBREVANE_WINDOWS_DEPS=<folder that scripts/windows-deps.sh filled>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
# The compiler checks read this file again without the configure call's -D
# variables: only a real configure has BREVANE_WINDOWS_DEPS.
if(BREVANE_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${BREVANE_WINDOWS_DEPS})
  # pkg-config sees the cross-built modules only, never the host's.
  set(ENV{PKG_CONFIG_LIBDIR} ${BREVANE_WINDOWS_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libgcc or libstdc++ DLLs to ship: both are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
# zlib (libz-mingw-w64-dev) and libpng go into the tool, not beside it.
set(ZLIB_USE_STATIC_LIBS ON)
