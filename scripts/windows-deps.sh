#!/bin/sh
# Everything the 32-bit Windows build and its Wine tests need, and nothing
# that the Linux build needs:
#   - Debian packages: the MinGW-w64 cross compiler, zlib for it, Wine (i386);
#   - SDL 1.2.15 and libpng, cross-built from Debian's source packages into
#     PREFIX (once: a finished PREFIX is reused).
# Usage: sh scripts/windows-deps.sh PREFIX
# Source packages come through a private sources list below PREFIX; the
# machine's own apt sources are never touched.
set -eu

prefix=${1:?usage: windows-deps.sh PREFIX}
host=i686-w64-mingw32
jobs=$(nproc)
wait_lock="-o DPkg::Lock::Timeout=900"
export DEBIAN_FRONTEND=noninteractive

# --- Debian packages ---------------------------------------------------------
# Wine's 32-bit half needs the i386 architecture.
case " $(dpkg --print-foreign-architectures | tr '\n' ' ') " in
    *" i386 "*) ;;
    *)
        if [ "$(id -u)" -eq 0 ]; then
            dpkg --add-architecture i386
        elif command -v sudo >/dev/null 2>&1; then
            sudo dpkg --add-architecture i386
        else
            echo "windows-deps: the i386 architecture is needed for Wine, and there is no root or sudo to add it" >&2
            exit 1
        fi
        ;;
esac
sh "$(dirname "$0")/apt-install.sh" windows-deps \
    g++-mingw-w64-i686-win32 libz-mingw-w64-dev wine wine32:i386 xz-utils patch make

# --- SDL and libpng for Windows ----------------------------------------------
# A prefix made before libpng's notice was kept is made again.
if [ -f "$prefix/.done" ] && [ -f "$prefix/share/doc/libpng/copyright" ]; then
    exit 0
fi
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work="$prefix/work"
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources" "$work/src"

# The Debian archive this machine already installs from.
mirror=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1 | cut -d' ' -f1)
if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
    mirror=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) { print $i; exit } }' /etc/apt/sources.list)
fi
if [ -z "$mirror" ]; then
    echo "windows-deps: no Debian archive found in this machine's apt sources" >&2
    exit 1
fi
cat >"$work/apt/sources/debian-src.sources" <<EOF
Types: deb-src
URIs: $mirror
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
apt_private="-o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts=$work/apt/sources -o Dir::State::Lists=$work/apt/lists -o Dir::Cache=$work/apt/cache"
echo "windows-deps: fetching the SDL 1.2 and libpng sources"
# shellcheck disable=SC2086
apt-get $wait_lock $apt_private update -q >"$work/apt-update.log" 2>&1 || {
    cat "$work/apt-update.log" >&2
    exit 1
}
# shellcheck disable=SC2086
(cd "$work/src" && apt-get $wait_lock $apt_private source --download-only -q libsdl1.2 libpng1.6 >"$work/apt-source.log" 2>&1) || {
    cat "$work/apt-source.log" >&2
    exit 1
}

# Unpacks Debian source package NAME (orig tarball, then Debian's patches in
# the order of their series) and prints the folder.
unpack() {
    name=$1
    folder="$work/src/$name"
    mkdir -p "$folder"
    tar -xf "$(ls "$work/src/${name}"_*.orig.tar.* | head -n 1)" -C "$folder" --strip-components=1
    tar -xf "$(ls "$work/src/${name}"_*.debian.tar.* | head -n 1)" -C "$folder"
    if [ -f "$folder/debian/patches/series" ]; then
        grep -v '^[[:space:]]*\(#\|$\)' "$folder/debian/patches/series" | while read -r patch _; do
            patch -d "$folder" -p1 -s <"$folder/debian/patches/$patch"
        done
    fi
    echo "$folder"
}

# -static-libgcc inside CC: libtool drops it from LDFLAGS, and SDL.dll would
# otherwise need libgcc_s_dw2-1.dll beside it.
cross_cc="$host-gcc -static-libgcc"

echo "windows-deps: building SDL 1.2 for $host"
sdl=$(unpack libsdl1.2)
(cd "$sdl" && ./configure --host=$host --prefix="$prefix" CC="$cross_cc" \
    --disable-static --enable-shared >"$work/sdl-configure.log" 2>&1 &&
    make -j "$jobs" >"$work/sdl-make.log" 2>&1 && make install >"$work/sdl-install.log" 2>&1) || {
    echo "windows-deps: the SDL build failed; its logs are in $work" >&2
    exit 1
}
mkdir -p "$prefix/share/doc/SDL"
cp "$sdl/COPYING" "$prefix/share/doc/SDL/COPYING"

echo "windows-deps: building libpng for $host"
png=$(unpack libpng1.6)
(cd "$png" && ./configure --host=$host --prefix="$prefix" CC="$cross_cc" \
    --enable-static --disable-shared --disable-tools >"$work/png-configure.log" 2>&1 &&
    make -j "$jobs" >"$work/png-make.log" 2>&1 && make install >"$work/png-install.log" 2>&1) || {
    echo "windows-deps: the libpng build failed; its logs are in $work" >&2
    exit 1
}
# brevane-tool.exe holds libpng: its notice goes into the zip.
mkdir -p "$prefix/share/doc/libpng"
cp "$png/debian/copyright" "$prefix/share/doc/libpng/copyright"

# CLI11 is header-only. Only its own folder is copied: the host's include
# directory as a whole would bring the host's C headers into the cross build.
if [ ! -d /usr/include/CLI ]; then
    echo "windows-deps: /usr/include/CLI is missing (make deps installs libcli11-dev)" >&2
    exit 1
fi
rm -rf "$prefix/include/CLI"
cp -r /usr/include/CLI "$prefix/include/CLI"

rm -rf "$work"
touch "$prefix/.done"
echo "windows-deps: ready in $prefix"
