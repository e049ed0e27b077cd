#!/bin/sh
# Installs what the browser build and its tests need: the compiler to
# WebAssembly; headless Chromium with its driver; WebKitGTK's driver, whose
# MiniBrowser runs under a private Xvfb; Firefox ESR and, into
# BUILD/firefox-driver, puppeteer-core, which drives it, at the version that
# tests/firefox/package-lock.json pins (it downloads no browser); and into
# BUILD/axe, axe-core, which the tests put into the page to check it, at the
# version tests/axe/package-lock.json pins.
# Does nothing that is already done. Usage: web-deps.sh [BUILD] (build-web)
set -eu
here=$(dirname "$0")
build=${1:-build-web}
sh "$here/apt-install.sh" web-deps emscripten chromium chromium-driver python3-selenium firefox-esr \
    webkit2gtk-driver xvfb
# Debian's Node.js where the machine has none of its own.
command -v npm >/dev/null 2>&1 || sh "$here/apt-install.sh" web-deps nodejs npm

# npm_install FOLDER TARGET: the packages that tests/FOLDER/package-lock.json
# pins, into TARGET. installed.json: the lock file of the last install that ended well.
npm_install() {
    lock="$here/../tests/$1/package-lock.json"
    if cmp -s "$lock" "$2/installed.json"; then
        return 0
    fi
    echo "web-deps: installing tests/$1's packages into $2"
    rm -rf "$2"
    mkdir -p "$2"
    cp "$here/../tests/$1/package.json" "$lock" "$2/"
    # No install scripts: nothing may fetch a browser of its own.
    (cd "$2" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    cp "$lock" "$2/installed.json"
}
npm_install firefox "$build/firefox-driver"
npm_install axe "$build/axe"
