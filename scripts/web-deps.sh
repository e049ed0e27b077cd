#!/bin/sh
# Installs the Debian packages that the browser build and its tests need:
# the compiler to WebAssembly, and the headless browser with its driver.
# Does nothing when every one of them is already there.
set -eu
exec sh "$(dirname "$0")/apt-install.sh" web-deps emscripten chromium chromium-driver python3-selenium
