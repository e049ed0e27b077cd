#!/bin/sh
# Unpacks Debian's classic SDL 1.2.15 runtime (libsdl1.2debian) into FOLDER,
# once, and prints the folder of its libSDL-1.2.so.0 for LD_LIBRARY_PATH.
# Nothing is installed: the package is downloaded and unpacked in place. Its
# own dependencies are installed by scripts/deps.sh.
# Usage: sh scripts/classic-sdl.sh FOLDER
set -eu

folder=${1:?usage: classic-sdl.sh FOLDER}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
lib="$folder/root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)"
if [ ! -f "$lib/libSDL-1.2.so.0" ]; then
    rm -rf "$folder/root" "$folder"/libsdl1.2debian_*.deb
    (cd "$folder" && apt-get -o DPkg::Lock::Timeout=900 download -q libsdl1.2debian >"$folder/download.log" 2>&1) || {
        cat "$folder/download.log" >&2
        exit 1
    }
    dpkg-deb -x "$folder"/libsdl1.2debian_*.deb "$folder/root"
fi
if [ ! -f "$lib/libSDL-1.2.so.0" ]; then
    echo "classic-sdl: no libSDL-1.2.so.0 in $lib" >&2
    exit 1
fi
echo "$lib"
