#!/bin/sh
# Installs what the browser build and its tests need: the compiler to
# WebAssembly; headless Chromium with its driver; WebKitGTK's driver, whose
# MiniBrowser runs under a private Xvfb; Firefox ESR and, into
# BUILD/firefox-driver, puppeteer-core, which drives it, at the version that
# tests/firefox/package-lock.json pins (it downloads no browser).
# Does nothing that is already done. Usage: web-deps.sh [BUILD] (build-web)
set -eu
here=$(dirname "$0")
build=${1:-build-web}
sh "$here/apt-install.sh" web-deps emscripten chromium chromium-driver python3-selenium firefox-esr \
    webkit2gtk-driver xvfb
# Debian's Node.js where the machine has none of its own.
command -v npm >/dev/null 2>&1 || sh "$here/apt-install.sh" web-deps nodejs npm

lock="$here/../tests/firefox/package-lock.json"
driver="$build/firefox-driver"
# installed.json: the lock file of the last install that ended well.
if cmp -s "$lock" "$driver/installed.json"; then
    exit 0
fi
echo "web-deps: installing puppeteer-core into $driver"
rm -rf "$driver"
mkdir -p "$driver"
cp "$here/../tests/firefox/package.json" "$lock" "$driver/"
# No install scripts: nothing may fetch a browser of its own.
(cd "$driver" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
cp "$lock" "$driver/installed.json"
