#!/bin/sh
# Installs what the browser build and its tests need: the compiler to
# WebAssembly; headless Chromium with its driver; WebKitGTK's driver, whose
# MiniBrowser runs under a private Xvfb; Firefox ESR and, into
# BUILD/firefox-driver, puppeteer-core, which drives it, at the version that
# tests/firefox/package-lock.json pins (it downloads no browser); into
# BUILD/axe, axe-core, which the tests put into pages to check them, at the
# version tests/axe/package-lock.json pins; and into BUILD/bundler, esbuild,
# which makes the page as one file, at the version web/offline/package-lock.json pins.
# Does nothing that is already done. Usage: web-deps.sh [BUILD] (build-web)
set -eu
here=$(dirname "$0")
build=${1:-build-web}
sh "$here/apt-install.sh" web-deps emscripten chromium chromium-driver python3-selenium firefox-esr \
    webkit2gtk-driver xvfb
# Debian's Node.js where the machine has none of its own.
command -v npm >/dev/null 2>&1 || sh "$here/apt-install.sh" web-deps nodejs npm

# Each at the version its lock file pins, with no install scripts: nothing may
# fetch a browser or a program of its own.
sh "$here/npm-install.sh" tests/firefox "$build/firefox-driver"
sh "$here/npm-install.sh" tests/axe "$build/axe"
sh "$here/npm-install.sh" web/offline "$build/bundler"
