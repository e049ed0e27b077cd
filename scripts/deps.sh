#!/bin/sh
# Installs the Debian packages that building, running and testing Brevane need.
# Does nothing when every one of them is already there.
set -eu
# file: CPack's library dependencies (make package); lintian, man-db and mandoc: the package test;
# clang-format: make style; strace: the write test follows the tool's syncs and renames;
# imagemagick, python3-pil: the tool suite's pictures as paint programs write them.
# The last line: what classic SDL 1.2 (make test-sdl12) needs to run.
exec sh "$(dirname "$0")/apt-install.sh" deps \
    cmake make g++ binutils pkg-config \
    libsdl1.2-compat-dev libpng-dev libcli11-dev \
    libgtest-dev libgmock-dev libbenchmark-dev \
    clang libclang-rt-14-dev \
    xvfb xdotool x11-apps x11-utils python3 python3-xlib python3-png \
    dpkg-dev file lintian man-db mandoc clang-format strace imagemagick python3-pil \
    libasound2 libcaca0 libpulse0 libx11-6 libxext6
